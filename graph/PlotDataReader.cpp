/*
 * Parses delimited text into columns of doubles in one pass, stopping at the first error.
 * ReadPlotData resets the columns and hands them to a Reader, which passes over skipped lines,
 * blank lines and the header until the first counted line fixes the number of curves. Each later
 * line adds one point to every column. Fields are views into the caller's text, which must stay
 * alive during the read. X values come out in the order read; MakeAscending is a separate step for
 * the caller.
 */
#include "graph/PlotDataReader.h"

#include "frame/PasteMenuItems.h"
#include "platform/NoCase.h"
#include "platform/NumberText.h"
#include "platform/TextLines.h"

#include <algorithm>
#include <new>

namespace plotdata {

namespace {

// Also true for an empty line. A line that fails this test has at least one field, which makes
// m_fields.front() valid later on.
bool onlyDelimiters(std::string_view line, std::string_view delimiters)
{
    return line.find_first_not_of(delimiters) == std::string_view::npos;
}

bool equalsHeader(std::string_view field)
{
    return platform::EqualNoCase(field, frame::kPlotDataHeader);
}

// Reads one field as a decimal number: a comma right after the number is its
// decimal point, and a curve column also takes the run time's "#INF", "#IND"
// and "#QNAN" suffixes (an X value must order the points, which no
// not-a-number can). Returns false with the error kind when characters are
// left over.
bool readNumber(std::string_view field, bool curveColumn, double& value, ReadResult& result)
{
    const platform::DecimalOptions options{.commaAsPoint = true, .infNanSuffixes = curveColumn};
    const size_t used = platform::parseDecimal(field, value, options);
    if (used > 0 && used == field.size())
        return true;
    // For "12abc" parsing stops after 2 characters, so the quoted field shows what is wrong. When
    // 50 or more characters were readable, the cut quote would hold only the good part, hence the
    // separate error.
    result.error = used < kQuotedFieldLength ? ReadError::NotANumber : ReadError::NonNumeric;
    result.field = std::string(field.substr(0, kQuotedFieldLength));
    return false;
}

class Reader {
public:
    Reader(const ReadSettings& settings, PlotColumns& columns)
        : m_settings(settings)
        , m_columns(columns)
        , m_firstCurveColumn(settings.mode == ColumnMode::AllCurves ? 0 : 1)
    {
    }

    ReadResult read(std::string_view text)
    {
        platform::LineCutter lines(text);
        std::string_view line;
        int64_t skipped = 0;
        // Without a required header the search counts as finished from the start.
        bool headerSeen = !m_settings.requireHeader;
        bool counted = false;
        int64_t lineNumber = 0;
        while (lines.next(line)) {
            ++lineNumber;
            // Comes before the skipping, so an overlong line refuses the text even among the lines
            // to be skipped.
            if (line.size() > kMaxLineLength)
                return {ReadError::LineTooLong, {}};
            // Skipped lines, empty ones included, use up the count and still advance lineNumber,
            // so a reported line number matches the whole text.
            if (skipped < m_settings.skipLines) {
                ++skipped;
                continue;
            }
            // A zero byte would end the line's text for whatever reads it
            // after us: named as what it is, not as a number cut short.
            if (line.find('\0') != std::string_view::npos)
                return {ReadError::NulCharacter, {}, lineNumber};
            if (line.empty())
                continue;
            if (!headerSeen) {
                if (!frame::StartsWithPlotDataHeader(line))
                    return {ReadError::NotPlotData, {}};
                headerSeen = true;
                continue;
            }
            // Stays true until a line is counted, so blank lines ahead of the names are judged by
            // the name delimiters.
            const bool namesLine = !counted && m_settings.namesLine;
            const std::string_view delimiters = namesLine ? m_settings.nameDelimiters : m_settings.valueDelimiters;
            if (onlyDelimiters(line, delimiters))
                continue;
            platform::CutFields(line, delimiters, m_fields);
            // Looks at the first field as well as the start of the line, and only until the first
            // counted line; after that a header is read as values and fails as a number.
            if (!counted && !m_settings.requireHeader &&
                (frame::StartsWithPlotDataHeader(line) || equalsHeader(m_fields.front())))
                continue;
            const bool firstLine = !counted;
            counted = true;
            if (firstLine)
                takeColumns(namesLine);
            // The first line alone decides this: in modes 0 and 1 a single field leaves no curve.
            if (curveCount() == 0)
                return {ReadError::NoData, {}};
            if (namesLine)
                continue;
            ReadResult result;
            if (!readValueLine(result))
                return result;
        }
        // Reached with a required header still unseen only when every line was skipped or empty.
        if (curveCount() == 0 || m_columns.points == 0)
            return {m_settings.requireHeader && !headerSeen ? ReadError::NotPlotData : ReadError::NoData, {}};
        // The default size of -1 can never exceed the point count, so it switches this check off,
        // as the test in countPoint does for the upper limit.
        if (m_settings.mode != ColumnMode::XAndCurves && m_columns.points < m_settings.xDatasetSize)
            return {ReadError::TooFewPoints, {}};
        return {};
    }

private:
    size_t curveCount() const { return m_columns.curves.size(); }

