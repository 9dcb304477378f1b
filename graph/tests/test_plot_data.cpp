/*
 * Checks the text form of plotted curves in both directions and the wording of the messages about
 * it. ReadPlotData fills a PlotColumns from a text under ReadSettings and returns an error with
 * the offending field or line. It leaves the rows in the order of the text and only records their
 * direction, and MakeAscending reverses them afterwards where needed. PlotDataText and
 * CurveFileText write the text, and the first is read back to prove that the two sides agree.
 */
#include "graph/CurveTransferMessages.h"
#include "graph/PlotDataReader.h"
#include "graph/PlotDataWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace plotdata;

namespace {

// The defaults describe a paste that brings its own X column: direction 0 lets the reader find the
// direction from the X values, and size -1 sets no number of rows to match. The modes without an X
// column are given the direction and size of an existing X dataset instead.
ReadSettings pasteSettings(ColumnMode mode = ColumnMode::XAndCurves, int32_t direction = 0, int64_t size = -1)
{
    ReadSettings settings;
    settings.mode = mode;
    settings.direction = direction;
    settings.xDatasetSize = size;
    return settings;
}

// An import does without the header line, and the names line is optional. The mode stays at its
// default, which takes the first column as X.
ReadSettings importSettings(bool namesLine, int64_t skipLines = 0)
{
    ReadSettings settings;
    settings.requireHeader = false;
    settings.namesLine = namesLine;
    settings.skipLines = skipLines;
    return settings;
}

} // namespace

TEST(PlotDataReader, ErrorsOfTheText)
{
    // The line is two characters over the limit. The field has 61 characters, too many to quote
    // whole, so it gets the error NonNumeric and only its first 50 characters, while the short
    // "1.5x" is NotANumber and quoted in full.
    const std::string longLine = "1 " + std::string(kMaxLineLength, '2');
    const std::string longField = std::string(60, '1') + "x";
    struct Case {
        std::string text;
        ReadSettings settings;
        ReadError error;
        std::string field;
    } cases[] = {
        {"1 2\r\n3 4\r\n", pasteSettings(), ReadError::NotPlotData, ""},
        {"Curvidor plot data\r\nt\ty\r\n", pasteSettings(), ReadError::NoData, ""},
        {"Curvidor plot data\r\nt\r\n1\r\n", pasteSettings(), ReadError::NoData, ""},
        {"Curvidor plot data\r\nt\ty\r\n" + longLine + "\r\n", pasteSettings(), ReadError::LineTooLong, ""},
        {"Curvidor plot data\r\nt\ty\r\n1 1.5x\r\n", pasteSettings(), ReadError::NotANumber, "1.5x"},
        {"Curvidor plot data\r\nt\ty\r\n1 " + longField + "\r\n", pasteSettings(), ReadError::NonNumeric,
         std::string(50, '1')},
        {"Curvidor plot data\r\nt\ty\r\n1.#INF 2\r\n", pasteSettings(), ReadError::NotANumber, "1.#INF"},
        {"Curvidor plot data\r\nt\ty\r\nnan 2\r\n", pasteSettings(), ReadError::NotANumber, "nan"},
        {"Curvidor plot data\r\nt\ty\r\n1 2\r\n0 1\r\n2 3\r\n", pasteSettings(), ReadError::Unsorted, ""},
        {"Curvidor plot data\r\nt\ta\tb\r\n1 2 3\r\n2 3\r\n", pasteSettings(), ReadError::ShortLine, ""},
        {"Curvidor plot data\r\ni\ty\r\n0 1\r\n1 2\r\n2 3\r\n", pasteSettings(ColumnMode::SkipFirst, 1, 2),
         ReadError::TooManyPoints, ""},
        {"Curvidor plot data\r\ny\r\n1\r\n", pasteSettings(ColumnMode::AllCurves, 1, 2), ReadError::TooFewPoints, ""},
    };
    // The column mode decides how many columns are enough: the single column "t" is NoData when it
    // has to be X, but the single column "y" is a curve in AllCurves and fails only because one
    // row is fewer than the two points of the dataset.
    for (const Case& c : cases) {
        PlotColumns columns;
        const ReadResult result = ReadPlotData(c.text, c.settings, columns);
        EXPECT_EQ(result.error, c.error) << c.text.substr(0, 80);
        EXPECT_EQ(result.field, c.field) << c.text.substr(0, 80);
    }
    // A zero byte is named with its line, not quoted as a number cut short.
    std::string text = "Curvidor plot data\r\nt\ty\r\n1 2\r\n3 2";
    // The zero byte is appended as a character, because a string literal holding it would end
    // there when converted.
    text += '\0';
    text += "5\r\n";
    PlotColumns columns;
    const ReadResult nul = ReadPlotData(text, pasteSettings(), columns);
    EXPECT_EQ(nul.error, ReadError::NulCharacter);
    // Lines count from 1 and include the header and the names: 1 header, 2 names, 3 the good row,
    // 4 the row with the zero byte.
    EXPECT_EQ(nul.line, 4);
}

