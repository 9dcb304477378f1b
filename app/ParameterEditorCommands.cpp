/*
 * Lets the user choose and start the parameter editor, takes in its messages and tells it about
 * modal dialogs. Connect builds the receiver that handles the editor's messages, giving it hooks
 * into the graphs, the fit and the curve updates, and installs an application-wide event filter;
 * Disconnect undoes both. The menu handlers work on the editor's path and rejected state, which
 * BrowseParameterEditor updates and OnModelParameters checks before it starts anything. The
 * functions given to the setters are looked up at each use, so they may be set after Connect.
 */
#include "app/ParameterEditorCommands.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

#include <algorithm>
#include <mutex>
#include <vector>

#include "analysis/FitState.h"
#include "app/RenamedFunctionsInGraphs.h"
#include "blocks/EditorIdentity.h"
#include "core/CurveUpdates.h"
#include "core/FittingState.h"
#include "core/ModelDataReferences.h"
#include "core/ModelDataStore.h"
#include "core/ModelHost.h"
#include "core/ParameterEditor.h"
#include "frame/CommandIds.h"
#include "frame/MessageBoxes.h"
#include "frame/ui/MainFrame.h"
#include "graph/ui/GraphView.h"
#include "platform/FileFacts.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/SystemInfo.h"

namespace {

constexpr uint32_t kModelUndefined = 3986;
// The file dialog that chooses the parameter editor: its caption, the
// caption that asks for a different file, and its filter.
constexpr uint32_t kEditorFileDialogId = 4130;
constexpr uint32_t kBrowseTitle = platform::DialogTextId(kEditorFileDialogId);
constexpr uint32_t kBrowseDifferentTitle = platform::DialogTextId(kEditorFileDialogId, 1);
constexpr uint32_t kProgramFilter = platform::DialogTextId(kEditorFileDialogId, 2);

const platform::StringEntry kEnglish[] = {
    {kModelUndefined,
     "Parameters can not be edited, because model is undefined. In order to define a model, load a "
     "model function file (*.so) or open a Curvidor project (*.kpf), where a model is defined."},
    {kBrowseTitle, "Browse for a parameter editor file"},
    {kBrowseDifferentTitle, "Browse for a different parameter editor file"},
    {kProgramFilter, "All files (*)"},
};

void RegisterEditorCommandTexts()
{
    // The constructor and the free function EditorFileChoice both come here, since either may be
    // the first to need the texts; the flag lets the table be added only once.
    static std::once_flag once;
    std::call_once(once, [] { platform::addBuiltInStrings(kEnglish); });
}

bool IsModalDialog(QObject* object)
{
    // The application filter passes in objects of every kind, so the cast may give null. isWindow
    // leaves out a dialog embedded in another widget.
    auto* dialog = qobject_cast<QDialog*>(object);
    return dialog && dialog->isWindow() && dialog->isModal();
}

} // namespace

CParameterEditorCommands::CParameterEditorCommands(ModelHost& host, ParameterEditor& editor, FittingState& fitting,
                                                   std::function<bool()> programsReferenceModelData)
    : m_host(host)
    , m_editor(editor)
    , m_fitting(fitting)
    , m_programsReferenceModelData(std::move(programsReferenceModelData))
{
    RegisterEditorCommandTexts();
}

CParameterEditorCommands::~CParameterEditorCommands()
{
    // The editor's callback and the event filter both refer to this object, so they must be
    // detached before its members go.
    Disconnect();
}

void CParameterEditorCommands::Register(frame::CCmdTarget& target)
{
    const auto offered = [this](frame::CCmdUI& ui) { ui.Enable(m_host.editorCommandsOffered()); };
    target.OnCommand(
        cmd::ModelParameters, [this] { OnModelParameters(); }, offered);
    target.OnCommand(
        cmd::ParameterEditorFile, [this] { OnParameterEditorFile(); }, offered);
}

