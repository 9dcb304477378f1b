#include "core/ParameterEditor.h"

#include <QProcess>
#include <QSocketNotifier>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/syscall.h>
#include <unistd.h>

#include "blocks/ChangeBlock.h"
#include "blocks/EditorIdentity.h"
#include "core/ModelHost.h"
#include "core/ProgramVersion.h"
#include "platform/ElfSection.h"
#include "platform/LanguageTable.h"
#include "platform/MessageBox.h"
#include "platform/NoCase.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace {

namespace text {
constexpr uint32_t NotLoaded = 3980;
constexpr uint32_t NotAnEditor = 3981;
constexpr uint32_t ProgramIncompatible = 3982;
constexpr uint32_t IncompatibleCaption = 3983;
constexpr uint32_t OtherModel = 3984;
constexpr uint32_t ModelIncompatible = 3985;
} // namespace text

const platform::StringEntry kEnglish[] = {
    {text::NotLoaded, "Program \"%s\" could not be loaded."},
    {text::NotAnEditor, "Program \"%s\" is not a parameter editor."},
    {text::ProgramIncompatible,
     "Program \"%s\" is not compatible with the current version of Curvidor. The fourth sequence of the Curvidor "
     "version number must be equal to the fourth sequence of the parameter editor version number. Current Curvidor "
     "version number is %d.%02d.%d.%d. Program \"%s\" version number is %d.%02d.%d.%d."},
    {text::IncompatibleCaption, "Program files are not compatible"},
    {text::OtherModel, "Program \"%s\" is not a parameter editor or corresponds to a different model."},
    {text::ModelIncompatible,
     "Program \"%s\" is not compatible with the current model version. Current model version "
     "is %d.%02d.%d.%d. Program \"%s\" version number is %d.%02d.%d.%d."},
};

// dwData of the editor's OK and of its close notice.
constexpr uint32_t kClosing = 2;
// A greeting carries the build date: at most this many characters are kept.
constexpr size_t kLongestDate = 99;
// How long a closed editor is given to end before its process is ended.
constexpr int kEndWaitMs = 3000;

void RegisterStrings()
{
    static std::once_flag once;
    std::call_once(once, [] { platform::addBuiltInStrings(kEnglish); });
}

int ShowError(ModelHost& host, uint32_t id, std::initializer_list<platform::FormatArgument> arguments,
              uint32_t caption = 0)
{
    platform::MessageBoxRequest request;
    request.owner = host.model().services.hMainWnd;
    request.text = platform::formatText(platform::loadString(id), arguments);
    request.caption = caption ? platform::loadString(caption) : std::string();
    request.type = platform::mb::Ok | platform::mb::IconStop;
    return platform::showProgramMessageBox(std::move(request));
}

// The model name and version a program file declares; nothing when it
// declares no parameter editor (a missing string, a version that is not a
// whole decimal number).
struct EditorIdentity {
    std::string modelName;
    int32_t version[4] = {};
};

std::optional<int32_t> WholeNumber(const std::string& text)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<EditorIdentity> ReadIdentity(const std::vector<uint8_t>& section)
{
    const std::string_view text(reinterpret_cast<const char*>(section.data()),
                                strnlen(reinterpret_cast<const char*>(section.data()), section.size()));
    const auto table = platform::ParseLanguageTable(text);
    if (!table || !table->find(1))
        return std::nullopt;
    EditorIdentity identity;
    identity.modelName = *table->find(1);
    for (int i = 0; i < 4; ++i) {
        const std::string* number = table->find(2 + i);
        const std::optional<int32_t> value = number ? WholeNumber(*number) : std::nullopt;
        if (!value)
            return std::nullopt;
        identity.version[i] = *value;
    }
    return identity;
}

// In the editor's process, between fork and exec: every descriptor but the
// standard streams and the editor's end of the link closes on exec.
void KeepOnlyTheLink(int link)
{
    if (syscall(SYS_close_range, 3u, ~0u, 4u /* CLOSE_RANGE_CLOEXEC */) != 0) {
        const long open = std::min(sysconf(_SC_OPEN_MAX), 65536L);
        for (int fd = 3; fd < open; ++fd)
            fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    fcntl(link, F_SETFD, 0);
}

} // namespace

