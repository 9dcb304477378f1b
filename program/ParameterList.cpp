/*
 * Edits a list of parameters on copies and writes it to the live stores only on apply. Rows,
 * new-row marks and, in a fitted list, fitting records are parallel vectors, so insertion and
 * removal change them together at the same index. The apply functions take the finished rows and
 * report whether the value array was replaced; TakeNewRowValues then settles the rows added since
 * the last apply. The remaining functions turn rows into display text and typed expressions into
 * text that fits a record.
 */
#include "program/ParameterList.h"

#include "platform/StringTable.h"
#include "platform/TextFormat.h"
#include "program/ArrayStrings.h"

#include <algorithm>

namespace program {

namespace {

constexpr const char* kFallbackValueFormat = "%-.14g";
constexpr const char* kBlanks = " \t\r\n";

} // namespace

// m_newRows takes its size from m_rows, because the parameter has been moved from by then; this
// relies on m_rows being declared first. With 3 rows and 1 fitting record, the resize adds two
// copies of the template, while surplus records are dropped.
ParameterList::ParameterList(std::vector<formula::PARMDATA> rows, bool local, bool fitted,
                             std::vector<PARMFITDATA> fitRecords, PARMFITDATA fitTemplate)
    : m_rows(std::move(rows))
    , m_fitRecords(std::move(fitRecords))
    , m_newRows(m_rows.size(), 0)
    , m_fitTemplate(fitTemplate)
    , m_local(local)
    , m_fitted(fitted)
{
    // The fitting records run parallel to the rows, whatever was kept.
    if (m_fitted)
        m_fitRecords.resize(m_rows.size(), m_fitTemplate);
    else
        m_fitRecords.clear();
}

std::vector<std::string> ParameterList::names(int except) const
{
    std::vector<std::string> result;
    for (int i = 0; i < count(); ++i)
        if (i != except)
            result.push_back(m_rows[static_cast<size_t>(i)].name);
    return result;
}

// The limit is tested here and not in Insert or Duplicate, so it has to be asked before either is
// called.
bool ParameterList::CanGrow() const
{
    return !m_local || count() < formula::kMaxLocalParameters;
}

void ParameterList::Insert(int position, formula::PARMDATA record)
{
    // A position outside the list moves to the nearest end: with 3 rows, -1 inserts at 0 and 9
    // appends at 3.
    const auto at = static_cast<size_t>(std::clamp(position, 0, count()));
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(record));
    m_newRows.insert(m_newRows.begin() + static_cast<std::ptrdiff_t>(at), 1);
    if (m_fitted)
        m_fitRecords.insert(m_fitRecords.begin() + static_cast<std::ptrdiff_t>(at), m_fitTemplate);
}

int ParameterList::Duplicate(int source, std::string name)
{
    // A copy, because Insert may reallocate m_rows and leave a reference to the source row
    // dangling. The fitting references below are taken after Insert for the same reason; the
    // source keeps its index since the new row goes behind it.
    formula::PARMDATA copy = row(source);
    copy.name = std::move(name);
    const int at = source + 1;
    Insert(at, std::move(copy));
    if (m_fitted) {
        const PARMFITDATA& original = m_fitRecords[static_cast<size_t>(source)];
        PARMFITDATA& made = m_fitRecords[static_cast<size_t>(at)];
        made.lowerBound = original.lowerBound;
        made.upperBound = original.upperBound;
        made.initialValue = original.initialValue;
    }
    return at;
}

void ParameterList::Replace(int index, formula::PARMDATA record, bool nameOrValueChanged)
{
    // at() throws on a bad index before the unchecked access to the fitting records is reached.
    m_rows.at(static_cast<size_t>(index)) = std::move(record);
    if (m_fitted && nameOrValueChanged)
        m_fitRecords[static_cast<size_t>(index)].standardError = -1.0;
}