void CParameterEditorCommands::Connect(frame::CMainFrame& frame)
{
    m_frame = &frame;
    // Several hooks hold `frame` by reference, so Disconnect must run before the frame is
    // destroyed.
    frame::ParameterChangeHooks hooks;
    hooks.owner = &frame;
    hooks.programsReferenceModelData = [this, &frame] {
        // The programs are asked first, then the text of each formula in each graph; the first hit
        // ends the search. Without a program check only the formulas count.
        if (m_programsReferenceModelData && m_programsReferenceModelData())
            return true;
        for (const CGraphView* graph : GraphViewsOf(frame.graphs()))
            for (const FormulaCurve& formula : graph->curves().formulas())
                if (ProgramTextReferencesModelData(formula.text))
                    return true;
        return false;
    };
    hooks.modelCurvesShown = [&frame] {
        const std::vector<CGraphView*> graphs = GraphViewsOf(frame.graphs());
        // Functions count as well as curves: a graph with 2 model functions and 0 model curves
        // still gives true.
        return std::any_of(graphs.begin(), graphs.end(), [](const CGraphView* graph) {
            return graph->curves().modelFunctionCount() > 0 || graph->curves().modelCurveCount() > 0;
        });
    };
    hooks.clearModelCurves = [&frame] {
        for (CGraphView* graph : GraphViewsOf(frame.graphs()))
            graph->curveSet().ClearModelCurves();
    };
    hooks.functionsRenamed = [this, &frame](const RenamedFunctions& renamed) {
        TellGraphsOfRenamedFunctions(GraphViewsOf(frame.graphs()), m_host.store(), renamed);
    };
    hooks.recordsChanged = [this] {
        if (m_recordsChanged)
            m_recordsChanged();
    };
    hooks.recompilePrograms = [this] { WithCurveUpdates([](CurveUpdates& updates) { updates.CompileAllPrograms(); }); };
    hooks.updateCurvesUsingModelData = [this] {
        WithCurveUpdates([](CurveUpdates& updates) { updates.UpdateCurvesUsingArray(-2); });
    };
    hooks.fitVariesModelParameters = [this] { return analysis::VariesModelParameters(m_fitting.state()); };
    hooks.resetFitting = [this] { ResetFitting(m_fitting.state(), true, false); };
    hooks.clearVariedParameters = [this] { analysis::ForgetModelParameters(m_fitting.state()); };
    hooks.updateGraphsFromModelData = [&frame](int first, int mode, int rescale, int tables) {
        frame.UpdateGraphsFromModelData(first, mode, rescale, tables);
    };
    hooks.post = [&frame](std::function<void()> work) {
        // Queued, so the work runs later from the frame's event loop and not inside the call that
        // posts it. Qt drops work still waiting when the frame is destroyed.
        QMetaObject::invokeMethod(&frame, std::move(work), Qt::QueuedConnection);
    };
    // Built before the message handler is set, because the handler uses the receiver without a
    // check.
    m_receiver = std::make_unique<frame::CParameterChangeReceiver>(m_host, m_editor, std::move(hooks));
    m_editor.onMessage = [this](const platform::ChannelFrame& message) {
        m_receiver->OnCopyData(message.dwData, message.data);
    };
    qApp->installEventFilter(this);
}

void CParameterEditorCommands::Disconnect()
{
    // The frame pointer doubles as the mark of being connected, so a second call, such as the
    // destructor's, does nothing.
    if (!m_frame)
        return;
    qApp->removeEventFilter(this);
    // Cleared before the receiver is reset, so that no message can reach a null receiver.
    m_editor.onMessage = nullptr;
    m_receiver.reset();
    m_frame = nullptr;
}

