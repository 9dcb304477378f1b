/*
 * Carries out the curve commands of a graph window: copying and exporting curves, copying
 * formulas, deleting, and pasting or importing them again. The constructor binds the commands to
 * the window's view, and the handlers work on the current stroke or the system clipboard through
 * the one CurveTransferWindow they share. A curve travels as plot data text, a formula as a binary
 * block, both with a separate format block beside them. Paste looks for plot data text first and
 * turns to a formula or the cursor paste only when the call allows it. Reading curve data happens
 * under the model's data lock, which is released before any dialog or clipboard write.
 */
#include "graph/ui/GraphCurveClipboard.h"

#include "core/AppSettings.h"
#include "core/ClipboardError.h"
#include "core/ClipboardFormats.h"
#include "core/FittingState.h"
#include "core/ProjectState.h"
#include "core/UniqueCurveName.h"
#include "formula/ArgumentValueLimit.h"
#include "frame/CommandIds.h"
#include "frame/MessageBoxes.h"
#include "frame/PasteMenuItems.h"
#include "frame/ProgressTick.h"
#include "frame/ui/DocView.h"
#include "graph/CurveClipboardBlocks.h"
#include "graph/CurveCopy.h"
#include "graph/CurvePipeline.h"
#include "graph/CurveTransferMessages.h"
#include "graph/FormatChooser.h"
#include "graph/FreeCurveCreation.h"
#include "graph/GraphCommands.h"
#include "graph/GraphModelData.h"
#include "graph/GraphTableLink.h"
#include "graph/GraphViewState.h"
#include "graph/XDatasetLink.h"
#include "graph/ui/FileDialogEx.h"
#include "platform/MessageBox.h"
#include "platform/NoCase.h"
#include "platform/RecursiveLock.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>

#include <algorithm>
#include <fstream>

