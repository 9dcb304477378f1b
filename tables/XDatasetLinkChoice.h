#pragma once
// The X dataset link dialog without its widgets: the rows of its table of
// the graph's X datasets, the curves linked to the chosen one, the choice
// itself (a click on the chosen row takes it back), the column use with the
// reverse order of Y values, and the texts that say what will happen.
#include "graph/XDatasetLink.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CurveSet;

namespace linkdialog {

using Form = XDatasetLinkRequest::Form;

// Texts of the dialog.
namespace text {
constexpr uint32_t NumberPoints = 2371, NumberColumn = 2576, NameColumn = 2598, MinColumn = 2601, MaxColumn = 2602,
                   CountColumn = 2603, NumberCurves = 2636, LinkedHeading = 2847, DatasetsHeading = 2848,
                   DatasetsNoneChosen = 2849, LinkedToChosen = 2850, NewDatasets = 2851, ImportData = 2852,
                   ImportDataAsk = 2853, LinkedHeadingChosen = 2854, ImportNeedsX = 2861, PasteNeedsX = 2868,
                   NewDataset = 2870;
}
// The dialog's identifier: its captions and its controls' texts.
constexpr uint32_t kDialogId = 4322;
void RegisterLinkDialogStrings();
std::string Text(uint32_t id);
// The dialog's caption for the form.
std::string Caption(Form form);

// One row of the X dataset table: number, name, first and last value (in
// the project's first number format) and the number of values.
struct XDatasetRow {
    std::string number, name, first, last, count;
    bool operator==(const XDatasetRow&) const = default;
};
std::vector<XDatasetRow> XDatasetRows(const CurveSet& curves, std::string_view numberFormat);

// The curves linked to dataset `k` in its member order (free curves first):
// "FC%d : %s" and "F%d : %s"; the counts of each kind.
struct LinkedCurves {
    std::vector<std::string> entries;
    int32_t freeCurves = 0;
    int32_t formulas = 0;
};
LinkedCurves LinkedCurvesOf(const CurveSet& curves, int32_t k);

class XDatasetLinkChoice {
public:
    XDatasetLinkChoice(Form form, int32_t xDatasetCount, const XDatasetLinkRequest& request);

    Form form() const { return m_form; }
    // The chosen X dataset, -1 for none.
    int32_t chosen() const { return m_chosen; }
    // A click on table row `row` (1 for the first dataset; the header row
    // counts as the first): the chosen row is taken back, another is chosen.
    void ClickRow(int32_t row);
    // After more datasets were made: their count.
    void SetDatasetCount(int32_t count) { m_datasetCount = count; }

    // Column use (plotdata::ColumnMode) and the reverse order of Y values,
    // which column use 0 does not offer; the box keeps its tick meanwhile.
    int32_t columnMode() const { return m_columnMode; }
    void SetColumnMode(int32_t mode) { m_columnMode = mode; }
    bool reverseEnabled() const { return m_columnMode != 0; }
    bool reverseChecked() const { return m_columnMode != 0 && m_reverseChecked; }
    void SetReverse(bool reverse) { m_reverseChecked = reverse; }

    // The headings of the table and of the list, and the note of what the
    // data will be linked to.
    std::string DatasetsHeading() const;
    std::string LinkedHeading() const;
    std::string Note() const;

    // Forms 0 and 1: writes the choice into `request`; the refusal's text
    // when a new X dataset is to be made from data without an X column,
    // else empty.
    std::string Apply(XDatasetLinkRequest& request) const;

private:
    Form m_form;
    int32_t m_datasetCount;
    int32_t m_chosen = -1;
    int32_t m_columnMode = 0;
    bool m_reverseChecked = false;
};

} // namespace linkdialog
