/*
 * Checks the text helpers shared by the export and import of model data, with no model run and no
 * file on disk. They turn numbers into cells and back, build file and folder names from layer
 * names and times, and recover the time from a name to put profiles in order. Writing and reading
 * must agree, so the forms expected from the writers here, such as the spellings of infinity,
 * appear again as input to the readers.
 */
#include "tables/ModelDataText.h"

#include "interface/PluginInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace modeldata;

// The flag selects the short form with 6 decimals; without it there are 14. Exponents have three
// digits, and infinity is padded with zeros to the width of an ordinary number. An empty header
// cell becomes a blank, so its column keeps a place in the line.
TEST(ModelDataText, CellsAreWrittenInTheFilesNumberForms)
{
    std::string line;
    AppendCell(line, 0.5, false);
    EXPECT_EQ(line, "5.00000000000000e-001");
    line.clear();
    AppendCell(line, -1234.5, true);
    EXPECT_EQ(line, "-1.234500e+003");
    line.clear();
    AppendCell(line, std::numeric_limits<double>::infinity(), false);
    EXPECT_EQ(line, "1.#INF0000000000e+000");
    line.clear();
    AppendCell(line, -std::numeric_limits<double>::infinity(), true);
    EXPECT_EQ(line, "-1.#INF00e+000");
    EXPECT_EQ(HeaderCell(""), " ");
    EXPECT_EQ(HeaderCell("\t\t"), " ");
    EXPECT_EQ(HeaderCell("n"), "n");
}

TEST(ModelDataText, CellsReadDecimalNumbersOnly)
{
    struct Case {
        const char* cell;
        // Passed on to ReadCell. The spellings with "#" are accepted only when it is true, so a
        // time or a coordinate can not be infinite by that route.
        bool function;
        bool number;
        double value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"3,25", false, true, 3.25},
        {"3,x", false, false, 0},
        {"1.5D-3", false, true, 1.5e-3},
        {"-2.5d+2", true, true, -250.0},
        {"1e999", false, true, inf},
        {"inf", true, false, 0},
        {"nan", true, false, 0},
        {"0x1A", true, false, 0},
        {"1.#INF0000000000e+000", true, true, inf},
        {"-1.#INF00e+000", true, true, -inf},
        {"1.#INF0000000000e+000", false, false, 0},
        {"1.#INF1", true, false, 0},
        {"  7", false, true, 7.0},
        {"7 ", false, false, 0},
    };
    for (const Case& c : cases) {
        const std::string_view cell(c.cell);
        double value = 0;
        // ReadCell returns how many characters it used, and a cell is a number only if that is its
        // whole length. Blanks in front count as used, so "  7" passes, while "7 " leaves its last
        // character over.
        const bool number = ReadCell(cell, c.function, value) == cell.size();
        EXPECT_EQ(number, c.number) << c.cell;
        if (c.number) {
            EXPECT_EQ(value, c.value) << c.cell;
        }
    }
    double nan = 0;
    EXPECT_EQ(ReadCell("1.#QNAN000000000e+000", true, nan), 21u);
    // NaN is unequal even to itself, so it can not stand in the table's comparison.
    EXPECT_TRUE(std::isnan(nan));
    EXPECT_EQ(ReadCell("-1.#IND00e+000", true, nan), 14u);
    EXPECT_TRUE(std::isnan(nan));
}

// A positive time starts with a blank where a negative one has its sign, which keeps the width at
// 21. A time series adds the number of the point and puts a layer's files in a subfolder of its
// own.
TEST(ModelDataText, FileNamesCarryTheTimeInTwentyOneCharacters)
{
    EXPECT_EQ(TimeInName(0.00125), " 1.2500000000000e-003");
    EXPECT_EQ(TimeInName(-2.0), "-2.0000000000000e+000");
    const std::string layer = "Bulk";
    EXPECT_EQ(ProfileFileName("/d/", nullptr, 1.0), "/d/x_t= 1.0000000000000e+000.txt");
    EXPECT_EQ(ProfileFileName("/d/", &layer, 1.0), "/d/x_Bulk_t= 1.0000000000000e+000.txt");
    EXPECT_EQ(TimeSeriesFileName(TimeSeriesPrefix("/d/", &layer), 3, 1.0),
              "/d/Bulk/x_Bulk_t3= 1.0000000000000e+000.txt");
    EXPECT_EQ(TimeSeriesFileName(TimeSeriesPrefix("/d/", nullptr), 0, 1.0), "/d/x_t0= 1.0000000000000e+000.txt");
    const double t = 0.5;
    EXPECT_EQ(DefaultProfileFileName(&t), "x_t= 5.0000000000000e-001.txt");
    EXPECT_EQ(DefaultProfileFileName(nullptr), "x.txt");
}

