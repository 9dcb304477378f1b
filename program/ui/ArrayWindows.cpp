/*
 * Joins the array windows to the operations over the stored arrays and to the user. The template's
 * callbacks build document, view and frame; open views sit in one list, and the operations find
 * them there again by array position. Message boxes take their parent from a shared owner pointer,
 * and initialisers find their program through a shared context pointer, so the functions that run
 * the Arrays and properties dialogs set these around exec(). The program windows hold a repaint
 * callback into this object for as long as it lives.
 */
#include "program/ui/ArrayWindows.h"

#include "core/AppSettings.h"
#include "core/ClipboardFormats.h"
#include "core/DialogLayoutSlots.h"
#include "core/FormulaProject.h"
#include "core/FormulaWorkspace.h"
#include "core/ModelHost.h"
#include "core/ProjectState.h"
#include "core/WindowState.h"
#include "frame/MessageBoxes.h"
#include "frame/ui/DocView.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/NameConflictDialog.h"
#include "graph/ui/GraphView.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "program/ArraySlice.h"
#include "program/ui/ArrayDialog.h"
#include "program/ui/ArrayWindow.h"
#include "program/ui/NewArrayDialog.h"
#include "program/ui/OverwritePromptDlg.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramWindows.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QMimeData>

#include <algorithm>

namespace {

// Storing and reading the clipboard both take the format name from here, so a block put there by
// one is found by the other.
QString ArraysMimeType()
{
    return QString::fromStdString(
        ClipboardMimeType(ClipboardFormatNames()[static_cast<size_t>(ClipboardFormat::Arrays)]));
}

} // namespace

ArrayWindows::ArrayWindows(ArrayWindowParts parts)
    : m_parts(parts)
{
    m_parts.programs.SetArrayWindowsRepaint([this] { Redraw(); });
}

ArrayWindows::~ArrayWindows()
{
    // The callback captured this object, so an empty one replaces it; a later repaint would
    // otherwise call into a destroyed object.
    m_parts.programs.SetArrayWindowsRepaint({});
}

program::ArrayOperations ArrayWindows::operations()
{
    ProgramWindows& programs = m_parts.programs;
    const ProgramWindowParts& parts = programs.parts();
    // Built anew on each call, so the view template is asked of the settings at that moment. The
    // curve updates go in as a function and are fetched only when it is called; its captured
    // reference names the program windows themselves, not a local, and so outlasts this function.
    program::ArrayParts arrayParts{parts.workspace,
                                   parts.formulas,
                                   parts.windows,
                                   m_parts.settings.arrayViewTemplate(),
                                   programs.subroutineStore().formulaCodes(),
                                   [&programs] { return programs.curveUpdates(); }};
    return program::ArrayOperations(std::move(arrayParts), *this);
}

std::unique_ptr<frame::CDocTemplate> ArrayWindows::MakeTemplate(int resourceId)
{
    return std::make_unique<frame::CDocTemplate>(
        resourceId, frame::ChildKind::Array, "Array",
        [this]() -> std::unique_ptr<frame::CDocument> {
            // The array number comes from the pending window request, which must therefore be
            // filled in before the template makes a document.
            return std::make_unique<CArrayDoc>(*this, m_parts.programs.parts().windows.newWindowRequest().array);
        },
        [this](frame::CDocument& document) -> frame::CView* {
            auto& arrayDocument = static_cast<CArrayDoc&>(document);
            // A window shows an allocated user array only.
            if (!operations().allocated(arrayDocument.shownArray()))
                return nullptr;
            return new CArrayView(arrayDocument);
        },
        [](frame::CView* view) -> frame::CMDIChildWnd* {
            auto* arrayView = static_cast<CArrayView*>(view);
            return new CArrayFrame(arrayView, arrayView->document());
        });
}

void ArrayWindows::OnArrays(frame::ProgramDocumentPort* document)
{
    frame::CMainFrame* mainFrame = m_parts.programs.mainFrame();
    CArrayDialog::Windows windows{[this](int a) { OpenWindow(a); },
                                  [this](int a, QWidget* owner) { RunProperties(a, owner); },
                                  [this](const formula::ARRAYDATA& record, int insertAt, QWidget* owner) {
                                      RunNewArray(record, insertAt, owner);
                                  }};
    CArrayDialog dialog(operations(), std::move(windows),
                        m_parts.programs.parts().windows.dialogLayout(DialogLayoutSlot::Arrays), mainFrame);
    setOwner(&dialog);
    // The cast gives null for no document or for one of another kind; initialisers then see the
    // active graph and no subroutine.
    setContext(dynamic_cast<CProgramDoc*>(document));
    dialog.exec();
    // The context is a raw pointer, unlike the guarded owner, so it must not outlast the dialog: a
    // document closed later would leave it dangling.
    setContext(nullptr);
    setOwner(nullptr);
}

