/*
 * Checks how text data becomes free curves in a GraphViewState. The import tests build a request,
 * hand it to ImportFreeCurveFile together with the file's text, and then compare both the returned
 * result and the curves and X datasets left in the state. The delimiter test needs no graph: it
 * converts separators between the form the user types and the form that is stored.
 */
#include "graph/FreeCurveImport.h"
#include "graph/testing/TestCurves.h"

#include "graph/GraphViewState.h"

#include <gtest/gtest.h>

namespace {

// The path counts through its stem: data.txt gives the prefix "data" in the expected names.
// axisTitle is the X name that is used when the text has no header line.
ImportFileRequest request(bool header, bool inCurveNames = false, bool inXName = false,
                          std::vector<std::string> inUse = {})
{
    ImportFileRequest r;
    r.path = "/home/u/data.txt";
    r.headerLine = header;
    r.fileNameInCurveNames = inCurveNames;
    r.fileNameInXName = inXName;
    r.axisTitle = "t (s)";
    r.namesInUse = std::move(inUse);
    return r;
}

} // namespace

TEST(ImportFreeCurveFile, NamesFromTitlesFileNameOrMadeUp)
{
    const std::string titled = "Curvidor plot data\r\nt\tU\tI\r\n0 1 2\r\n1 2 3\r\n";
    const std::string plain = "0 1 2\n1 2 3\n";
    // Made-up names step over those in use: with A1 and A3 taken, two columns become A2 and A4.
    // Without titles the file name serves as the base, giving data and data1; a used "Data" also
    // blocks "data", so the comparison ignores case.
    struct Case {
        std::string text;
        ImportFileRequest request;
        std::string xName;
        std::vector<std::string> names;
    } cases[] = {
        {titled, request(true), "t", {"U", "I"}},
        {titled, request(true, true, true), "data_t", {"data_U", "data_I"}},
        {plain, request(false), "t (s)", {"A1", "A2"}},
        {plain, request(false, false, false, {"A1", "A3"}), "t (s)", {"A2", "A4"}},
        {plain, request(false, true, true), "data_t (s)", {"data", "data1"}},
        {plain, request(false, true, false, {"Data"}), "t (s)", {"data1", "data2"}},
    };
    for (const Case& c : cases) {
        GraphViewState s;
        s.m_hideNewCurvesLimit = 10;
        const ImportFileResult result = ImportFreeCurveFile(s, c.text, c.request);
        ASSERT_EQ(result.read.error, plotdata::ReadError::None);
        EXPECT_EQ(testcurves::Fields(s.m_curves.xDatasets(), &XDataset::name), std::vector<std::string>{c.xName});
        EXPECT_EQ(testcurves::Fields(s.m_curves.freeCurves(), &FreeCurve::name), c.names);
        EXPECT_EQ(result.created.created, 2);
    }
}

TEST(ImportFreeCurveFile, SkippedLinesComeBeforeTheHeaderAndARefusedFileChangesNothing)
{
    GraphViewState s;
    s.m_hideNewCurvesLimit = 3;
    ImportFileRequest r = request(true);
    // Drops "any 1" and the line after it; the blank line that then precedes the titles is passed
    // over.
    r.skipLines = 2;
    const ImportFileResult result =
        ImportFreeCurveFile(s, "any 1\nCurvidor plot data\n\nx\ta\tb\tc\td\te\n1 1 2 3 4 5\n2 1 2 3 4 5\n", r);
    ASSERT_EQ(result.read.error, plotdata::ReadError::None);
    EXPECT_EQ(testcurves::Fields(s.m_curves.xDatasets(), &XDataset::name), std::vector<std::string>{"x"});
    EXPECT_EQ(result.created.created, 5);
    EXPECT_EQ(result.created.shown, 3); // the hide limit: the last two are hidden
    EXPECT_LT(s.m_curves.freeCurve(4).format.line, 0);

    // The state still holds the five curves from above, so the counts below prove that failing at
    // "abc" adds nothing.
    const ImportFileResult refused = ImportFreeCurveFile(s, "t\ty\n1 abc\n", request(true));
    EXPECT_EQ(refused.read.error, plotdata::ReadError::NotANumber);
    EXPECT_EQ(s.m_curves.freeCurveCount(), 5);
    EXPECT_EQ(s.m_curves.xDatasetCount(), 1);
}

TEST(ImportDelimiters, TabsAreEditedAsBackslashT)
{
    EXPECT_EQ(EscapeTabs(" \t"), " \\t");
    // An upper-case \T also becomes a tab, other backslashes stay as typed, an empty entry becomes
    // one space, and 120 characters are cut to 99.
    struct Case {
        std::string typed;
        std::string stored;
    } cases[] = {{"\\t;", "\t;"},
                 {"", " "},
                 {"a\\Tb", "a\tb"},
                 {"\\x\\", "\\x\\"},
                 {std::string(120, ';'), std::string(99, ';')}};
    for (const Case& c : cases)
        EXPECT_EQ(UnescapeTabs(c.typed), c.stored) << c.typed;
}