TEST(ModelDataText, LayerNamesStayInsideTheChosenFolder)
{
    for (const char* name : {"../up", "a/b", "..", ".", "", "a\\b"}) {
        const std::string component = PathComponent(name);
        EXPECT_EQ(component.find('/'), std::string::npos) << name;
        EXPECT_NE(component, "..");
        EXPECT_NE(component, ".");
        EXPECT_FALSE(component.empty());
    }
    const std::string layer = "../../etc";
    EXPECT_EQ(TimeSeriesPrefix("/d/", &layer).rfind("/d/", 0), 0u);
    EXPECT_EQ(TimeSeriesPrefix("/d/", &layer).find("../"), std::string::npos);
    // A layer name that looks like a format stays as it is.
    const std::string format = "%02d";
    EXPECT_EQ(ProfileFileName("/d/", &format, 0.0), "/d/x_%02d_t= 0.0000000000000e+000.txt");
}

TEST(ModelDataText, EveryLayerGetsAFolderNameOfItsOwnAsItIsShown)
{
    auto model = std::make_unique<MODELRECORD>();
    // The index in the array is the layer number. "%02d" at 1 and 2 gives "01" and "02"; the
    // second Oxide, at 4, becomes "Oxide (4)"; the literal "02" at 7 meets the name made for layer
    // 2 and becomes "02 (7)". Only the root, at 0, keeps an empty name.
    const char* stored[] = {"", "%02d", "%02d", "Oxide", "Oxide", "a/b", "", "02", "Layer %d", "50%"};
    model->nRecords = static_cast<int16_t>(std::size(stored));
    for (size_t r = 0; r < std::size(stored); ++r)
        std::strcpy(model->records[r].name, stored[r]);
    EXPECT_EQ(LayerFileNames(*model),
              (std::vector<std::string>{"", "01", "02", "Oxide", "Oxide (4)", "a_b", "_", "02 (7)", "Layer 8", "50%"}));

    // The current model's layers take the folders of their names, in layer
    // order, whatever order the names sort in.
    const std::vector<std::string> names = {"", "Zinc", "01", "Anode"};
    // "Spare" belongs to no layer and is dropped from the result.
    const std::vector<std::string> listed = {"/d/01/", "/d/Anode/", "/d/Spare/", "/d/Zinc/"};
    EXPECT_EQ(LayerFolders(listed, names), (std::vector<std::string>{"/d/Zinc/", "/d/01/", "/d/Anode/"}));
    // Without a folder for every layer the folders keep their order.
    EXPECT_EQ(LayerFolders({"/d/01/", "/d/Zinc/"}, names), (std::vector<std::string>{"/d/01/", "/d/Zinc/"}));
}

TEST(ModelDataText, TheTimeOfAFileNameIsItsLastPieceAfterAnEqualsSign)
{
    struct Case {
        const char* path;
        bool found;
        double t;
    };
    const Case cases[] = {
        {"/d/x_t3= 1.2500000000000e-003.txt", true, 0.00125},
        {"/d/x_t=1,5.txt", true, 1.5},
        {"/d/a=2=.txt", true, 2.0},
        {"/d/x=2.5", true, 2.0},       // the extension is cut at the last point
        {"/d/x_t=.txt", false, 0.0},   // the piece before a final "=" is "x_t"
        {"/d/x_t=2s.txt", false, 0.0}, // text left over
        {"/d/x_t=1.#INF.txt", false, 0.0},
    };
    for (const Case& c : cases) {
        // Starts at a value that no case expects, so a time that was not written is noticed.
        double t = -1;
        EXPECT_EQ(TimeFromFileName(c.path, t), c.found) << c.path;
        if (c.found) {
            EXPECT_EQ(t, c.t) << c.path;
        }
    }
}

TEST(ModelDataText, ProfileFilesSortByTimeElseByName)
{
    std::vector<std::string> paths = {"/f/x_t0=1.0.txt", "/f/x_t10=2.0.txt", "/f/x_t2=1.5.txt"};
    SortTimeFileNames(paths);
    EXPECT_EQ(paths, (std::vector<std::string>{"/f/x_t0=1.0.txt", "/f/x_t2=1.5.txt", "/f/x_t10=2.0.txt"}));
    // The sort takes no comma: this pair orders by name.
    EXPECT_EQ(CompareTimeFileNames("/f/B=1,5.txt", "/f/a=9.txt"), 1);
    EXPECT_EQ(CompareTimeFileNames("/f/a=9.txt", "/f/B=1,5.txt"), -1);
    EXPECT_EQ(CompareTimeFileNames("/f/x=1e0.txt", "/f/y=1.txt"), 0);
    // The comparison runs in a circle here: a=2 comes before B by name, B before x=1 by name, and
    // x=1 before a=2 by time. std::sort requires a consistent order and has undefined behaviour
    // without one, so the sorting method must tolerate this.
    std::vector<std::string> mixed = {"/f/c.txt", "/f/x=3.txt", "/f/B.txt", "/f/x=1.txt", "/f/a=2.txt"};
    SortTimeFileNames(mixed); // no total order: it must only stay within the list
    EXPECT_EQ(mixed.size(), 5u);
}