TEST(PlotDataReader, ColumnModesReverseAndSurplusFields)
{
    // Blank lines before the header and between the rows are passed over, and the header matches
    // in any letter case and with words after it. Titles are split at tabs only, so "first curve"
    // stays one name, while values may be split by spaces too. The word "ignored" lies beyond the
    // three titled columns and is dropped without being read as a number.
    const std::string text = "\r\n\r\nCURVIDOR PLOT DATA copied\r\nt\tfirst curve\tsecond\r\n"
                             "  \t \r\n1 10 100 ignored\r\n2\t20\t200\r\n";
    PlotColumns columns;
    ASSERT_EQ(ReadPlotData(text, pasteSettings(), columns).error, ReadError::None);
    EXPECT_EQ(columns.xTitle, "t");
    EXPECT_EQ(columns.names, (std::vector<std::string>{"first curve", "second"}));
    EXPECT_EQ(columns.x, (std::vector<double>{1, 2}));
    EXPECT_EQ(columns.curves, (std::vector<std::vector<double>>{{10, 20}, {100, 200}}));
    EXPECT_EQ(columns.points, 2);
    EXPECT_EQ(columns.direction, 1);

    // The same columns object is filled again, so the X values of the first read have to be gone.
    // Direction -1 does not reorder anything during the read; the curves turn round only in
    // MakeAscending.
    ASSERT_EQ(ReadPlotData(text, pasteSettings(ColumnMode::SkipFirst, -1, 2), columns).error, ReadError::None);
    EXPECT_TRUE(columns.x.empty());
    EXPECT_EQ(columns.curves, (std::vector<std::vector<double>>{{10, 20}, {100, 200}}));
    MakeAscending(columns);
    EXPECT_EQ(columns.curves, (std::vector<std::vector<double>>{{20, 10}, {200, 100}}));

    // No column serves as X here, so "t" becomes the first curve, in its name as well as its
    // values.
    ASSERT_EQ(ReadPlotData(text, pasteSettings(ColumnMode::AllCurves, 1, 2), columns).error, ReadError::None);
    EXPECT_EQ(columns.names, (std::vector<std::string>{"t", "first curve", "second"}));
    EXPECT_EQ(columns.curves, (std::vector<std::vector<double>>{{1, 2}, {10, 20}, {100, 200}}));
}

TEST(PlotDataReader, DescendingAndEqualXValuesAreStoredAscending)
{
    PlotColumns columns;
    // Equal neighbours do not break the order. The rows are reversed as a whole, not sorted, so
    // rows of equal X swap too: 20, 21 at x = 2 becomes 21, 20.
    ASSERT_EQ(ReadPlotData("Curvidor plot data\nx\ty\n3 30\n3 31\n2 20\n2 21\n1 10\n", pasteSettings(), columns).error,
              ReadError::None);
    EXPECT_EQ(columns.direction, -1);
    MakeAscending(columns);
    EXPECT_EQ(columns.x, (std::vector<double>{1, 2, 2, 3, 3}));
    EXPECT_EQ(columns.curves[0], (std::vector<double>{10, 21, 20, 31, 30}));
}

TEST(PlotDataReader, NumbersWithCommasAndSpecialTexts)
{
    const std::string text = "Curvidor plot data\r\nx\ty\r\n1,5 1,5e3\r\n2 1.#INF\r\n3 -1.#INF\r\n4 -1.#IND\r\n"
                             "5 1.#QNAN\r\n6 1.#INF00\r\n";
    PlotColumns columns;
    ASSERT_EQ(ReadPlotData(text, pasteSettings(), columns).error, ReadError::None);
    EXPECT_EQ(columns.x.front(), 1.5);
    const std::vector<double>& y = columns.curves[0];
    EXPECT_EQ(y[0], 1500);
    EXPECT_EQ(y[1], std::numeric_limits<double>::infinity());
    EXPECT_EQ(y[2], -std::numeric_limits<double>::infinity());
    // NaN compares unequal to everything, itself included, so these two values need isnan instead
    // of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(y[3]) && std::isnan(y[4]));
    EXPECT_EQ(y[5], std::numeric_limits<double>::infinity());
}

