/*
 * Takes text files through one or two dialogs into new free curves, then refreshes the graph once
 * for the whole batch. The command loop shows the file dialog, lets the link dialog change the
 * files and the X dataset, and hands both to the import, whose true result means another round.
 * The link mode in the application settings is shared by both: the loop sets it and tests it to
 * see whether the link dialog comes next, and the import reads it to decide how failures are
 * reported. It must therefore be set before the import is called.
 */
#include "graph/ui/GraphFreeCurveImport.h"

#include "core/AppSettings.h"
#include "core/ProjectState.h"
#include "frame/MessageBoxes.h"
#include "frame/ProgressTick.h"
#include "frame/ui/DocView.h"
#include "graph/CurveTransferMessages.h"
#include "graph/FreeCurveImport.h"
#include "graph/GraphTableLink.h"
#include "graph/GraphViewState.h"
#include "graph/XDatasetLink.h"
#include "graph/ui/CurveTransferWindow.h"
#include "graph/ui/FileDialogEx.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace {

// A failed file. An import started by a command asks whether to browse
// again, and returns true for another try; the link dialog's import only
// reports it, since the dialog offers its own choice of files.
bool reportFailedFile(QWidget& owner, const std::string& text, const char* caption, bool byCommand)
{
    if (!byCommand) {
        frame::ShowMessageBox(platform::languageStrings().get(), &owner, text, caption, platform::mb::IconStop);
        return false;
    }
    // The question is joined to the error text, so one box both reports the failure and offers the
    // retry; any answer but Yes ends the command.
    const std::string question = text + platform::loadString(curveString::BrowseAgain);
    return frame::ShowMessageBox(platform::languageStrings().get(), &owner, question, caption,
                                 platform::mb::YesNo | platform::mb::IconExclamation) == platform::answer::Yes;
}

} // namespace

void ShowHiddenCurvesMessage(CurveTransferWindow& window, int32_t created, int32_t shown)
{
    if (window.tableLink().ShowsNewCurves())
        return;
    // A zero text number means there is nothing to report for these counts, and no box appears.
    if (const uint32_t text = HiddenCurvesMessage(created, shown))
        frame::ShowMessageBox(platform::languageStrings().get(), &window.view(), platform::loadString(text), nullptr,
                              platform::mb::IconInformation);
}

bool ImportFreeCurveFiles(CurveTransferWindow& window, const std::vector<std::string>& paths, const FreeCurveLink& link)
{
    GraphViewState& state = window.state();
    QWidget& view = window.view();
    const FreeCurveImportOptions options = window.settings().freeCurveImport();
    const auto& delimiters = window.settings().delimiters(AppSettings::TextRoad::FreeCurves);
    // Taken before any file is read, so the new curves can be told from the old ones afterwards:
    // with 3 curves before and 3 imported, the table is given indices 3 to 5.
    const int32_t firstNew = state.m_curves.freeCurveCount();
    // The commands set the link mode to 1 or -1, the link dialog to 0 or 2.
    const bool byCommand = options.linkMode == 1 || options.linkMode == -1;
    // Starting as true silences the notice for an import from the link dialog. For a command it
    // turns true at the first file with hidden curves, so several such files give one notice, with
    // the counts of that first file.
    bool hiddenReported = !byCommand;
    bool browseAgain = false;
    window.SetStatusText(platform::loadString(curveString::ImportingStatus));
    for (const std::string& path : paths) {
        std::string text;
        const platform::TextFileRead read = platform::ReadTextFile(path, plotdata::kMaxLineLength, text);
        if (read == platform::TextFileRead::CannotOpen) {
            const std::string caption = platform::loadString(curveString::FileOpenErrorCaption);
            browseAgain =
                reportFailedFile(view, platform::formatText(platform::loadString(curveString::FileNotReadable), {path}),
                                 caption.c_str(), byCommand);
            // Leaving the loop instead of returning keeps the curves of earlier files and still
            // reaches the refresh and the status text below.
            break;
        }
        // A failure to open was handled above; of the rest, whatever is not an overlong line is
        // reported as lack of memory.
        if (read != platform::TextFileRead::Ok) {
            const plotdata::ReadError error = read == platform::TextFileRead::LineTooLong
                ? plotdata::ReadError::LineTooLong
                : plotdata::ReadError::OutOfMemory;
            browseAgain =
                reportFailedFile(view, PlotDataErrorMessage({error, {}}, {true, path, -1, 0, 0}), nullptr, byCommand);
            break;
        }
        ImportFileRequest request;
        request.path = path;
        request.headerLine = options.headerLine != 0;
        request.nameDelimiters = std::string(FixedTextView(delimiters[0]));
        request.valueDelimiters = std::string(FixedTextView(delimiters[1]));
        request.skipLines = options.skipLines;
        request.fileNameInCurveNames = options.fileNameInCurveNames != 0;
        request.fileNameInXName = options.fileNameInXName != 0;
        request.axisTitle = window.axisTitle();
        // Asked anew for each file, because the files before it may have added curves to the
        // graph.
        request.namesInUse = window.CurveNamesInUse();
        request.link = link;
        const ImportFileResult result = ImportFreeCurveFile(state, text, request);
        if (result.read.error != plotdata::ReadError::None) {
            // The size of the linked X dataset goes into the error message; an index outside the
            // graph's datasets, such as a negative one, gives 0.
            const int64_t linkedSize = link.xDataset >= 0 && link.xDataset < state.m_curves.xDatasetCount()
                ? static_cast<int64_t>(state.m_curves.xDataset(link.xDataset).values.size())
                : 0;
            PlotDataSource source{true, path, link.xDataset, linkedSize, result.points};
            browseAgain = reportFailedFile(view, PlotDataErrorMessage(result.read, source), nullptr, byCommand);
            break;
        }
        const FreeCurveResult& created = result.created;
        if (created.formulaSetShared)
            window.FormulaRecordsChanged();
        if (!hiddenReported && created.shown < created.created) {
            hiddenReported = true;
            ShowHiddenCurvesMessage(window, created.created, created.shown);
        }
    }
    // The curve count decides, not the success of the last file: if the second of two files fails,
    // the curves of the first are still drawn and listed.
    if (state.m_curves.freeCurveCount() > firstNew) {
        window.UpdateAfterCurveSetChange(true);
        window.tableLink().ShowNewCurves(CurveKind::FreeCurve, firstNew, state.m_curves.freeCurveCount() - 1);
    }
    window.SetStatusText(frame::kIdleStatusText);
    return browseAgain;
}