bool ParameterList::Remove(int index)
{
    const auto at = static_cast<size_t>(index);
    // A negative index becomes a huge unsigned number, so this one comparison refuses it too.
    if (at >= m_rows.size())
        return false;
    bool varied = false;
    if (m_fitted) {
        // Read before the erase, which moves the next record into this index.
        varied = m_fitRecords[at].varied != 0;
        m_fitRecords.erase(m_fitRecords.begin() + static_cast<std::ptrdiff_t>(at));
    }
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(at));
    m_newRows.erase(m_newRows.begin() + static_cast<std::ptrdiff_t>(at));
    return varied;
}

void ParameterList::TakeNewRowValues()
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_newRows[i] && m_fitted)
            m_fitRecords[i].initialValue = m_rows[i].value;
        m_newRows[i] = 0;
    }
}

std::string FormatParameterValue(double value, std::string_view valueFormat)
{
    std::string text = platform::formatDouble(value, valueFormat);
    return text.empty() ? platform::formatDouble(value, kFallbackValueFormat) : text;
}

std::string ParameterRowText(int index, const formula::PARMDATA& record, std::string_view valueFormat)
{
    return platform::formatText("%d\t%s = ", {index + 1, record.name}) +
        FormatParameterValue(record.value, valueFormat);
}

bool IsBlankExpression(std::string_view expression)
{
    return expression.find_first_not_of(kBlanks) == std::string_view::npos;
}

ExpressionEntry ReadExpressionField(std::string_view typed, std::string_view cutBefore)
{
    // Without a line break, npos makes substr keep the whole text. A leading line break leaves an
    // empty line and so an empty entry without a warning.
    std::string_view line = typed.substr(0, typed.find_first_of("\r\n"));
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
    const bool cutNow = line.size() > formula::kMaxExpressionLength;
    // A text cut earlier fits the limit, so its length no longer shows the cut; the comparison
    // with cutBefore keeps its warning until the text is edited.
    if (!cutNow && (cutBefore.empty() || line != cutBefore))
        return {std::string(line), {}, false};
    RegisterArrayStrings();
    const std::string warning = platform::formatText(platform::loadString(array_ids::ExpressionTruncated),
                                                     {static_cast<int>(formula::kMaxExpressionLength)});
    if (!cutNow)
        return {std::string(line), warning, false};
    // With the limit of 100, a line of 120 characters becomes its first 97 and three dots, which
    // is 100 again.
    return {std::string(line.substr(0, formula::kMaxExpressionLength - 3)) + "...", warning, true};
}

bool ApplyGlobalParameters(GlobalParameters& store, const std::vector<formula::PARMDATA>& rows)
{
    store.parameters = rows;
    // Three rows over three values are written in place and give false; a fourth row brings a new
    // array and gives true.
    const bool replaced = rows.size() != store.values.size();
    if (replaced) {
        // A fresh array: compiled code must not keep an address into the old one.
        store.values = std::vector<double>(rows.size());
        store.values.shrink_to_fit();
    }
    for (size_t i = 0; i < rows.size(); ++i)
        store.values[i] = rows[i].value;
    store.count = static_cast<int32_t>(rows.size());
    return replaced;
}

bool ApplyLocalParameters(const ProgramCopies& program, const std::vector<formula::PARMDATA>& rows)
{
    const int count = std::min(static_cast<int>(rows.size()), formula::kMaxLocalParameters);
    for (formula::EQDATA* record : {&program.workingRecord, &program.storedRecord}) {
        for (int i = 0; i < count; ++i)
            record->locals[static_cast<size_t>(i)] = rows[static_cast<size_t>(i)];
        // Clears the slots behind the last row, so that a removed parameter does not linger in
        // either record.
        for (int i = count; i < formula::kMaxLocalParameters; ++i)
            record->locals[static_cast<size_t>(i)] = {};
    }
    // Compared before the next line overwrites the old count. The new value array is built from
    // the working record only after its locals and count are set.
    const bool replaced = count != program.workingRecord.localCount || count != program.storedCode.localValues.count();
    program.workingRecord.localCount = program.storedRecord.localCount = count;
    if (replaced)
        program.storedCode.localValues = formula::LocalValues::Of(program.workingRecord);
    program.workingCode.localValues = program.storedCode.localValues;
    for (int i = 0; i < count; ++i)
        program.storedCode.localValues[i] = rows[static_cast<size_t>(i)].value;
    return replaced;
}

} // namespace program