// Which field texts are numbers, in the X column and in a curve column:
// decimal numbers, a comma where the number stops as its decimal point, and
// in a curve column the forms the program writes for values that are not
// finite. Hexadecimal numbers and the words of the C library are no numbers.
TEST(PlotDataReader, WhichFieldsAreNumbers)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const std::optional<double> refused;
    // An overflowing number such as 1e400 reads as infinity in both columns, whereas infinity
    // written as 1.#INF is accepted in a curve column only. A comma can stand for the decimal
    // point once: -1,5e2 is -150, and 1,5,3 is refused.
    const struct {
        const char* field;
        std::optional<double> x, y;
    } cases[] = {
        {"2.5", 2.5, 2.5},
        {"-1,5e2", -150, -150},
        {"+.5", 0.5, 0.5},
        {"7.", 7, 7},
        {"1e400", inf, inf},
        {"1.#INF", refused, inf},
        {"-1.#INF", refused, -inf},
        {"-1.#IND", refused, nan},
        {"1.#QNAN", refused, nan},
        {"1.#INF00000000000e+000", refused, inf},
        {"1.#INFx", refused, refused},
        {"0x10", refused, refused},
        {"0x1p3", refused, refused},
        {"inf", refused, refused},
        {"-infinity", refused, refused},
        {"nan", refused, refused},
        {"nan(1)", refused, refused},
        {"1.5d3", refused, refused},
        {"1,5,3", refused, refused},
        {".", refused, refused},
    };
    // One row is read per call and its other column holds a plain 1, so an error can come only
    // from the field under test.
    const auto read = [](const std::string& text, bool xColumn) -> std::optional<double> {
        PlotColumns columns;
        if (ReadPlotData(text, pasteSettings(), columns).error != ReadError::None)
            return std::nullopt;
        return xColumn ? columns.x.front() : columns.curves.front().front();
    };
    const auto same = [](std::optional<double> a, std::optional<double> b) {
        // Presence is compared first, so when a holds a value b does too and both may be
        // dereferenced. Two NaNs count as the same.
        return a.has_value() == b.has_value() && (!a || *a == *b || (std::isnan(*a) && std::isnan(*b)));
    };
    for (const auto& c : cases) {
        const std::string head = "Curvidor plot data\r\nx\ty\r\n";
        EXPECT_TRUE(same(read(head + c.field + "\t1\r\n", true), c.x)) << c.field << " as X";
        EXPECT_TRUE(same(read(head + "1\t" + c.field + "\r\n", false), c.y)) << c.field << " in a curve";
    }
}

TEST(PlotDataReader, EveryLineEndAndALineOfTheLongestLength)
{
    // The 3, the spaces and the 2 add up to exactly kMaxLineLength, the longest line accepted. It
    // is also the last line and has no line end, which must not lose the row.
    const std::string wide = "3" + std::string(kMaxLineLength - 2, ' ') + "2";
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        const std::string text = "Curvidor plot data" + end + "x\ty" + end + "1 10" + end + "2 20" + end + wide;
        PlotColumns columns;
        ASSERT_EQ(ReadPlotData(text, pasteSettings(), columns).error, ReadError::None) << int(end[0]);
        EXPECT_EQ(columns.x, (std::vector<double>{1, 2, 3})) << int(end[0]);
        EXPECT_EQ(columns.curves[0], (std::vector<double>{10, 20, 2})) << int(end[0]);
    }
}

TEST(PlotDataReader, ImportSkipsLinesAndAHeaderAndMayHaveNoNames)
{
    // Two lines are skipped by count, then the blank line and the header are passed over, and "t",
    // "U" is taken as the names line.
    const std::string text = "skipped 1\nskipped 2\n\nCurvidor plot data\nt\tU\n0 1\n1 2\n";
    PlotColumns columns;
    ASSERT_EQ(ReadPlotData(text, importSettings(true, 2), columns).error, ReadError::None);
    EXPECT_EQ(columns.xTitle, "t");
    EXPECT_EQ(columns.names, std::vector<std::string>{"U"});
    EXPECT_EQ(columns.points, 2);

    // Without a names line the first row is already data and sets the number of columns: three
    // fields give X and two curves. The names of the read before must not survive.
    ASSERT_EQ(ReadPlotData("0 1 2\n1 2 3\n", importSettings(false), columns).error, ReadError::None);
    EXPECT_TRUE(columns.names.empty());
    EXPECT_EQ(columns.curves.size(), 2u);
    EXPECT_EQ(columns.points, 2);
}

