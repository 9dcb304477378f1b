#pragma once
// The import of free curves from text files into a graph: the import file
// dialog, then every chosen file in turn into new free curves, until a file
// fails; the graph and the formulas that read its curves are refreshed once
// for all files.
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CFileDialogEx;
class CGraphView;
class GraphViewState;

// Shows the dialog; the chosen paths, or nothing when cancelled. Tests answer
// in the dialog's place.
using ImportDialogRunner = std::function<std::optional<std::vector<std::string>>(CFileDialogEx& dialog)>;

// Command 32799: the import file dialog, as often as the user asks to browse
// again after a failed file; the curves go into `state`, the view's.
void RunFreeCurveImport(CGraphView& view, GraphViewState& state, const ImportDialogRunner& runDialog);

// The dialog shown modally.
std::optional<std::vector<std::string>> ShowImportDialog(CFileDialogEx& dialog);
