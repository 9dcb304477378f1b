/*
 * Holds the state and texts of choosing an X dataset to link curves to. The choice starts from a
 * request, changes with row clicks and setters, and goes back into the request through Apply.
 * Dataset indexes are zero-based with -1 for none, while the texts count from one. The headings
 * and the note are built from the current choice on each call, so they must be fetched again after
 * a click.
 */
#include "tables/XDatasetLinkChoice.h"

#include "graph/CurveSet.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <array>

namespace linkdialog {

void RegisterLinkDialogStrings()
{
    // The array size must match the list: a shorter list would leave empty entries at the end, a
    // longer one does not compile.
    static constexpr std::array<platform::StringEntry, 18> entries = {{
        {text::NumberPoints, "Number of points"},
        {text::NumberColumn, "No."},
        {text::NameColumn, "X dataset name"},
        {text::MinColumn, "Min      "},
        {text::MaxColumn, "Max      "},
        {text::CountColumn, "N      "},
        {text::NumberCurves, "Number of new free curves"},
        {text::LinkedHeading, "Curves linked to the selected X dataset:"},
        {text::DatasetsHeading, "X datasets of the current graph:"},
        {text::DatasetsNoneChosen, "X datasets of the current graph (no X dataset selected):"},
        {text::LinkedToChosen, "(data will be linked to X dataset No. %d)"},
        {text::NewDatasets, "(new X datasets will be created)"},
        {text::ImportData, "Import data"},
        {text::ImportDataAsk, "Import data..."},
        {text::LinkedHeadingChosen, "Curves linked to the selected X dataset (No. %d):"},
        {text::ImportNeedsX,
         "A new X dataset can only be created when the imported data has the column with X "
         "values, which must not be skipped during import."},
        {text::PasteNeedsX,
         "A new X dataset can only be created when the pasted data has the column with X values, "
         "which must not be skipped during pasting."},
        {text::NewDataset, "(a new X dataset will be created)"},
    }};
    platform::addBuiltInStrings(entries);
    // The captions, by form (the dialog's caption identifiers 1500 on).
    static constexpr std::array<platform::StringEntry, 4> captions = {{
        {platform::DialogTextId(kDialogId, 1500 + static_cast<uint32_t>(Form::Import)),
         "Data import: Select an X dataset for linking"},
        {platform::DialogTextId(kDialogId, 1500 + static_cast<uint32_t>(Form::Paste)),
         "Paste free curves: Select an X dataset for linking"},
        {platform::DialogTextId(kDialogId, 1500 + static_cast<uint32_t>(Form::CreateAndLink)),
         "Create free curves: Select an X dataset for linking"},
        {platform::DialogTextId(kDialogId, 1500 + static_cast<uint32_t>(Form::Create)), "Create linked free curves"},
    }};
    platform::addBuiltInStrings(captions);
}

// Registers the built-in texts before the lookup, so callers need no set-up call of their own.
std::string Text(uint32_t id)
{
    RegisterLinkDialogStrings();
    return platform::loadString(id);
}

// The identifier must be formed as in the registration, 1500 plus the form's value, or the caption
// is not found.
std::string Caption(Form form)
{
    return Text(platform::DialogTextId(kDialogId, 1500 + static_cast<uint32_t>(form)));
}

std::vector<XDatasetRow> XDatasetRows(const CurveSet& curves, std::string_view numberFormat)
{
    // A format that is not a floating conversion gives way to one with up to 14 significant
    // digits.
    const std::string_view format = platform::isFloatingConversion(numberFormat) ? numberFormat : "%-.14g";
    std::vector<XDatasetRow> rows;
    for (int32_t k = 0; k < curves.xDatasetCount(); ++k) {
        const XDataset& set = curves.xDataset(k);
        XDatasetRow row;
        row.number = std::to_string(k + 1);
        row.name = set.name;
        row.count = std::to_string(set.values.size());
        // An empty dataset keeps blank first and last texts and a count of 0. The ends are taken
        // as they stand, with no search for the extremes.
        if (!set.values.empty()) {
            row.first = platform::formatDouble(set.values.front(), format);
            row.last = platform::formatDouble(set.values.back(), format);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// An invalid `k`, such as -1 for no choice, gives an empty result.
LinkedCurves LinkedCurvesOf(const CurveSet& curves, int32_t k)
{
    LinkedCurves linked;
    if (k < 0 || k >= curves.xDatasetCount())
        return linked;
    for (int32_t member : curves.xDataset(k).members) {
        // Free curves are stored as the complement of their index: member -3 is free curve 2,
        // shown as FC3. Formulas use the plain index, so member 2 is shown as F3. A member outside
        // its range is neither listed nor counted.
        if (member < 0 && ~member < curves.freeCurveCount()) {
            linked.entries.push_back(platform::formatText("FC%d : %s", {~member + 1, curves.freeCurve(~member).name}));
            ++linked.freeCurves;
        } else if (member >= 0 && member < curves.formulaCount()) {
            linked.entries.push_back(
                platform::formatText("F%d : %s", {member + 1, curves.formula(member).eqData.name}));
            ++linked.formulas;
        }
    }
    return linked;
}

XDatasetLinkChoice::XDatasetLinkChoice(Form form, int32_t xDatasetCount, const XDatasetLinkRequest& request)
    : m_form(form)
    , m_datasetCount(xDatasetCount)
{
    // The Create form starts with nothing chosen, and so does a link index outside the datasets.
    if (form != Form::Create && request.linkIndex >= 0 && request.linkIndex < xDatasetCount)
        m_chosen = request.linkIndex;
    if (form == Form::Import || form == Form::Paste) {
        // The other forms keep column use 0, which also makes the reverse order read as off. An
        // unknown column use falls back to 0.
        m_columnMode = request.columnMode >= 0 && request.columnMode <= 2 ? request.columnMode : 0;
        m_reverseChecked = request.reverse != 0;
    }
}

void XDatasetLinkChoice::ClickRow(int32_t row)
{
    // Rows 0 and 1 both give index 0. With no datasets that index fails the check below, so the
    // click does nothing.
    const int32_t k = std::max(row, 1) - 1;
    if (k >= m_datasetCount)
        return;
    m_chosen = k == m_chosen ? -1 : k;
}

std::string XDatasetLinkChoice::DatasetsHeading() const
{
    return Text(m_chosen >= 0 ? text::DatasetsHeading : text::DatasetsNoneChosen);
}

std::string XDatasetLinkChoice::LinkedHeading() const
{
    if (m_chosen < 0)
        return Text(text::LinkedHeading);
    return platform::formatText(Text(text::LinkedHeadingChosen), {m_chosen + 1});
}

// Without a choice, the import form announces several new datasets and the other forms one.
std::string XDatasetLinkChoice::Note() const
{
    if (m_chosen >= 0)
        return platform::formatText(Text(text::LinkedToChosen), {m_chosen + 1});
    return Text(m_form == Form::Import ? text::NewDatasets : text::NewDataset);
}

// The request is written even when a refusal is returned, so the caller must check the text before
// using it. The reverse order is written as 0 under column use 0, even if the box is still ticked.
std::string XDatasetLinkChoice::Apply(XDatasetLinkRequest& request) const
{
    request.linkIndex = m_chosen;
    request.columnMode = m_columnMode;
    request.reverse = reverseChecked() ? 1 : 0;
    // With no dataset chosen, only column use 0 supplies the X values a new one needs.
    if (m_chosen < 0 && m_columnMode != 0)
        return Text(m_form == Form::Import ? text::ImportNeedsX : text::PasteNeedsX);
    return {};
}

} // namespace linkdialog
