#pragma once
// The texts of the curve clipboard, the export and the import of free curves,
// and the message each refusal of the plot data reader gives.
#include "graph/PlotDataReader.h"

#include <cstdint>
#include <string>

namespace curveString {
constexpr uint32_t TextFilesFilter = 2141; // "Text files (*.txt)|*.txt|All files (*.*)|*.*||"
constexpr uint32_t FileNotWritable = 2146; // "File \"%s\" could not be opened for writing."
constexpr uint32_t HeaderDelimiterMissing = 2151;
constexpr uint32_t ValueDelimiterMissing = 2152;
constexpr uint32_t FileNotReadable = 2157; // "File \"%s\" could not be opened for reading."
constexpr uint32_t ImportingStatus = 2158;
constexpr uint32_t ExportingStatus = 2166;
constexpr uint32_t PasteNoPlotData = 2304;
constexpr uint32_t ImportDialogTitle = 2311;
constexpr uint32_t ExportFilePrompt = 2315;
constexpr uint32_t FileOpenErrorCaption = 2500;
constexpr uint32_t BrowseAgain = 2842;
constexpr uint32_t FormulaLimit = 2875; // "Number of formulas in one graph can not exceed %d."
constexpr uint32_t NewCurveHidden = 2877;
constexpr uint32_t NewCurvesHidden = 2878;
constexpr uint32_t SomeNewCurvesHidden = 2879;
} // namespace curveString

// Registers the English texts with the module's string table; repeating it
// is harmless.
void RegisterCurveTransferStrings();

// Where the reader's text came from: the clipboard, or the file `path`.
struct PlotDataSource {
    bool file = false;
    std::string path;
    int32_t xDataset = -1;    // the linked X dataset's index
    int64_t xDatasetSize = 0; // and its number of values
    int64_t points = 0;       // the points read
};

// The message of a refused text, in the wording of the paste or the import.
std::string PlotDataErrorMessage(const plotdata::ReadResult& result, const PlotDataSource& source);

// The message about new curves created hidden, 0 when all were shown.
uint32_t HiddenCurvesMessage(int32_t created, int32_t shown);