ParameterEditor::ParameterEditor(ModelHost& host)
    : m_host(host)
{
    RegisterStrings();
    m_host.hooks().forgetParameterEditor = [this] { ForgetModelDefinition(); };
    m_host.hooks().closeParameterEditor = [this] { CloseParameterEditor(); };
}

ParameterEditor::~ParameterEditor()
{
    m_host.hooks().forgetParameterEditor = nullptr;
    m_host.hooks().closeParameterEditor = nullptr;
    CloseParameterEditor();
    for (auto& process : m_ending)
        EndProcess(std::move(process), true);
}

int64_t ParameterEditor::processId() const
{
    return m_process ? m_process->processId() : 0;
}

std::string ParameterEditor::EditorModelName(const std::string& path)
{
    const auto section = platform::ReadElfSection(path, editor::kIdentitySection, editor::kIdentityCapacity);
    const std::optional<EditorIdentity> identity = section ? ReadIdentity(*section) : std::nullopt;
    return identity ? identity->modelName : std::string();
}

int ParameterEditor::SetParameterEditor(const std::string& path)
{
    const auto section = platform::ReadElfSection(path, editor::kIdentitySection, editor::kIdentityCapacity);
    if (!section) {
        ShowError(m_host, platform::IsElfFile(path) ? text::NotAnEditor : text::NotLoaded, {path});
        return 1;
    }
    const std::optional<EditorIdentity> identity = ReadIdentity(*section);
    if (!identity) {
        ShowError(m_host, text::NotAnEditor, {path});
        return 1;
    }
    const int32_t* v = identity->version;
    if (v[3] != kProgramVersion[3]) {
        ShowError(m_host, text::ProgramIncompatible,
                  {path, kProgramVersion[0], kProgramVersion[1], kProgramVersion[2], kProgramVersion[3], path, v[0],
                   v[1], v[2], v[3]},
                  text::IncompatibleCaption);
        return 1;
    }
    if (!platform::EqualNoCase(identity->modelName, m_host.modelName(ModelHost::ModelNameSlot))) {
        ShowError(m_host, text::OtherModel, {path});
        return 1;
    }
    const int32_t* model = m_host.modelVersion();
    if (m_host.modelBound() && (v[0] != model[0] || v[1] != model[1])) {
        ShowError(m_host, text::ModelIncompatible,
                  {path, model[0], model[1], model[2], model[3], path, v[0], v[1], v[2], v[3]},
                  text::IncompatibleCaption);
        return 1;
    }
    m_editorPath = path;
    std::copy_n(v, 4, m_editorVersion);
    // Chosen while greetings are refused: the program runs once to tell its
    // build date and is closed again.
    if (m_refuseGreeting) {
        CloseParameterEditor();
        StartEditor();
    }
    return 0;
}

bool ParameterEditor::StartEditor()
{
    m_editorMessage = m_host.BuildParameterBlock(editor::BlockForm::Full);
    // Started only to tell its build date, the editor shows the user no
    // parameters: a run still asks before it uses the default ones.
    if (!m_refuseGreeting)
        m_host.EditorStarted();
    if (m_process)
        EndProcess(std::move(m_process), false);
    std::erase_if(m_ending, [](const auto& process) { return process->state() == QProcess::NotRunning; });
    EndLink();
    const std::optional<std::pair<int, int>> ends = platform::CreateSocketPair();
    if (!ends)
        return false;
    const int link = ends->second;
    auto process = std::make_unique<QProcess>();
    process->setProgram(QString::fromStdString(m_editorPath));
    process->setArguments({QString::number(link)});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    process->setChildProcessModifier([link] { KeepOnlyTheLink(link); });
    process->start();
    const bool started = process->waitForStarted();
    ::close(link);
    if (!started) {
        ::close(ends->first);
        return false;
    }
    m_process = std::move(process);
    m_channel = std::make_unique<platform::MessageChannel>(
        ends->first, std::max(editor::LargestParameterBlock(), editor::LargestChangeBlock()));
    m_channel->setHandler([this](const platform::ChannelFrame& frame) { OnFrame(frame); });
    m_notifier = new QSocketNotifier(ends->first, QSocketNotifier::Read);
    QObject::connect(m_notifier, &QSocketNotifier::activated, [this] { ServeLink(); });
    m_accepted = false;
    return true;
}

void ParameterEditor::ServeLink()
{
    if (!m_channel)
        return;
    ++m_linkCalls;
    m_channel->serveAvailable();
    --m_linkCalls;
    ForgetWhenLinkLost();
    DropEndedLinks();
}