std::optional<std::vector<std::string>> ShowImportDialog(CFileDialogEx& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedPaths();
}

void RunFreeCurveImport(CurveTransferWindow& window, const ImportDialogRunner& runDialog, bool linked)
{
    AppSettings& settings = window.settings();
    // A reference, unlike the copy the import takes: the mode set here lands in the settings, and
    // a change made while a dialog is open is seen by the tests in the loop.
    FreeCurveImportOptions& options = settings.freeCurveImport();
    // A window that offers no link dialog gets -1 even for the linked command, so its files are
    // imported without one.
    options.linkMode = linked && window.offersLinkDialog() ? 1 : -1;
    CFileDialogEx dialog(&window.view(), settings, window.state().m_hideNewCurvesLimit, window.offersLinkDialog());
    FileDialogFolders& folders = window.project().dialogFolders();
    dialog.setDirectory(QString::fromStdString(window.project().StartFolder(FileKind::CurveData)));
    // Reset once, before the loop, so that a retry starts from the link choices of the round
    // before.
    dialog.m_xDataset = 0;
    dialog.m_linkMode = 0;
    dialog.m_reverse = 0;
    // The files chosen last; the link dialog may choose others.
    std::vector<std::string> files;
    for (;;) {
        dialog.InitImportFileDialogControls();
        const std::optional<std::vector<std::string>> paths = runDialog(dialog);
        const bool chosen = paths && !paths->empty();
        // The link dialog offers a choice of files of its own: it comes next
        // also when no files were chosen here.
        if (!chosen && options.linkMode <= 0)
            return;
        if (chosen) {
            folders.RememberFile(FileKind::CurveData, paths->front());
            // Kept across rounds: when the file dialog is cancelled on a retry with linking on,
            // the link dialog still receives the files of the round before.
            files = *paths;
        }
        FreeCurveLink link;
        if (options.linkMode > 0) {
            XDatasetLinkRequest request;
            request.form = XDatasetLinkRequest::Form::Import;
            request.linkIndex = dialog.m_xDataset;
            request.columnMode = dialog.m_linkMode;
            request.reverse = dialog.m_reverse;
            request.fileDialog = &dialog;
            request.files = files;
            const bool accepted = window.RunLinkDialog(request);
            // The link dialog's choices are stored back in the file dialog, from which the next
            // round fills its request.
            dialog.m_xDataset = request.linkIndex;
            dialog.m_linkMode = request.columnMode;
            dialog.m_reverse = request.reverse;
            if (!accepted)
                return;
            files = request.files;
            link = {request.linkIndex, static_cast<plotdata::ColumnMode>(request.columnMode), request.reverse != 0};
        }
        // Without linking, the link keeps its default values. Only a failed file answered with Yes
        // starts another round; an empty list, a complete import or a declined retry ends the
        // command.
        if (files.empty() || !ImportFreeCurveFiles(window, files, link))
            return;
    }
}