bool CParameterEditorCommands::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && IsModalDialog(watched)) {
        const bool opens = type == QEvent::Show;
        // Only the first dialog to open and the last to close are reported. If A opens, B opens
        // over it, B closes and A closes, the count runs 1, 2, 1, 0, and the editor is notified at
        // the first 1 with false and at 0 with true.
        m_openDialogs += opens ? 1 : -1;
        if ((opens && m_openDialogs == 1) || (!opens && m_openDialogs == 0))
            m_editor.NotifyEditorDialogState(!opens);
        // A dialog already open when the filter was installed is hidden without having been
        // counted. That gives -1, which sends no notice, and the count returns to 0 so that the
        // next opening is seen as the first.
        m_openDialogs = std::max(m_openDialogs, 0);
    }
    return QObject::eventFilter(watched, event);
}

void CParameterEditorCommands::WithCurveUpdates(const std::function<void(CurveUpdates&)>& work) const
{
    if (CurveUpdates* updates = m_curveUpdates ? m_curveUpdates() : nullptr)
        work(*updates);
}

bool CParameterEditorCommands::ModelDefined() const
{
    // A name alone is not enough; the model must also be bound.
    return !m_host.modelName(ModelHost::ModelNameSlot).empty() && m_host.modelBound();
}

FileChoice EditorFileChoice(const std::string& chosenPath, bool rejected, const std::string& programFolder)
{
    RegisterEditorCommandTexts();
    FileChoice choice;
    // The caption for a different file needs both a chosen path and a rejection; a rejection
    // without a path gets the plain one.
    choice.title = platform::loadString(!chosenPath.empty() && rejected ? kBrowseDifferentTitle : kBrowseTitle);
    choice.filter = platform::loadString(kProgramFilter);
    choice.defaultSuffix.clear(); // programs carry no extension here
    choice.initialPath = chosenPath;
    // A path chosen earlier is offered without testing that the file exists; only the bundled
    // editor is tested.
    if (!chosenPath.empty())
        return choice;
    const std::string bundled = programFolder + "/" + editor::kProgramFileName;
    if (platform::FileExists(bundled))
        choice.initialPath = bundled;
    else
        choice.initialFolder = programFolder;
    return choice;
}

FileChoice CParameterEditorCommands::CurrentEditorFileChoice() const
{
    return EditorFileChoice(m_editor.path(), m_editor.rejected(), platform::programFolder());
}

void CParameterEditorCommands::BrowseParameterEditor()
{
    // Checked here as well as in OnModelParameters, because the editor file command comes straight
    // to this method.
    if (!ModelDefined()) {
        frame::ShowMessageBox(platform::languageStrings().get(), m_frame, platform::loadString(kModelUndefined),
                              nullptr, platform::mb::Ok | platform::mb::IconStop);
        return;
    }
    if (!m_chooseEditorFile)
        return;
    const std::optional<std::string> chosen = m_chooseEditorFile(CurrentEditorFileChoice(), m_frame);
    // A nonzero result marks the chosen editor as rejected, and zero clears the mark. Cancelling
    // leaves both the path and the mark as they were.
    if (chosen && !chosen->empty())
        m_editor.setRejected(m_editor.SetParameterEditor(CanonicalPath(*chosen)) != 0);
}

void CParameterEditorCommands::OnParameterEditorFile()
{
    // Set before the dialog, so it holds even when the user cancels; OnModelParameters clears it
    // before it starts an editor.
    m_editor.setRefuseGreeting(true);
    BrowseParameterEditor();
}

void CParameterEditorCommands::OnModelParameters()
{
    // An accepted editor is raised without asking whether a model is defined.
    if (m_editor.accepted()) {
        m_editor.Raise();
        return;
    }
    if (!ModelDefined()) {
        frame::ShowMessageBox(platform::languageStrings().get(), m_frame, platform::loadString(kModelUndefined),
                              nullptr, platform::mb::Ok | platform::mb::IconStop);
        return;
    }
    m_editor.setRefuseGreeting(false);
    if (m_editor.path().empty() || m_editor.rejected())
        BrowseParameterEditor();
    // The same test again, since browsing may have been cancelled or the new choice rejected; the
    // editor starts only with a path that is not rejected.
    if (m_editor.path().empty() || m_editor.rejected())
        return;
    m_editor.StartEditor();
}