bool ParameterEditor::Send(platform::FrameKind kind, std::span<const uint8_t> data)
{
    if (!m_channel)
        return false;
    ++m_linkCalls;
    const bool sent = m_channel->send(kind, 0, data);
    --m_linkCalls;
    ForgetWhenLinkLost();
    DropEndedLinks();
    return sent;
}

void ParameterEditor::ForgetWhenLinkLost()
{
    // The editor's end of the link closes only with the editor: it was
    // closed, ended itself or was killed. An editor that is gone is
    // forgotten, so that the next "Model parameters..." starts a new one.
    if (!m_channel || m_channel->isOpen())
        return;
    EndLink();
    m_accepted = false;
    if (m_process)
        m_ending.push_back(std::move(m_process));
}

void ParameterEditor::OnFrame(const platform::ChannelFrame& frame)
{
    if (frame.kind != platform::FrameKind::DataCopy || !m_process)
        return;
    const uint32_t editorId = static_cast<uint32_t>(m_process->processId());
    if (!m_accepted) {
        if (frame.dwData == editorId)
            OnGreeting(frame);
        return;
    }
    if ((frame.dwData == editorId || frame.dwData == kClosing) && onMessage)
        onMessage(frame);
}

void ParameterEditor::OnGreeting(const platform::ChannelFrame& frame)
{
    const size_t length = strnlen(reinterpret_cast<const char*>(frame.data.data()), frame.data.size());
    const std::string date(reinterpret_cast<const char*>(frame.data.data()), std::min(length, kLongestDate));
    SetFixedText(m_editorDate, date.c_str());
    if (m_refuseGreeting) {
        Send(platform::FrameKind::Close);
        EndLink();
        return;
    }
    m_accepted = true;
    m_refuseGreeting = 1;
    // The block goes once the editor's greeting has been answered.
    QMetaObject::invokeMethod(
        m_notifier, [this] { SendParameterBlock(); }, Qt::QueuedConnection);
}

void ParameterEditor::SendParameterBlock()
{
    if (m_accepted)
        Send(platform::FrameKind::DataCopy, m_editorMessage);
    m_editorMessage.clear();
    m_editorMessage.shrink_to_fit();
}

void ParameterEditor::NotifyEditorDialogState(bool closed)
{
    if (!m_accepted)
        return;
    const std::vector<uint8_t> open(1, 0);
    Send(platform::FrameKind::DataCopy, closed ? std::span<const uint8_t>() : open);
}

void ParameterEditor::Raise()
{
    if (m_accepted)
        Send(platform::FrameKind::Raise);
}

void ParameterEditor::Hide()
{
    if (m_accepted)
        Send(platform::FrameKind::Hide);
}

void ParameterEditor::Show()
{
    if (m_accepted)
        Send(platform::FrameKind::Show);
}

void ParameterEditor::Forget()
{
    m_accepted = false;
    // The editor ends itself once its message is answered; the link ends
    // with it.
    if (m_process)
        m_ending.push_back(std::move(m_process));
}

void ParameterEditor::CloseParameterEditor()
{
    if (m_accepted)
        Send(platform::FrameKind::Close);
    m_accepted = false;
    EndLink();
    if (m_process)
        EndProcess(std::move(m_process), true);
}

void ParameterEditor::ForgetModelDefinition()
{
    CloseParameterEditor();
    m_editorPath.clear();
    SetFixedText(m_editorDate, "");
}

// A link may end while one of its frames is being handled: its socket closes
// at once (a closed link acknowledges nothing more), the objects go once no
// call of the link is under way.
void ParameterEditor::EndLink()
{
    if (m_notifier) {
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    if (m_channel) {
        m_channel->close();
        m_endedLinks.push_back(std::move(m_channel));
    }
    DropEndedLinks();
}

void ParameterEditor::DropEndedLinks()
{
    if (m_linkCalls == 0)
        m_endedLinks.clear();
}

// Our own child only: a process that does not end when asked is ended.
void ParameterEditor::EndProcess(std::unique_ptr<QProcess> process, bool wait)
{
    if (process->state() != QProcess::NotRunning && (!wait || !process->waitForFinished(kEndWaitMs))) {
        process->kill();
        process->waitForFinished(kEndWaitMs);
    }
}