void ArrayWindows::OpenWindow(int a)
{
    // The activator is empty until SetActivateArrayWindow has been called, and then nothing opens.
    if (m_activate && operations().allocated(a))
        m_activate(a);
}

void ArrayWindows::RunProperties(int a, QWidget* owner)
{
    program::ArrayOperations arrays = operations();
    if (a < 0 || a >= arrays.count())
        return;
    // This can run from inside the Arrays dialog, which must get its messages back afterwards. The
    // QPointer turns null if that widget is destroyed meanwhile.
    QPointer<QWidget> previous = m_owner;
    CNewArrayDialog dialog(
        arrays, a,
        [this](int32_t type) { return std::string(settings().numberFormat(program::NumberFormatFor(type))); }, owner);
    RunPropertiesDialog(dialog);
    setOwner(previous);
}

void ArrayWindows::RunNewArray(const formula::ARRAYDATA& record, int insertAt, QWidget* owner)
{
    program::ArrayOperations arrays = operations();
    QPointer<QWidget> previous = m_owner;
    CNewArrayDialog dialog(
        arrays, record, insertAt,
        [this](int32_t type) { return std::string(settings().numberFormat(program::NumberFormatFor(type))); }, owner);
    RunPropertiesDialog(dialog);
    setOwner(previous);
}

void ArrayWindows::RunPropertiesDialog(CNewArrayDialog& dialog)
{
    // Only sets the owner; the two callers saved the previous one and put it back.
    setOwner(&dialog);
    dialog.setImportFolder(m_parts.project.StartFolder(FileKind::ArrayData));
    if (m_chooseImportFile)
        dialog.m_chooseFile = m_chooseImportFile;
    dialog.exec();
    // The result of exec() is not consulted, so the folder is remembered after a cancelled dialog
    // too.
    m_parts.project.dialogFolders().RememberFolder(FileKind::ArrayData, dialog.importFolder());
}

CArrayView* ArrayWindows::windowOf(int a) const
{
    for (CArrayView* view : m_views)
        if (view->arrayPosition() == a)
            return view;
    return nullptr;
}

void ArrayWindows::WindowMade(CArrayView& view)
{
    m_views.push_back(&view);
}

void ArrayWindows::WindowGone(CArrayView& view)
{
    // Erasing a view that is no longer listed does nothing, so CloseWindow can take a view out
    // early and a later call for it is harmless.
    std::erase(m_views, &view);
}

void ArrayWindows::Initialize(int a, QWidget* owner)
{
    setOwner(owner);
    // Without a context, initializerContext() offers the active graph but no formula or
    // subroutine.
    setContext(nullptr);
    operations().Initialize(a);
}

bool ArrayWindows::anyCurveWaiting() const
{
    return m_parts.programs.anyCurveWaiting();
}

void ArrayWindows::CloseWindow(int a)
{
    CArrayView* view = windowOf(a);
    if (!view)
        return;
    // The window goes now, before the storage it shows.
    view->document().m_closedByProgram = true;
    view->document().SetModifiedFlag(false);
    WindowGone(*view);
    // Once out of the list and at position -1, the view matches no array, so nothing that runs
    // during the close can reach the storage through its old number.
    view->document().setShownArray(-1);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(view->parentWidget())) {
        // Hidden first, so that it is off the screen even if Qt deletes the closed window only
        // later.
        frame->hide();
        frame->close();
    }
}

void ArrayWindows::WindowsRenumbered(const std::function<int(int position)>& newPosition)
{
    // Each view is asked once, by its old position. When arrays 0 and 1 change places, the view at
    // 0 gets 1 and the view at 1 gets 0; looking views up by number between the moves would find
    // two at 1.
    for (CArrayView* view : m_views)
        view->ArrayMoved(newPosition(view->arrayPosition()));
}

void ArrayWindows::SetRecalculation(int16_t recalculate)
{
    for (CArrayView* view : m_views)
        view->SetRecalculation(recalculate);
}

void ArrayWindows::Redraw()
{
    for (CArrayView* view : m_views)
        view->Redraw();
}

void ArrayWindows::RefreshWindow(int a, bool shapeChanged)
{
    CArrayView* view = windowOf(a);
    if (!view)
        return;
    if (!shapeChanged) {
        view->Redraw();
        return;
    }
    // The temporary operations object is gone after this statement, so the reference has to name
    // the store and nothing inside that object.
    UserArrays& arrays = operations().arrays();
    // A new shape is sized within the frame size the window was made with.
    ARRAYVIEWDATA fresh = arrays.views.at(static_cast<size_t>(a));
    // Only the copy gets the default size; the stored record keeps its own.
    fresh.frameWidth = view->defaultFrameSize().width();
    fresh.frameHeight = view->defaultFrameSize().height();
    view->TakeViewData(fresh);
    // Sizing follows the rebuild because it measures the grid for the new shape.
    view->AutoSizeFrame();
}

