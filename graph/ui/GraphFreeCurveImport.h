#pragma once
// The import of free curves from text files into a graph: the import file
// dialog, the X dataset link dialog when the curves are to be linked, then
// every chosen file in turn into new free curves, until a file fails; the
// graph and the formulas that read its curves are refreshed once for all
// files.
#include "graph/FreeCurveCreation.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CFileDialogEx;
class CurveTransferWindow;

// Shows the dialog; the chosen paths, or nothing when cancelled. Tests answer
// in the dialog's place.
using ImportDialogRunner = std::function<std::optional<std::vector<std::string>>(CFileDialogEx& dialog)>;

// Commands 32799 and 32856: the import file dialog, as often as the user
// asks to browse again after a failed file; `linked`: the link dialog opens
// before the files are read.
void RunFreeCurveImport(CurveTransferWindow& window, const ImportDialogRunner& runDialog, bool linked);

// Imports `paths` joined to `link` until one fails; true when the user then
// asks to browse again.
bool ImportFreeCurveFiles(CurveTransferWindow& window, const std::vector<std::string>& paths,
                          const FreeCurveLink& link);

// The notice that some of `created` new curves are hidden (only `shown` are
// plotted); none while the graph's data table, the active window, shows all
// data and with it the hidden ones.
void ShowHiddenCurvesMessage(CurveTransferWindow& window, int32_t created, int32_t shown);

// The dialog shown modally.
std::optional<std::vector<std::string>> ShowImportDialog(CFileDialogEx& dialog);