    // The curves of the first counted line: named by its fields, or unnamed
    // when it already holds values.
    void takeColumns(bool namesLine)
    {
        // Also the number of columns before the curves. In mode 0 the names "t", "a", "b" give the
        // X title "t" and two curves; in mode 1 the title of the ignored column lands in xTitle
        // too.
        const size_t first = static_cast<size_t>(m_firstCurveColumn);
        const size_t curves = m_fields.size() > first ? m_fields.size() - first : 0;
        if (namesLine) {
            if (first == 1)
                m_columns.xTitle = std::string(m_fields.front());
            for (size_t c = first; c < m_fields.size(); ++c)
                m_columns.names.emplace_back(m_fields[c]);
        }
        m_columns.curves.resize(curves);
    }

    bool readValueLine(ReadResult& result)
    {
        // Fields beyond the needed ones are ignored. Missing ones are reported only after the
        // present ones were read, so a bad number in a short line is reported first.
        const size_t needed = curveCount() + static_cast<size_t>(m_firstCurveColumn);
        const size_t used = std::min(needed, m_fields.size());
        for (size_t column = 0; column < used; ++column) {
            // Counted once per line, before any value is stored, so a surplus point adds nothing
            // to the curves.
            if (column == 0 && !countPoint(result))
                return false;
            if (column == 0 && m_settings.mode == ColumnMode::SkipFirst)
                continue;
            double value = 0;
            const bool xColumn = column == 0 && m_settings.mode == ColumnMode::XAndCurves;
            if (!readNumber(m_fields[column], !xColumn, value, result))
                return false;
            if (xColumn) {
                if (!keepsOrder(value)) {
                    result.error = ReadError::Unsorted;
                    return false;
                }
                m_columns.x.push_back(value);
            } else {
                m_columns.curves[column - static_cast<size_t>(m_firstCurveColumn)].push_back(value);
            }
        }
        if (used < needed) {
            result.error = ReadError::ShortLine;
            return false;
        }
        return true;
    }

    bool countPoint(ReadResult& result)
    {
        ++m_columns.points;
        if (m_settings.mode != ColumnMode::XAndCurves && m_settings.xDatasetSize >= 0 &&
            m_columns.points > m_settings.xDatasetSize) {
            result.error = ReadError::TooManyPoints;
            return false;
        }
        return true;
    }

    bool keepsOrder(double x)
    {
        if (m_columns.x.empty())
            return true;
        const double previous = m_columns.x.back();
        // The first X that differs from its predecessor fixes the direction; equal neighbours are
        // allowed throughout. For 1, 1, 2, 1.5 the direction stays 0, turns to 1 at the 2, and 1.5
        // is refused.
        if (m_columns.direction == 0 && x != previous)
            m_columns.direction = x > previous ? 1 : -1;
        return !(m_columns.direction > 0 && x < previous) && !(m_columns.direction < 0 && x > previous);
    }

    const ReadSettings& m_settings;
    PlotColumns& m_columns;
    const int m_firstCurveColumn;
    std::vector<std::string_view> m_fields;
};

} // namespace

ReadResult ReadPlotData(std::string_view text, const ReadSettings& settings, PlotColumns& columns)
{
    columns = PlotColumns{};
    // In mode 0 a direction given in the settings is not used; it is found from the X values.
    columns.direction = settings.mode == ColumnMode::XAndCurves ? 0 : settings.direction;
    try {
        Reader reader(settings, columns);
        return reader.read(text);
    } catch (const std::bad_alloc&) {
        // Releases what was read so far, so the caller is left with empty columns.
        columns = PlotColumns{};
        return {ReadError::OutOfMemory, {}};
    }
}

void MakeAscending(PlotColumns& columns)
{
    // The direction stays -1 afterwards, so a second call would turn the columns back. In modes 1
    // and 2 x is empty and only the curves are reversed.
    if (columns.direction >= 0)
        return;
    std::reverse(columns.x.begin(), columns.x.end());
    for (std::vector<double>& curve : columns.curves)
        std::reverse(curve.begin(), curve.end());
}

} // namespace plotdata
