#pragma once
// The curve commands of one graph window: copy, cut and delete of the
// current curve, its export to a text file, and the paste of plot data text
// (as free curves on a new X dataset) and of a copied formula. The keys
// Ctrl+C, Ctrl+X, Ctrl+V and Delete of the graph reach them first.
#include "graph/ui/CurveTransferWindow.h"
#include "graph/ui/GraphFreeCurveImport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GraphCurveClipboard {
public:
    // Registers the commands on the window's view.
    explicit GraphCurveClipboard(std::unique_ptr<CurveTransferWindow> window);
    ~GraphCurveClipboard();

    // Asks for the file the export writes: title, proposed name, filter
    // ("Text files (*.txt)|*.txt|...||"); nothing when cancelled. Tests
    // answer in the dialog's place.
    using SaveFileChooser = std::function<std::optional<std::string>(const std::string& title, const std::string& name,
                                                                     const std::string& filter)>;
    void setSaveFileChooser(SaveFileChooser chooser) { m_chooseSaveFile = std::move(chooser); }

    // Command 32797: the current curve as plot data text with its format.
    void OnCopyCurve();
    // Command 32800: the current curve into a text file.
    void OnExportCurve();
    // Command 1055, and 32835 and 32848 after the copy.
    void OnDeleteCurve();
    void OnCutCurve();
    // Command 32847: the current formula with its format; 32848 then deletes it.
    void OnCopyFormula();
    void OnCutFormula();
    // Ctrl+V (fromPasteCommand 0) and the free-curve paste commands (1):
    // plot data become free curves, else Ctrl+V pastes a formula, or a
    // group, label or line at the mouse cursor. `linked`: command 32858, the
    // X dataset chosen in the link dialog first.
    void PasteFromClipboard(bool fromPasteCommand, bool linked);
    // Command 32849.
    void OnPasteFormula();

    // Commands 32799 and 32856: free curves from text files through the
    // import dialog, the second through the link dialog as well.
    void OnImportFreeCurves(bool linked);
    // Commands 32851 and 32859: free curves made in the link dialog on a new
    // X dataset, or on one chosen there.
    void OnCreateFreeCurves(bool linked);
    void setImportDialogRunner(ImportDialogRunner runner) { m_runImportDialog = std::move(runner); }
    // Free curves from the text files `paths`, joined to `link`, until a
    // file fails; true when the user then asks to choose other files.
    bool ImportFreeCurveFiles(const std::vector<std::string>& paths, const FreeCurveLink& link);

    // Every curve name of the project: model functions and the curves of
    // every graph.
    std::vector<std::string> CurveNamesInUse() const { return m_window->CurveNamesInUse(); }

private:
    void PastePlotData(const std::string& text, const std::optional<std::vector<uint8_t>>& format, bool linked);
    // The link index the link dialog starts from: 0 with one X dataset, else -1.
    int32_t OnlyXDataset() const;
    // Shows `text` in the program's message box owned by the graph.
    int Message(const std::string& text, unsigned type) const;

    std::unique_ptr<CurveTransferWindow> m_window;
    SaveFileChooser m_chooseSaveFile;
    ImportDialogRunner m_runImportDialog;
};