TEST(PlotDataWriter, TextAndFileAreExactAndReadBack)
{
    const double x[] = {-1e-300, 0.5, 1e300};
    const double y[] = {-1, 2.5, 1e300};
    const CurvePoints curve{"t", "U/V", x, y, 3, false, true};
    // X has 14 decimals and curve values have 6, with exponents of three digits. The curve file
    // has the same lines without the header.
    const std::string points = "-1.00000000000000e-300\t-1.000000e+000\r\n"
                               "5.00000000000000e-001\t2.500000e+000\r\n"
                               "1.00000000000000e+300\t1.000000e+300\r\n";
    EXPECT_EQ(PlotDataText(curve), "Curvidor plot data\r\nt\tU/V\r\n" + points);
    EXPECT_EQ(CurveFileText(curve), "t\tU/V\r\n" + points);

    PlotColumns columns;
    ASSERT_EQ(ReadPlotData(PlotDataText(curve), pasteSettings(), columns).error, ReadError::None);
    EXPECT_EQ(columns.x, (std::vector<double>{-1e-300, 0.5, 1e300}));
    EXPECT_EQ(columns.curves[0], (std::vector<double>{-1, 2.5, 1e300}));
    EXPECT_EQ(columns.names, std::vector<std::string>{"U/V"});

    // A tab inside a title would be read as a column boundary, so the two tabs come out as one
    // space. With zero points the header and the titles are still written.
    const CurvePoints tabTitles{"\t\t", "y", x, y, 0, false, false};
    EXPECT_EQ(PlotDataText(tabTitles), "Curvidor plot data\r\n \ty\r\n");
}

TEST(PlotDataWriter, ProposedFileNameAndTitleAtTime)
{
    // Nine characters are replaced by an underscore each, the space stays, and the extension is
    // added.
    EXPECT_EQ(ProposedCurveFileName("a\\b/c:d?e<f>g*h|i\"j k"), "a_b_c_d_e_f_g_h_i_j k.txt");
    EXPECT_EQ(TitleAtTime("n(x)", 1.5e-6), "n(x) (t = 1.5e-006)");
}

TEST(PlotDataMessages, PasteAndImportWordingOfEachRefusal)
{
    PlotDataSource paste;
    // The dataset index counts from 0 but is shown from 1, so 1 appears as "No. 2"; then come the
    // dataset size 4 and the 3 lines read. The default source of a paste shows zeros in these
    // places.
    PlotDataSource file{true, "/data/run 1.txt", 1, 4, 3};
    struct Case {
        ReadResult result;
        std::string pasted;
        std::string imported;
    } cases[] = {
        {{ReadError::NotANumber, "1.5x"},
         "Curve can not be pasted, because the curve data contain a character sequence that is not a number: "
         "\"1.5x\".",
         "Data can not be imported, because the file \"/data/run 1.txt\" contains a character sequence that is not a "
         "number: \"1.5x\"."},
        {{ReadError::LineTooLong, ""},
         "Curve can not be pasted, because the curve data contain a line longer than 50000 characters.",
         "Data can not be imported, because the file \"/data/run 1.txt\" contains a line longer than 50000 "
         "characters."},
        {{ReadError::NulCharacter, "", 4},
         "Curve can not be pasted, because line 4 of the curve data contains a NUL character.",
         "Data can not be imported, because line 4 of the file \"/data/run 1.txt\" contains a NUL character."},
        {{ReadError::TooFewPoints, ""},
         "Data can not be pasted, because the number of lines with function values is less than the size of the X "
         "dataset No. 0 (number of pasted lines is 0, size of the X dataset is 0).",
         "Data can not be imported, because the number of lines with function values in the file \"/data/run 1.txt\" "
         "is less than the size of the X dataset No. 2 (number of lines in the file is 3, size of the X dataset is "
         "4)."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlotDataErrorMessage(c.result, paste), c.pasted);
        EXPECT_EQ(PlotDataErrorMessage(c.result, file), c.imported);
    }
    // The first argument is the number of new curves and the second how many of them are shown: 3
    // of 3 needs no message, 3 of 5 says some are hidden, 0 of 5 says that of them all.
    EXPECT_EQ(HiddenCurvesMessage(3, 3), 0u);
    EXPECT_EQ(HiddenCurvesMessage(1, 0), curveString::NewCurveHidden);
    EXPECT_EQ(HiddenCurvesMessage(5, 3), curveString::SomeNewCurvesHidden);
    EXPECT_EQ(HiddenCurvesMessage(5, 0), curveString::NewCurvesHidden);
}