namespace {

QString mimeType(ClipboardFormat format)
{
    return QString::fromStdString(ClipboardMimeType(ClipboardFormatNames()[static_cast<size_t>(format)]));
}

// Gives no path both when the dialog is cancelled and when it is accepted without a file. Qt adds
// the suffix txt only to a name typed without one.
std::optional<std::string> askForSaveFile(QWidget* owner, const std::string& title, const std::string& name,
                                          const std::string& filter, const std::string& folder)
{
    QFileDialog dialog(owner, QString::fromStdString(title), QString::fromStdString(folder));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilter(NameFiltersOf(filter));
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.selectFile(QString::fromStdString(name));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

// The first non-empty line of `text`.
std::string_view firstNonEmptyLine(std::string_view text)
{
    // For "\r\n\r\nabc\r\ndef" the result is "abc"; for text of line breaks alone it is empty. The
    // result is a view into `text`, so it must not outlive it.
    const size_t start = text.find_first_not_of("\r\n");
    if (start == std::string_view::npos)
        return {};
    const size_t end = text.find_first_of("\r\n", start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// Point counts of a pasted formula's own grid: a negative count is made
// positive, and -1 to 1 give the usual 101 points.
int64_t pastedPointCount(int32_t count)
{
    // The count is widened before the sign changes, because the lowest int32_t has no positive
    // counterpart in 32 bits. So -250 gives 250, 0 gives 101 and 2 stays 2.
    if (count < -1)
        return -int64_t{count};
    return count <= 1 ? kNewFormulaPoints : count;
}

} // namespace

// The handlers registered here capture `this`, so the object must live as long as the view can
// still dispatch these commands. The save dialog and the import dialog are held as replaceable
// functions, which the setters can exchange after construction.
GraphCurveClipboard::GraphCurveClipboard(std::unique_ptr<CurveTransferWindow> window)
    : m_window(std::move(window))
    , m_chooseSaveFile([this](const std::string& title, const std::string& name, const std::string& filter) {
        // The start folder is asked for on each export, not once here, so a change of folder in
        // the project takes effect at the next export.
        return askForSaveFile(&m_window->view(), title, name, filter,
                              m_window->project().StartFolder(FileKind::CurveData));
    })
    , m_runImportDialog(ShowImportDialog)
{
    RegisterCurveTransferStrings();
    frame::CView& view = m_window->view();
    view.OnCommand(cmd::CopyCurve, [this] { OnCopyCurve(); });
    view.OnCommand(cmd::ExportCurve, [this] { OnExportCurve(); });
    view.OnCommand(cmd::DeleteCurve, [this] { OnDeleteCurve(); });
    view.OnCommand(cmd::CutCurve, [this] { OnCutCurve(); });
    view.OnCommand(graphCmd::CopyFormula, [this] { OnCopyFormula(); });
    view.OnCommand(cmd::CutFormula, [this] { OnCutFormula(); });
    // The first argument marks a paste command: without plot data it ends in a message and does
    // not fall back to a formula or the cursor paste.
    view.OnCommand(cmd::PasteFreeCurve, [this] { PasteFromClipboard(true, false); });
    view.OnCommand(cmd::PasteFormula, [this] { OnPasteFormula(); });
    view.OnCommand(cmd::ImportFreeCurves, [this] { OnImportFreeCurves(false); });
    // The linked paste and import and the making of free curves go through
    // the X dataset link dialog.
    const auto linkOffered = [this](frame::CCmdUI& ui) { ui.Enable(m_window->offersLinkDialog()); };
    view.OnCommand(
        cmd::PasteLinkedFreeCurve, [this] { PasteFromClipboard(true, true); }, linkOffered);
    view.OnCommand(
        cmd::ImportLinkedFreeCurves, [this] { OnImportFreeCurves(true); }, linkOffered);
    view.OnCommand(
        cmd::CreateFreeCurves, [this] { OnCreateFreeCurves(false); }, linkOffered);
    view.OnCommand(
        graphCmd::CreateLinkedFreeCurves, [this] { OnCreateFreeCurves(true); }, linkOffered);
    // The keys reach the graph once a click gave it the focus.
    if (view.focusPolicy() == Qt::NoFocus)
        view.setFocusPolicy(Qt::ClickFocus);
}

GraphCurveClipboard::~GraphCurveClipboard() = default;

int GraphCurveClipboard::Message(const std::string& text, unsigned type) const
{
    return frame::ShowMessageBox(platform::languageStrings().get(), &m_window->view(), text, nullptr, type);
}

void GraphCurveClipboard::OnCopyCurve()
{
    const DefaultSettings settings = m_window->settings().Settings(SettingCopy::Project);
    const AxisTitles titles{std::string(FixedTextView(settings.axisTitles[0])),
                            std::string(FixedTextView(settings.axisTitles[1]))};
    QClipboard* clipboard = QGuiApplication::clipboard();
    try {
        CopiedCurve curve;
        std::string text;
        {
            // The lock covers taking the curve and turning it into text, since both may read data
            // the model can change. It is released before the clipboard is touched.
            GraphViewState& state = m_window->state();
            std::lock_guard<platform::RecursiveLock> guard(m_window->modelData().dataLock());
            CurvePipeline pipeline = m_window->Pipeline();
            if (!TakeCurve(state, m_window->modelData(), pipeline, state.m_selectedStroke, titles, curve))
                return;
            // A curve without points leaves `text` empty, and the clipboard is then cleared. When
            // no curve can be taken at all, the return above leaves the clipboard's contents as
            // they were.
            if (!curve.x.empty())
                text = plotdata::PlotDataText(curve.points());
        }
        if (text.empty()) {
            clipboard->clear();
            return;
        }
        // The clipboard takes ownership of this object in setMimeData, so it is not deleted here.
        auto* data = new QMimeData;
        data->setText(QString::fromStdString(text));
        const std::vector<uint8_t> format = CurveFormatImage(curve.format);
        // The format goes beside the text under its own type: other programs can paste the text
        // alone, while PasteFromClipboard picks up both.
        data->setData(mimeType(ClipboardFormat::CurveFormat),
                      QByteArray(reinterpret_cast<const char*>(format.data()), static_cast<qsizetype>(format.size())));
        clipboard->setMimeData(data);
    } catch (const std::bad_alloc&) {
        ShowClipboardError(&m_window->view(), 1);
    }
}

void GraphCurveClipboard::OnExportCurve()
{
    const DefaultSettings settings = m_window->settings().Settings(SettingCopy::Project);
    const AxisTitles titles{std::string(FixedTextView(settings.axisTitles[0])),
                            std::string(FixedTextView(settings.axisTitles[1]))};
    CopiedCurve curve;
    {
        // The curve is taken before the file is asked for, and the lock ends with this block. The
        // model is therefore not held while the dialog is open, and the file gets the curve as it
        // was when the command started.
        GraphViewState& state = m_window->state();
        std::lock_guard<platform::RecursiveLock> guard(m_window->modelData().dataLock());
        CurvePipeline pipeline = m_window->Pipeline();
        if (!TakeCurve(state, m_window->modelData(), pipeline, state.m_selectedStroke, titles, curve) ||
            curve.x.empty())
            return;
    }
    const std::optional<std::string> path = m_chooseSaveFile(platform::loadString(curveString::ExportFilePrompt),
                                                             plotdata::ProposedCurveFileName(curve.yTitle),
                                                             platform::loadString(curveString::TextFilesFilter));
    if (!path)
        return;
    // The folder is remembered before the file is opened, so a choice that then proves unwritable
    // still counts.
    m_window->project().dialogFolders().RememberFile(FileKind::CurveData, *path);
    // Binary mode writes the line ends just as CurveFileText made them; an existing file is
    // emptied first.
    std::ofstream file(*path, std::ios::binary | std::ios::trunc);
    if (!file) {
        Message(platform::formatText(platform::loadString(curveString::FileNotWritable), {*path}),
                platform::mb::IconStop);
        return;
    }
    m_window->SetStatusText(platform::loadString(curveString::ExportingStatus));
    const std::string text = plotdata::CurveFileText(curve.points());
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffered text and sets the stream's fail state if that goes wrong. The
    // test of `file` therefore comes after it, and catches a full disk as well as a failed write.
    file.close();
    m_window->SetStatusText(frame::kIdleStatusText);
    if (!file)
        Message(platform::formatText(platform::loadString(curveString::FileNotWritable), {*path}),
                platform::mb::IconStop);
}

void GraphCurveClipboard::OnDeleteCurve()
{
    m_window->DeleteCurve(m_window->state().m_selectedStroke);
}

void GraphCurveClipboard::OnCutCurve()
{
    // The copy must come first, because both steps work on the selected stroke and the deletion
    // takes it away.
    OnCopyCurve();
    OnDeleteCurve();
}

void GraphCurveClipboard::OnCopyFormula()
{
    const GraphViewState& state = m_window->state();
    const std::optional<CurveRef> curve = state.m_curves.CurveOfStroke(state.m_selectedStroke);
    // Any other selection leaves the clipboard untouched.
    if (!curve || curve->kind != CurveKind::Formula)
        return;
    const FormulaCurve& formula = state.m_curves.formula(curve->index);
    const std::vector<uint8_t> block = FormulaBlockImage(formula.text, SavedRecord(formula));
    const std::vector<uint8_t> format = CurveFormatImage(formula.format);
    auto* data = new QMimeData;
    // No text is set along with the block, so Ctrl+V passes the plot data test in
    // PasteFromClipboard and arrives at OnPasteFormula.
    data->setData(mimeType(ClipboardFormat::FormulaData),
                  QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size())));
    data->setData(mimeType(ClipboardFormat::CurveFormat),
                  QByteArray(reinterpret_cast<const char*>(format.data()), static_cast<qsizetype>(format.size())));
    QGuiApplication::clipboard()->setMimeData(data);
}

void GraphCurveClipboard::OnCutFormula()
{
    OnCopyFormula();
    OnDeleteCurve();
}

// Plot data text wins over everything else on the clipboard. Without it a paste command reports an
// error, while Ctrl+V tries the formula block and last the paste at the cursor.
void GraphCurveClipboard::PasteFromClipboard(bool fromPasteCommand, bool linked)
{
    m_window->EndEditing();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    if (data->hasText()) {
        // The text is copied whole before it is read.
        const std::string text = data->text().toStdString();
        // Only the first non-empty line decides, so blank lines ahead of the header do no harm.
        // Text without the header is treated as if there were none.
        if (frame::StartsWithPlotDataHeader(firstNonEmptyLine(text))) {
            // Stays without a value when the text came without a format block, as it does from a
            // plain text editor.
            std::optional<std::vector<uint8_t>> format;
            if (data->hasFormat(mimeType(ClipboardFormat::CurveFormat))) {
                const QByteArray bytes = data->data(mimeType(ClipboardFormat::CurveFormat));
                format.emplace(bytes.begin(), bytes.end());
            }
            PastePlotData(text, format, linked);
            return;
        }
    }
    if (fromPasteCommand) {
        Message(platform::loadString(curveString::PasteNoPlotData), platform::mb::IconStop);
        return;
    }
    if (data->hasFormat(mimeType(ClipboardFormat::FormulaData)))
        OnPasteFormula();
    else
        m_window->PasteAtCursor();
}

void GraphCurveClipboard::PastePlotData(const std::string& text, const std::optional<std::vector<uint8_t>>& format,
                                        bool linked)
{
    FreeCurveLink link;
    if (linked) {
        // A linked paste needs its X dataset before the text is read, since the link shapes the
        // read settings. Cancelling the dialog ends the paste with nothing changed.
        XDatasetLinkRequest choice;
        choice.form = XDatasetLinkRequest::Form::Paste;
        choice.linkIndex = OnlyXDataset();
        if (!m_window->offersLinkDialog() || !m_window->RunLinkDialog(choice))
            return;
        link = {choice.linkIndex, static_cast<plotdata::ColumnMode>(choice.columnMode), choice.reverse != 0};
    }
    GraphViewState& state = m_window->state();
    FreeCurveRequest request;
    plotdata::ReadSettings settings;
    // Must run before ReadPlotData, which reads the columns by these settings.
    ApplyLink(state, link, settings);
    const plotdata::ReadResult read = plotdata::ReadPlotData(text, settings, request.columns);
    if (read.error != plotdata::ReadError::None) {
        // The dataset's size is looked up only for a link; a negative index means none and must
        // not be used as a position.
        const int64_t size =
            link.xDataset >= 0 ? static_cast<int64_t>(state.m_curves.xDataset(link.xDataset).values.size()) : 0;
        Message(PlotDataErrorMessage(read, {false, {}, link.xDataset, size, request.columns.points}),
                platform::mb::IconStop);
        return;
    }
    request.xDataset = link.xDataset;
    request.mode = link.mode;
    CURVEFORMAT record;
    // A format block that cannot be read is dropped and the curves are still pasted, just without
    // a format in the request.
    if (format && ReadCurveFormatBlock(format->data(), format->size(), record))
        request.format = record;
    FreeCurveResult result;
    try {
        // The request is moved from here on, so nothing below may read it; the window is informed
        // from `result` instead.
        result = CreateFreeCurves(state, std::move(request));
    } catch (const std::bad_alloc&) {
        Message(PlotDataErrorMessage({plotdata::ReadError::OutOfMemory, {}}, {}), platform::mb::IconStop);
        return;
    }
    m_window->FreeCurvesAdded(result);
    ShowHiddenCurvesMessage(*m_window, result.created, result.shown);
}

// All checks that can refuse the paste come first: the formula limit, the presence of a block, its
// readability and the memory for its points. Only then is a name settled and the formula appended,
// so a refused paste leaves the graph as it was.
void GraphCurveClipboard::OnPasteFormula()
{
    GraphViewState& state = m_window->state();
    if (state.m_curves.formulaCount() >= GraphViewState::kMaxCurves) {
        Message(platform::formatText(platform::loadString(curveString::FormulaLimit), {GraphViewState::kMaxCurves}),
                platform::mb::IconStop);
        return;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(mimeType(ClipboardFormat::FormulaData)))
        return;
    const QByteArray bytes = data->data(mimeType(ClipboardFormat::FormulaData));
    FormulaBlock block;
    // An unreadable formula block ends the paste without a message. An unreadable format block
    // further down is milder: the graph's default formula format takes its place.
    if (!ReadFormulaBlock(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()),
                          block))
        return;
    std::optional<CURVEFORMAT> format;
    if (data->hasFormat(mimeType(ClipboardFormat::CurveFormat))) {
        const QByteArray formatBytes = data->data(mimeType(ClipboardFormat::CurveFormat));
        CURVEFORMAT record;
        if (ReadCurveFormatBlock(reinterpret_cast<const uint8_t*>(formatBytes.constData()),
                                 static_cast<size_t>(formatBytes.size()), record))
            format = record;
    }