const ARRAYVIEWDATA* ArrayWindows::WindowView(int a) const
{
    // The result points into the window's working copy, so it is good only while that window
    // exists; null means the array has no window.
    const CArrayView* view = windowOf(a);
    return view ? &view->viewData() : nullptr;
}

namespace {

// The graph an initialiser sees: its number and its current time.
void SeeGraph(program::InitializerContext& context, CGraphView* view, int number)
{
    // A null view leaves the graph fields at their defaults, the graph number included.
    if (!view)
        return;
    context.graph = &view->formulas().formulaGraph();
    context.graphNumber = number;
    context.graphTime = view->state().m_currentTime;
    context.graphTimeIndex = view->state().m_currentTimeIndex;
}

} // namespace

program::InitializerContext ArrayWindows::initializerContext()
{
    program::InitializerContext context;
    ProgramWindows& programs = m_parts.programs;
    frame::CMainFrame* mainFrame = programs.mainFrame();
    if (!mainFrame)
        return context;
    // A formula's window: its graph and its stored record and code, so that
    // its local parameters are seen; a subroutine's: the active graph and
    // the subroutine's record and code.
    if (m_context && m_context->isFormula()) {
        CGraphView* view = m_context->graph();
        const int formula = m_context->shownFormula();
        SeeGraph(context, view, programs.graphIndex(view));
        // The formula number is checked against the graph's current count, and the formula fields
        // are filled together or not at all.
        if (view && formula >= 0 && formula < view->curves().formulaCount()) {
            context.formula = formula;
            // These point at the stored record and code rather than copies, so the context must be
            // used before the formulas are changed.
            context.programRecord = &view->curves().formula(formula).eqData;
            context.programCode = &view->curves().formula(formula).code;
        }
        return context;
    }
    const int graph = mainFrame->graphs().activeGraph();
    SeeGraph(context, dynamic_cast<CGraphView*>(mainFrame->GraphView(graph)), graph);
    Subroutines& subroutines = programs.parts().workspace.subroutines();
    // With no program document the number is -1, which fails the range check below and leaves the
    // subroutine fields unset.
    const int subroutine = m_context ? m_context->shownSubroutine() : -1;
    if (subroutine >= 0 && subroutine < subroutines.Count()) {
        context.subroutine = subroutine;
        context.programRecord = &subroutines.equations[static_cast<size_t>(subroutine)];
        context.programCode = &subroutines.codes[static_cast<size_t>(subroutine)];
    }
    return context;
}

int ArrayWindows::storedTimes() const
{
    return m_parts.programs.parts().host.model().services.nTimes;
}

void ArrayWindows::Message(const std::string& text, bool error)
{
    // If the owner has been destroyed, data() gives null and the box simply has no owner.
    frame::ShowMessageBox(platform::languageStrings().get(), m_owner.data(), text, nullptr,
                          platform::mb::Ok | (error ? platform::mb::IconStop : platform::mb::IconExclamation));
}

bool ArrayWindows::Ask(const std::string& question)
{
    // Any answer other than Yes counts as a refusal.
    return frame::ShowMessageBox(platform::languageStrings().get(), m_owner.data(), question, nullptr,
                                 platform::mb::YesNo | platform::mb::IconExclamation) == platform::answer::Yes;
}

int ArrayWindows::AskOverwrite(const std::string& name)
{
    return RunOverwritePrompt(program::ArrayName, name, m_owner.data());
}

bool ArrayWindows::ShowConflicts(const std::string& title, const std::vector<program::IdentifierConflict>& conflicts,
                                 bool ask)
{
    // The two lists run in parallel: entry i of both describes conflict i.
    std::vector<int> kinds;
    std::vector<std::string> names;
    for (const program::IdentifierConflict& conflict : conflicts) {
        kinds.push_back(conflict.kind);
        names.push_back(conflict.name);
    }
    frame::CNameConflictDialog dialog(kinds, names, title, ask, m_owner.data());
    return dialog.exec() == QDialog::Accepted;
}

bool ArrayWindows::SetClipboardBlock(std::vector<uint8_t> block)
{
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard)
        return false;
    // The clipboard takes ownership in setMimeData, so this is not deleted here. The QByteArray
    // copies the bytes, and the block may go when the function returns.
    auto* data = new QMimeData;
    data->setData(ArraysMimeType(),
                  QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size())));
    clipboard->setMimeData(data);
    // setMimeData reports nothing, so success is judged by reading the format back.
    return clipboard->mimeData() && clipboard->mimeData()->hasFormat(ArraysMimeType());
}

std::optional<std::vector<uint8_t>> ArrayWindows::ClipboardBlock()
{
    const QMimeData* data = QApplication::clipboard() ? QApplication::clipboard()->mimeData() : nullptr;
    // No value means the format is absent; a block present but without bytes comes back as an
    // empty vector.
    if (!data || !data->hasFormat(ArraysMimeType()))
        return std::nullopt;
    const QByteArray bytes = data->data(ArraysMimeType());
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
