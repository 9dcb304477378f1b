#pragma once
// What a graph asks of the X dataset link dialog, which lies above the graph
// (tables/ui) and which app/ wires into every graph window.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CFileDialogEx;
class CGraphView;

struct XDatasetLinkRequest {
    enum class Form {
        Import = 0,        // the X dataset, column use and Y order of data files
        Paste = 1,         // the same for pasted plot data, and the hide threshold
        CreateAndLink = 2, // free curves made on a chosen or a new X dataset
        Create = 3,        // free curves made on a new X dataset
    };
    Form form = Form::Paste;
    int32_t linkIndex = -1;  // the chosen X dataset, -1 none; in and out
    int32_t columnMode = 0;  // forms 0 and 1: plotdata::ColumnMode
    int32_t reverse = 0;     // forms 0 and 1: the Y values in reverse order
    // Form 0: the import's file dialog and the files chosen, which the link
    // dialog may choose anew or import itself (then the list is emptied).
    CFileDialogEx* fileDialog = nullptr;
    std::vector<std::string> files;
};

// Runs the dialog over `view`; true when it ended with OK.
using XDatasetLinkDialog = std::function<bool(CGraphView& view, XDatasetLinkRequest& request)>;