    formula::EQDATA eq = EqDataFromRecord(block.record);
    // A count whose points cannot be had is refused before anything changes.
    const int64_t points = pastedPointCount(eq.ownPointCount);
    if (!formula::ArgumentValuesAvailable(points)) {
        Message(PlotDataErrorMessage({plotdata::ReadError::OutOfMemory, {}}, {}), platform::mb::IconStop);
        return;
    }
    const std::vector<std::string> names = CurveNamesInUse();
    // Names are compared without regard to case, so a pasted "f1" clashes with an existing "F1"
    // and gets a new name made of F and a number. A name not yet in use is kept.
    if (std::any_of(names.begin(), names.end(),
                    [&](const std::string& n) { return platform::EqualNoCase(n, eq.name); })) {
        // These views point into `names`, which has to stay unchanged until the new name is made.
        std::vector<std::string_view> views(names.begin(), names.end());
        eq.name = "F" + std::to_string(GenerateUniqueCurveName("F", 0, 0, views));
    }
    // Counted before the formula is appended; the result decides below whether it can be shown.
    const int32_t freePlaces = FreePlaces(state);

    // The record made ready for this graph: its X values from the model when
    // the model has functions, else from the free curves, on its own grid,
    // with an independent set of as many values in reserve.
    GraphModelData& model = m_window->modelData();
    const bool modelHasFunctions = model.FtTotal() + model.FxTotal() > 0;
    // The link is 1 only with model functions, outside a time graph and with more than one record;
    // a time graph or a single record gives 0. Without model functions it is -1 if there are free
    // curves, else 0.
    if (modelHasFunctions)
        eq.modelLink = state.m_isTimeGraph == 0 && model.RecordCount() > 1 ? 1 : 0;
    else
        eq.modelLink = state.m_curves.freeCurveCount() > 0 ? -1 : 0;
    eq.ownPointCount = static_cast<int32_t>(points);
    eq.xDatasetLink = kNewFormulaPoints;
    eq.ownValues = 0;
    eq.status = 0;

