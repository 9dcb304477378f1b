#pragma once
// The parameter editor DriftOptions as Curvidor runs it: the program chosen
// for the model and whether it was accepted, its process, and the private
// link to it. The editor is started as our child with the number of its end
// of a socket pair as its one argument (no shell; it inherits that socket
// and the standard streams only); it greets, gets the parameter block, and
// sends its changes, which the window side handles. It is ended by a close
// frame, or else by ending that child process.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/FixedText.h"
#include "platform/MessageChannel.h"

class ModelHost;
class QProcess;
class QSocketNotifier;

class ParameterEditor {
public:
    explicit ParameterEditor(ModelHost& host);
    // Ends a running editor.
    ~ParameterEditor();
    ParameterEditor(const ParameterEditor&) = delete;
    ParameterEditor& operator=(const ParameterEditor&) = delete;

    // A message of the accepted editor (its changes, its close notice); the
    // window side installs it.
    std::function<void(const platform::ChannelFrame&)> onMessage;

    // Verifies the program at `path` from its file (never run for it): its
    // strings 1 to 5 name the model and its version. 0 when it is accepted,
    // 1 when it is rejected (with the message). While greetings are refused,
    // an accepted program is started at once, only to report its build date.
    int SetParameterEditor(const std::string& path);
    // The name of the model that the editor program at `path` edits, read
    // from its file; empty when it is no editor.
    static std::string EditorModelName(const std::string& path);
    const std::string& path() const { return m_editorPath; }
    bool rejected() const { return m_editorRejected != 0; }
    void setRejected(bool rejected) { m_editorRejected = rejected ? 1 : 0; }
    const int32_t (&version() const)[4] { return m_editorVersion; }
    std::string_view buildDate() const { return FixedTextView(m_editorDate); }
    void setRefuseGreeting(bool refuse) { m_refuseGreeting = refuse ? 1 : 0; }

    // Builds the full parameter block and starts the chosen program (ending a
    // process of an earlier editor first); started for editing (greetings not
    // refused), it counts as the editor called for the model. False when it
    // could not be started.
    bool StartEditor();
    // An editor greeted and was sent the parameters, and has not closed.
    bool accepted() const { return m_accepted; }
    // Our child process of the editor, 0 when there is none.
    int64_t processId() const;

    // The close frame to the accepted editor, else the end of our child
    // process; the editor is forgotten either way.
    void CloseParameterEditor();
    // The model is gone: the editor ends and the chosen program is forgotten.
    void ForgetModelDefinition();
    // The editor said it closes (its OK or Cancel): it is forgotten.
    void Forget();
    // A modal dialog of Curvidor opens (closed false) or closes.
    void NotifyEditorDialogState(bool closed);
    // Frames that ask the editor's sheet to come to the top, hide or show.
    void Raise();
    void Hide();
    void Show();

private:
    void OnFrame(const platform::ChannelFrame& frame);
    void OnGreeting(const platform::ChannelFrame& frame);
    void SendParameterBlock();
    void ServeLink();
    bool Send(platform::FrameKind kind, std::span<const uint8_t> data = {});
    // The link ended from the editor's side (it ended or was killed): the
    // editor is forgotten.
    void ForgetWhenLinkLost();
    void EndLink();
    void DropEndedLinks();
    void EndProcess(std::unique_ptr<QProcess> process, bool wait);

    ModelHost& m_host;
    std::string m_editorPath;
    int32_t m_editorVersion[4] = {};
    FixedText<100> m_editorDate = {};
    int32_t m_editorRejected = 0;
    // While set, a greeting is answered by closing the editor that sent it.
    int32_t m_refuseGreeting = 0;
    bool m_accepted = false;
    std::vector<uint8_t> m_editorMessage; // the prepared parameter block
    std::unique_ptr<QProcess> m_process;
    std::vector<std::unique_ptr<QProcess>> m_ending; // editors that said they close
    std::unique_ptr<platform::MessageChannel> m_channel;
    QSocketNotifier* m_notifier = nullptr; // deleted later: it may be the one calling
    std::vector<std::unique_ptr<platform::MessageChannel>> m_endedLinks;
    int m_linkCalls = 0; // calls of the link under way
};
