#pragma once
#include "frame/ui/FileChoice.h"

// The application's commands of the parameter editor, "Model parameters..."
// (32772) and "Parameter editor file..." (32774); the wiring of the editor's
// messages to the main frame; and the dialog notices: every modal dialog of
// the program tells a running editor when it opens and when it closes, from
// this one place.
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frame/ParameterChangeReceiver.h"

class CurveUpdates;
class ModelHost;
class FittingState;
class ParameterEditor;
class QWidget;

namespace frame {
class CCmdTarget;
class CMainFrame;
} // namespace frame

// The editor file dialog: titled for a first or a different choice, it
// starts at `chosenPath`; without one at the bundled editor when it lies in
// `programFolder`, else in that folder.
FileChoice EditorFileChoice(const std::string& chosenPath, bool rejected, const std::string& programFolder);

class CParameterEditorCommands : public QObject {
public:
    CParameterEditorCommands(ModelHost& host, ParameterEditor& editor, FittingState& fitting,
                             std::function<bool()> programsReferenceModelData);
    ~CParameterEditorCommands() override;

    void Register(frame::CCmdTarget& target);
    // The editor's messages go to `frame`; modal dialogs notify the editor.
    void Connect(frame::CMainFrame& frame);
    void Disconnect();
    // Compiles the programs and computes the formula curves after the
    // model's parameters changed; null before the curves are connected.
    void SetCurveUpdates(std::function<CurveUpdates*()> updates) { m_curveUpdates = std::move(updates); }
    // Brings the windows that list the model's records up to date after the
    // editor's changes.
    void SetRecordsChanged(std::function<void()> follow) { m_recordsChanged = std::move(follow); }

    // "Model parameters...": raises a running editor, else starts the chosen
    // one (asking for one first when none is chosen or it was rejected).
    void OnModelParameters();
    // "Parameter editor file...".
    void OnParameterEditorFile();
    void BrowseParameterEditor();
    // Starts at the chosen editor, else at DriftOptions in the program's
    // folder.
    FileChoice CurrentEditorFileChoice() const;

    // The dialog; tests put a scripted choice here.
    FileChooser m_chooseEditorFile = BrowseForExistingFile;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ModelDefined() const;

    // The curve updates' operation `work`, when they are connected.
    void WithCurveUpdates(const std::function<void(CurveUpdates&)>& work) const;

    ModelHost& m_host;
    ParameterEditor& m_editor;
    FittingState& m_fitting;
    std::function<CurveUpdates*()> m_curveUpdates;
    std::function<void()> m_recordsChanged;
    std::function<bool()> m_programsReferenceModelData;
    frame::CMainFrame* m_frame = nullptr;
    std::unique_ptr<frame::CParameterChangeReceiver> m_receiver;
    int m_openDialogs = 0;
};