    // The count before appending is the index the new formula will have: with three formulas
    // present, `a` is 3. Format, selection and table below all use it.
    const int32_t a = state.m_curves.formulaCount();
    CURVEFORMAT look = format.value_or(state.m_defaultFormulaFormat);
    // Two things can keep the formula hidden: no free place in the graph, or a copied format that
    // was itself not plotted.
    const bool shown = freePlaces > 0 && look.IsPlotted();
    if (shown) {
        PickDistinctFormat(state, CurveKind::Formula, a, look, {});
    } else {
        // Hiding the format keeps it in agreement with the `shown` flag passed to AppendFormula,
        // for instance when a plotted look finds no free place.
        look.Hide();
    }
    FormulaCurve curve;
    curve.text = block.text;
    curve.eqData = std::move(eq);
    curve.format = look;
    curve.viewData =
        NewFormulaViewRecord(m_window->settings().Settings(SettingCopy::Project).importOptions, state.m_windowNumber);
    // Selection, window and table follow only after this call, because they refer to the formula
    // by its index. `curve` is moved from and must not be read again.
    state.AppendFormula(std::move(curve), shown);
    state.m_selectedStroke = state.m_curves.StrokeOf({CurveKind::Formula, a});
    m_window->FormulaAdded(shown);
    m_window->tableLink().ShowNewCurves(CurveKind::Formula, a, a);
    // One curve created and none shown; the message comes last, when the graph and table already
    // know the formula.
    if (!shown)
        ShowHiddenCurvesMessage(*m_window, 1, 0);
}

void GraphCurveClipboard::OnImportFreeCurves(bool linked)
{
    RunFreeCurveImport(*m_window, m_runImportDialog, linked);
}

bool GraphCurveClipboard::ImportFreeCurveFiles(const std::vector<std::string>& paths, const FreeCurveLink& link)
{
    // The leading :: is needed to reach the free function, which this member of the same name
    // would otherwise hide.
    return ::ImportFreeCurveFiles(*m_window, paths, link);
}

int32_t GraphCurveClipboard::OnlyXDataset() const
{
    // With several datasets there is no obvious choice, so they are treated like none and the
    // dialog starts without a preselected one.
    return m_window->state().m_curves.xDatasetCount() == 1 ? 0 : -1;
}

void GraphCurveClipboard::OnCreateFreeCurves(bool linked)
{
    // Repeated here because a direct call does not pass through the command's enabling test.
    if (!m_window->offersLinkDialog())
        return;
    // The dialog's answer is not used here: unlike the linked paste, nothing remains to be done
    // after it closes.
    XDatasetLinkRequest request;
    request.form = linked ? XDatasetLinkRequest::Form::CreateAndLink : XDatasetLinkRequest::Form::Create;
    request.linkIndex = linked ? OnlyXDataset() : -1;
    m_window->RunLinkDialog(request);
}
