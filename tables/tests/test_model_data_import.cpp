/*
 * Checks the model data import end to end: each import test puts files in a temporary folder,
 * either by running the test model and exporting it or by writing them by hand, lets
 * ModelDataImport read them, and inspects the model, the store, the settings and the message
 * boxes. User choices come from ImportChoices, built from the present state of model and store,
 * while the file dialogs are replaced by hooks. The tests cover round trips into the current and
 * into a new model, the restoring of data after a failure, and the wording of refusals. A last
 * test exercises the rules of ImportChoices alone.
 */
#include "tables/ImportChoices.h"
#include "tables/ModelDataExport.h"
#include "tables/ModelDataImport.h"

#include "core/AppSettings.h"
#include "core/ModelHost.h"
#include "core/StoreCounts.h"
#include "core/testing/ModelHostFixture.h"
#include "core/testing/TemporaryFolder.h"
#include "formula/Opcodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

using namespace modeldata;

namespace {

// Joins the model host fixture to a temporary folder and to records of what the importer asked
// for. Paths are built by plain concatenation, which works because folder.path() ends with a
// slash. A test sets up the model first, then builds its choices with Situation(), then calls
// Import().
class ModelDataImportTest : public ModelHostTest {
protected:
    // Runs the test model (record 0 and one layer, grids shared unless
    // `ownGrids`) for three points and exports every f(t) function to
    // "ft.txt" and every f(x,t) function at every time to "fx/".
    void RunAndExport(bool ownGrids = false)
    {
        LoadTestModel();
        if (ownGrids) {
            // The functions are numbered again after the switch and before the run, so that the
            // run already stores its data with a grid for each record.
            Services().gridSharingSupported = 0;
            app->host().store().NumberModelFunctions();
        }
        RunToEnd(3);
        ModelDataExport exporter(Model(), app->host().store(), "time", "depth", nullptr);
        ASSERT_TRUE(exporter.WriteModelDataFiles(folder.path() + "ft.txt", kExportAllFt, false, nullptr));
        // The folder has to exist before the profiles are exported. The trailing slash in the next
        // call matters too, because the exporter receives a path to which it adds file names.
        std::filesystem::create_directory(folder.path() + "fx");
        ASSERT_TRUE(exporter.WriteModelDataFiles(folder.path() + "fx/", kExportAllFxAllTimes, false, nullptr));
    }

    // Every f(t) function to "<where>/ft.txt" and every f(x,t) function at
    // every time to "<where>/fx/".
    void ExportTo(const std::string& where)
    {
        ModelDataExport exporter(Model(), app->host().store(), "time", "depth", nullptr);
        std::filesystem::create_directories(folder.path() + where + "/fx");
        ASSERT_TRUE(exporter.WriteModelDataFiles(folder.path() + where + "/ft.txt", kExportAllFt, false, nullptr));
        ASSERT_TRUE(exporter.WriteModelDataFiles(folder.path() + where + "/fx/", kExportAllFxAllTimes, false, nullptr));
    }
    // The files below `where`, by their paths within it, with their bytes.
    std::map<std::string, std::string> FilesBelow(const std::string& where)
    {
        // Keys are relative to the root, so exports in two different folders can be compared
        // directly, and the map's ordering removes any dependence on the order in which the
        // directory is listed.
        std::map<std::string, std::string> files;
        const std::filesystem::path root = folder.path() + where;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            if (entry.is_regular_file())
                files[std::filesystem::relative(entry.path(), root).string()] = ReadFileText(entry.path().string());
        return files;
    }

    // Takes a snapshot, so it must be called after the model has been loaded, run or reset. A
    // project counts as empty here exactly when the model has no records.
    ImportSituation Situation()
    {
        ImportSituation s;
        s.modelPresent = Model().nRecords > 0;
        s.hasFt = app->host().store().ftTotal() > 0;
        s.hasFx = app->host().store().fxTotal() > 0;
        s.projectEmpty = !s.modelPresent;
        return s;
    }

    // Runs one import with the dialogs answered in advance. An empty ftFile or fxFolder stands for
    // Cancel in that dialog, because its hook then returns nullopt. The delimiters are passed as a
    // user types them, a backslash followed by t, and the importer turns them into a TAB.
    ImportOutcome Import(const ImportChoices& choices, const std::string& ftFile, const std::string& fxFolder,
                         std::string_view header = "\\t", std::string_view values = " \\t")
    {
        ImportHooks hooks;
        hooks.chooseTimeFunctionFile = [&]() -> std::optional<std::string> {
            return ftFile.empty() ? std::nullopt : std::optional(folder.path() + ftFile);
        };
        // The offered folder is noted even when the answer is Cancel, so a test can check the
        // suggestion separately from the choice.
        hooks.chooseFolder = [&](const std::string& offered) -> std::optional<std::string> {
            offeredFolder = offered;
            return fxFolder.empty() ? std::nullopt : std::optional(folder.path() + fxFolder);
        };
        // Agrees to the closing each time, and resets the model only when the importer asks for
        // its release, so the import into the current model can keep it.
        hooks.closeProject = [this](bool releaseModel) {
            if (releaseModel)
                app->host().ResetModel(true);
            return true;
        };
        // Only the first two arguments are kept; the tests tell an update for the current model,
        // {0, 1}, from one for a new model, {-1, 2}.
        hooks.updateGraphs = [this](int first, int mode, int, int) { updates.push_back({first, mode}); };
        ModelDataImport import(app->host(), app->settings(), hooks, nullptr);
        return import.Run(choices, header, values);
    }

    std::string FtName(int r, int j) { return Model().records[r].ftNames[j]; }
    std::string FxName(int r, int k) { return Model().records[r].fxNames[k]; }
    // Each function is stored in either float or double, and reading the wrong array would miss
    // the data. A float is widened on return, so expected values are summed in float and then
    // cast; a sum made in double could differ in its last bits.
    double Profile(int r, int k, int t, int node)
    {
        const LAYERRECORD& record = Model().records[r];
        return record.fxDoublePrecision[k] ? record.fxDouble[k].data[t][node] : record.fxFloat[k].data[t][node];
    }
    // Gives an empty text when no box was shown, so it can be streamed into an assertion's message
    // without a check.
    std::string LastMessage() const { return boxes.empty() ? std::string() : boxes.back().text; }

    TemporaryFolder folder;
    std::string offeredFolder;
    std::vector<std::pair<int, int>> updates;
};

// A time-function file with 1001 functions, more than a record holds.
std::string TooManyFunctions()
{
    // The header holds t and f0 to f1000 with no data line after it. The expected complaint is
    // about the number of functions, so that check has to come before the one for missing data.
    std::string header = "t";
    for (int i = 0; i < 1001; ++i)
        header += "\tf" + std::to_string(i);
    return header + "\n";
}

} // namespace

TEST_F(ModelDataImportTest, ExportedDataComeBackIntoTheCurrentModelWithTheirNames)
{
    ASSERT_NO_FATAL_FAILURE(RunAndExport());
    // Copied by value, since the import fills the store's time array anew and a pointer into it
    // would compare the new data with themselves.
    std::vector<double> times(Services().times.data, Services().times.data + 3);
    // Renamed in the file: the import takes the header's names.
    std::string ft = ReadFileText(folder.path() + "ft.txt");
    ft.replace(ft.find("Charge"), 6, "Q");
    folder.write("ft.txt", ft);

    ImportChoices choices(Situation());
    ASSERT_TRUE(choices.currentModel() && choices.readsTimeFunctionFile() && choices.readsFolder());
    ASSERT_EQ(Import(choices, "ft.txt", "fx"), ImportOutcome::Imported) << LastMessage();
    EXPECT_TRUE(boxes.empty()) << LastMessage();
    EXPECT_EQ(offeredFolder + "/", folder.path()) << "the folder of the time-function file is offered";
    ASSERT_EQ(Services().nTimes, 3);
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(Services().times.data[t], times[static_cast<size_t>(t)]);
    EXPECT_EQ(FtName(1, 0), "Q");
    // Function 1 of the layer is Current, which has 102.0 at point 1 and one more at each
    // following point, so point 2 holds 103.0.
    EXPECT_EQ(Model().records[1].ftValues[1].data[2], 102.0 + 1.0);
    // The one-layer model's files held both records: the grid is shared again.
    EXPECT_TRUE(app->host().store().gridSharing());
    EXPECT_EQ(Model().records[1].nodeCounts.data[2], 5);
    // The test model's profile value is time plus function index plus node index: point 2 is t =
    // 0.2, function 1 adds 1 and node 4 adds 4, giving 5.2 in float.
    EXPECT_EQ(Profile(1, 1, 2, 4), static_cast<double>(0.2f + 1.0f + 4.0f));
    EXPECT_EQ(Profile(0, 0, 1, 3), static_cast<double>(0.1f + 3.0f));
    EXPECT_EQ(Services().tMin, 0.0);
    // After an import the current and the final time are both the last time read, as if the model
    // had just run to its end.
    EXPECT_EQ(Services().tCurrent, times[2]);
    EXPECT_EQ(Services().tFinal, times[2]);
    // The axis titles come from the first header cell of each kind of file, which the exporter
    // wrote from its "time" and "depth" arguments.
    EXPECT_EQ(FixedTextView(app->settings().Settings(SettingCopy::Project).axisTitles[0]), "time");
    EXPECT_EQ(FixedTextView(app->settings().Settings(SettingCopy::Project).axisTitles[1]), "depth");
    ASSERT_FALSE(updates.empty());
    EXPECT_EQ(updates.back(), (std::pair<int, int>{0, 1}));
}

// Files saved again by an editor that writes a byte-order mark at their
// start read as they were written.
TEST_F(ModelDataImportTest, FilesThatStartWithAByteOrderMarkReadAsWithoutIt)
{
    ASSERT_NO_FATAL_FAILURE(RunAndExport());
    const std::vector<double> times(Services().times.data, Services().times.data + 3);
    const double profile = Profile(1, 1, 2, 4);
    // FilesBelow returns a finished copy of the texts, so rewriting the files inside the loop does
    // not disturb the iteration. Both kinds of file get the three bytes of the UTF-8 mark.
    for (const auto& [name, text] : FilesBelow("")) {
        std::string marked = "\xEF\xBB\xBF" + text;
        folder.write(name, marked);
    }
    ImportChoices choices(Situation());
    ASSERT_EQ(Import(choices, "ft.txt", "fx"), ImportOutcome::Imported) << LastMessage();
    EXPECT_TRUE(boxes.empty()) << LastMessage();
    ASSERT_EQ(Services().nTimes, 3);
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(Services().times.data[t], times[static_cast<size_t>(t)]);
    EXPECT_EQ(Profile(1, 1, 2, 4), profile);
    // The first header cell is where a mark that was not skipped would show, as extra bytes in
    // front of the title.
    EXPECT_EQ(FixedTextView(app->settings().Settings(SettingCopy::Project).axisTitles[0]), "time");
    EXPECT_EQ(FixedTextView(app->settings().Settings(SettingCopy::Project).axisTitles[1]), "depth");
}

// With the old model released, names, functions and grids can come only from the files. The root's
// record takes all f(t) functions, because they share one file that does not say which layer they
// belong to.
TEST_F(ModelDataImportTest, ExportedFilesMakeANewModelOfTheirOwn)
{
    ASSERT_NO_FATAL_FAILURE(RunAndExport(true));
    app->host().ResetModel(true);
    ImportChoices choices(Situation());
    ASSERT_FALSE(choices.currentModel());
    ASSERT_EQ(Import(choices, "ft.txt", "fx"), ImportOutcome::Imported) << LastMessage();
    EXPECT_FALSE(app->host().modelBound());
    ASSERT_EQ(Model().nRecords, 2);                        // the root and the layer's subfolder
    EXPECT_EQ(std::string(Model().records[1].name), "01"); // the layer's folder, named as the layer was shown
    EXPECT_EQ(Model().records[0].nFt, 3);
    EXPECT_EQ(FtName(0, 2), "Current");
    EXPECT_EQ(Model().records[1].nFx, 2);
    EXPECT_EQ(FxName(1, 1), "Potential");
    // One function of the root and two of the layer.
    EXPECT_EQ(app->host().store().fxTotal(), 3);
    EXPECT_FALSE(app->host().store().gridSharing());
    EXPECT_EQ(Model().records[0].ftValues[2].data[1], 102.0); // layer 1's Current at t = 0.1
    EXPECT_EQ(Profile(1, 0, 2, 4), static_cast<double>(0.2f + 4.0f));
    EXPECT_EQ(Model().records[1].xMax, 8.0);
    EXPECT_EQ(updates.back(), (std::pair<int, int>{-1, 2}));
}

// The user's name for layer 1 makes the folder order (02, 03, Zinc) differ from the layer order
// (Zinc, 02, 03). Folders matched by position would give layer 1 the profiles of layer 2, and the
// second export would show it.
TEST_F(ModelDataImportTest, AModelOfThreeLayersComesBackFromItsExportByteForByte)
{
    LoadTestModel("TestModelLayers");
    ASSERT_EQ(Model().nRecords, 4);
    // Layers 2 and 3 keep the model's name "%02d"; the user named layer 1,
    // whose name sorts after theirs.
    std::strcpy(Model().records[1].name, "Zinc");
    RunToEnd(3);
    ASSERT_NO_FATAL_FAILURE(ExportTo("first"));
    EXPECT_TRUE(boxes.empty()) << LastMessage() << ": no layer's files replace another's";
    const std::map<std::string, std::string> exported = FilesBelow("first");
    for (const char* name : {"fx/Zinc/x_Zinc_t0= 0.0000000000000e+000.txt", "fx/02/x_02_t2= 2.0000000000000e-001.txt",
                             "fx/03/x_03_t1= 1.0000000000000e-001.txt"})
        EXPECT_EQ(exported.count(name), 1u) << name;
    // Four records, the root and three layers, at three times make 12 profiles, and the f(t) file
    // brings the total to 13. Two layers sharing a folder name would overwrite each other and
    // lower the count.
    EXPECT_EQ(exported.size(), 1u + 4u * 3u); // the f(t) file, and per record a profile of each time

    ImportChoices choices(Situation());
    ASSERT_EQ(Import(choices, "first/ft.txt", "first/fx"), ImportOutcome::Imported) << LastMessage();
    ASSERT_EQ(Services().nTimes, 3);
    ASSERT_NO_FATAL_FAILURE(ExportTo("second"));
    // Comparing paths and bytes together covers names, times, values and number forms in one
    // check.
    EXPECT_EQ(FilesBelow("second"), exported);
}

TEST_F(ModelDataImportTest, AFailedImportGivesTheCurrentModelItsDataAndNamesBack)
{
    ASSERT_NO_FATAL_FAILURE(RunAndExport());
    // Written to its own folder, so the files spoiled below leave this reference untouched.
    ASSERT_NO_FATAL_FAILURE(ExportTo("before"));
    const std::map<std::string, std::string> before = FilesBelow("before");
    const double current = Services().tCurrent;
    // The time-function file renames the functions before a profile file
    // with its coordinates backwards fails the import.
    std::string ft = ReadFileText(folder.path() + "ft.txt");
    ft.replace(ft.find("Charge"), 6, "Q");
    folder.write("ft.txt", ft);
    // The name repeats the exporter's form exactly, so this replaces the profile of point 1
    // instead of adding a fourth file. Its coordinates run from 1 to 0, and the importer requires
    // them to ascend.
    folder.write("fx/x_t1= 1.0000000000000e-001.txt", "x\tField\tDensity\tPotential\n1\t1\t1\t1\n0\t1\t1\t1\n");
    ImportChoices choices(Situation());
    ASSERT_EQ(Import(choices, "ft.txt", "fx"), ImportOutcome::Failed);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; the rest of the message is left open.
    EXPECT_EQ(LastMessage().rfind("Data can not be imported, because the coordinate values in the file", 0), 0u);
    EXPECT_EQ(FtName(1, 0), "Charge");
    EXPECT_EQ(Services().tCurrent, current);
    EXPECT_TRUE(app->host().store().gridSharing());
    EXPECT_EQ(Array(formula::ArrTA).extents[0], 3u);
    // The formula array points straight at the store's times and owns no copy. A restore that
    // changes the buffer must set this pointer again, or formulas would read another buffer.
    EXPECT_EQ(Array(formula::ArrTA).data, Services().times.data);
    EXPECT_EQ(updates.back(), (std::pair<int, int>{0, 1}));
    ASSERT_NO_FATAL_FAILURE(ExportTo("after"));
    EXPECT_EQ(FilesBelow("after"), before);

    // A Cancel in a file dialog changes nothing and keeps the dialog.
    boxes.clear();
    // The f(t) file is chosen and the folder is cancelled. The boxes were cleared first because
    // the failure above left its message there.
    EXPECT_EQ(Import(choices, "ft.txt", ""), ImportOutcome::StayOpen);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Services().nTimes, 3);
}

TEST_F(ModelDataImportTest, ProfileFileNamesGiveTheTimesWithoutATimeFunctionFile)
{
    // By name t10 sorts before t2, so the right order of these two needs the times 1.5 and 2.0.
    // The three files also end their lines in three ways, with LF, CR LF and a lone CR, and one
    // name writes its time with a decimal comma.
    folder.write("fx/x_t10=2.0.txt", "x\tn\n0\t5\n1\t6\n");
    folder.write("fx/x_t2=1.5.txt", "x\tn\r\n0\t3\r\n1\t4\r\n");
    folder.write("fx/x_t0=1,0.txt", "x\tn\r0 1\r1 2\r");
    // The text would not parse as a profile and the name holds no time, so the import succeeds
    // only if the file is skipped.
    folder.write("fx/.hidden", "not read");
    ImportChoices choices(Situation());
    choices.Click(ImportChoices::OnlyFx);
    ASSERT_EQ(Import(choices, "", "fx"), ImportOutcome::Imported) << LastMessage();
    ASSERT_EQ(Services().nTimes, 3);
    EXPECT_EQ(Services().times.data[0], 1.0);
    EXPECT_EQ(Services().times.data[1], 1.5);
    EXPECT_EQ(Services().times.data[2], 2.0);
    // Point 1 is t = 1.5, whose file has the value 4 in its second row.
    EXPECT_EQ(Profile(0, 0, 1, 1), 4.0);
    EXPECT_EQ(Model().nRecords, 1);
}

TEST_F(ModelDataImportTest, EveryRefusalOfTheReadersIsToldAndLeavesAnEmptyStore)
{
    // The 49997 digits, a TAB and one more digit make 49999 characters, or 50000 with the line
    // end; the next case adds a digit and is refused. The digits stand in the time column, far
    // beyond the range of a double, and the import is still expected to succeed.
    const std::string longLine(49997, '1'); // with "\t1": the longest line taken
    // One row of the table. An empty message means the import must succeed. In a message %F stands
    // for the path of the time-function file and %D for the profile folder, both known only once
    // the case has its temporary folder.
    struct Case {
        const char* name;
        std::string ft;                                      // the time-function file, when read
        std::vector<std::pair<std::string, std::string>> fx; // the folder's files, when read
        std::string message;                                 // its start
    };
    const Case cases[] = {
        {"line limit kept", "t\tA\n" + longLine + "\t1\n", {}, ""},
        {"line too long",
         "t\tA\n" + longLine + "1\t1\n",
         {},
         "Data can not be imported, because the file \"%F\" "
         "contains a line longer than 50000 characters."},
        {"not a number",
         "t\tA\n0\t1\n1\tabc\n",
         {},
         "Data can not be imported, because the file \"%F\" contains "
         "a character sequence that is not a number: \"abc\"."},
        {"late garbage",
         "t\tA\n0\t" + std::string(60, '1') + "x\n",
         {},
         "Data can not be imported, because a "
         "non-numeric character sequence was found"},
        {"nan time",
         "t\tA\n1.#QNAN000\t1\n",
         {},
         "Data can not be imported, because the file \"%F\" contains a "
         "character sequence that is not a number: \"1.#QNAN000\"."},
        {"unsorted", "t\tA\n1\t1\n0.5\t1\n", {}, "Data can not be imported, because the time values in the file"},
        {"no data", "t\tA\n", {}, "Data can not be imported, because the file \"%F\" has incorrect format."},
        {"no function", "t\n0\n", {}, "Data can not be imported, because the file \"%F\" has incorrect format."},
        {"short line",
         "t\tA\tB\n0\t1\t2\n1\t1\n",
         {},
         "Data can not be imported, because the file \"%F\" contains "
         "a line with a number of words less than the number of f(t)"},
        // A line's cells are taken in their order: its time before its values,
        // and what a short line holds before its shortness.
        {"unsorted before a later cell",
         "t\tA\n1\t1\n0.5\tabc\n",
         {},
         "Data can not be imported, because the time values in the file"},
        {"short line with garbage",
         "t\tA\tB\n0\t1\t2\n1\tabc\n",
         {},
         "Data can not be imported, because the file \"%F\" contains "
         "a character sequence that is not a number: \"abc\"."},
        {"short line unsorted",
         "t\tA\tB\n1\t1\t2\n0\t1\n",
         {},
         "Data can not be imported, because the time values in the file"},
        {"too many",
         TooManyFunctions(),
         {},
         "Data can not be imported, because the file \"%F\" names more functions than a model can hold"},
        {"no time in name",
         "",
         {{"x_t=a.txt", "x\tn\n0\t1\n"}},
         "Data can not be imported, because the name of the "
         "file \"%D/x_t=a.txt\" does not contain"},
        {"coordinates backwards",
         "",
         {{"x_t=1.txt", "x\tn\n1\t1\n0\t1\n"}},
         "Data can not be imported, because the coordinate values in the file"},
        {"short profile line",
         "",
         {{"x_t=1.txt", "x\tn\tm\n0\t1\t2\n1\t1\n"}},
         "Data can not be imported, because the file \"%D/x_t=1.txt\" contains a line with a number of words less "
         "than the number of f(x,t) functions."},
        {"empty profile",
         "",
         {{"x_t=1.txt", "\n\t\t\n"}},
         "Data can not be imported, because the file "
         "\"%D/x_t=1.txt\" is empty."},
        {"header only",
         "",
         {{"x_t=1.txt", "x\tn\n"}},
         "Data can not be imported, because the file "
         "\"%D/x_t=1.txt\" has incorrect format."},
        {"too few files",
         "t\tA\n0\t1\n1\t2\n",
         {{"x_t=1.txt", "x\tn\n0\t1\n"}},
         "Data can not be imported, because the number of files in the folder \"%D/\" is less the number of time "
         "values."},
        {"empty folder", "", {}, "Data can not be imported, because there are no files with names matching"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->host().ResetModel(true);
        // A fresh folder for each case keeps one case's profiles from being counted in the next.
        TemporaryFolder data;
        const std::string ftPath = data.write("ft.txt", c.ft);
        std::filesystem::create_directory(data.path() + "fx");
        for (const auto& [name, text] : c.fx)
            data.write("fx/" + name, text);
        ImportChoices choices(Situation());
        // The folder is read when it has files or when there is no f(t) text. The "empty folder"
        // case has neither, so it clicks OnlyFx and meets the empty folder, while "too few files"
        // has both and clicks BothKinds.
        const bool withFt = !c.ft.empty(), withFx = !c.fx.empty() || c.ft.empty();
        choices.Click(withFt && withFx ? ImportChoices::BothKinds
                                       : (withFt ? ImportChoices::OnlyFt : ImportChoices::OnlyFx));
        boxes.clear();
        // Only the two dialog hooks are set; closeProject and updateGraphs keep their defaults.
        ImportHooks hooks;
        hooks.chooseTimeFunctionFile = [&] { return std::optional(ftPath); };
        hooks.chooseFolder = [&](const std::string&) { return std::optional(data.path() + "fx"); };
        ModelDataImport import(app->host(), app->settings(), hooks, nullptr);
        const ImportOutcome outcome = import.Run(choices, "\\t", " \\t");
        if (c.message.empty()) {
            EXPECT_EQ(outcome, ImportOutcome::Imported) << LastMessage();
            continue;
        }
        EXPECT_EQ(outcome, ImportOutcome::Failed);
        std::string expected = c.message;
        for (const auto& [mark, path] : {std::pair{"%F", ftPath}, std::pair{"%D", data.path() + "fx"}})
            if (const size_t at = expected.find(mark); at != std::string::npos)
                expected.replace(at, 2, path);
        // One refusal gives one message, and the count must hold before the first box is read.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text.substr(0, expected.size()), expected);
        EXPECT_EQ(Services().nTimes, 0);
        EXPECT_EQ(Model().nRecords, 0) << "a failed new model leaves no model";
    }
}

// The model has three f(t) functions and a root with one layer. The first file names two functions
// and fails on its format; the second names all three, so the import gets as far as the missing
// layer folder.
TEST_F(ModelDataImportTest, TheCurrentModelRefusesFilesThatDoNotFitIt)
{
    LoadTestModel();
    const std::string ft = folder.write("ft.txt", "t\tSum\tCharge\n0\t1\t2\n");
    std::filesystem::create_directory(folder.path() + "fx");
    folder.write("fx/x_t=0.txt", "x\tField\n0\t1\n");
    ImportChoices choices(Situation());
    ASSERT_EQ(Import(choices, "ft.txt", "fx"), ImportOutcome::Failed);
    EXPECT_EQ(LastMessage(), "Data can not be imported, because the file \"" + ft + "\" has incorrect format.");
    EXPECT_EQ(Model().nRecords, 2) << "the model stays";
    EXPECT_EQ(Services().nTimes, 0);

    // The three f(t) functions, but the root's file holds record 0's columns
    // only and there is no layer folder.
    folder.write("ft.txt", "t\tSum\tCharge\tCurrent\n0\t1\t2\t3\n");
    boxes.clear();
    ASSERT_EQ(Import(choices, "ft.txt", "fx"), ImportOutcome::Failed);
    EXPECT_EQ(LastMessage(),
              "Data can not be imported, because the number of subfolders is less than the number of "
              "layers.");
}

TEST_F(ModelDataImportTest, RefusalsBeforeTheDataAreTouchedKeepTheDialog)
{
    LoadTestModel();
    RunToEnd(2);
    ImportChoices choices(Situation());
    // The delimiters are checked before the dialogs' results are used: valid file names are given,
    // yet the complaint concerns the delimiters and the two points of the run remain.
    EXPECT_EQ(Import(choices, "ft.txt", "fx", "", " "), ImportOutcome::StayOpen);
    EXPECT_EQ(LastMessage(), "At least one delimiter of column headers must be specified.");
    EXPECT_EQ(Import(choices, "ft.txt", "fx", "\\t", ""), ImportOutcome::StayOpen);
    EXPECT_EQ(LastMessage(), "At least one delimiter of function values must be specified.");
    EXPECT_EQ(Services().nTimes, 2);

    // A Cancel in the folder browser comes before the f(t) file is read and
    // leaves the store as it is; the typed "\t" became a TAB.
    folder.write("ft.txt", "t;Sum;Charge;Current\n0;1;2;3\n");
    EXPECT_EQ(Import(choices, "ft.txt", "", ";\\t", ";"), ImportOutcome::StayOpen);
    // The delimiters are stored before the dialogs are shown, so they survive a Cancel.
    EXPECT_EQ(FixedTextView(app->settings().delimiters(AppSettings::TextRoad::ModelData)[0]), ";\t");
    EXPECT_EQ(Services().nTimes, 2);
    EXPECT_TRUE(updates.empty());
}

// Needs no model host, because ImportChoices depends only on the ImportSituation it is given.
TEST(ImportChoices, TheDialogStartsFromTheModelAndTheProject)
{
    ImportSituation none;
    ImportChoices fresh(none);
    EXPECT_TRUE(fresh.state(ImportChoices::NewProject).checked);
    EXPECT_FALSE(fresh.state(ImportChoices::Replace).enabled);
    EXPECT_FALSE(fresh.state(ImportChoices::CurrentModel).enabled);
    EXPECT_FALSE(fresh.state(ImportChoices::NewModel).enabled);
    EXPECT_TRUE(fresh.readsTimeFunctionFile() && fresh.readsFolder());

    // A model with f(x,t) functions but no f(t) functions: importing into it can offer OnlyFx
    // alone, since there is nothing to receive the other kind.
    ImportSituation model;
    model.modelPresent = true;
    model.projectEmpty = false;
    model.hasFx = true;
    ImportChoices choices(model);
    EXPECT_TRUE(choices.replacesProjectData());
    EXPECT_TRUE(choices.currentModel());
    EXPECT_TRUE(choices.state(ImportChoices::OnlyFx).checked);
    EXPECT_FALSE(choices.state(ImportChoices::BothKinds).enabled);
    // A new model takes its functions from the files, so the limits of the current model no longer
    // apply and all kinds can be chosen.
    choices.Click(ImportChoices::NewModel);
    EXPECT_TRUE(choices.state(ImportChoices::BothKinds).checked && choices.state(ImportChoices::OnlyFt).enabled);
    choices.Click(ImportChoices::OnlyFt);
    EXPECT_FALSE(choices.readsFolder());
    // Returning to the current model overrides the OnlyFt chosen meanwhile, because this model
    // could not take it.
    choices.Click(ImportChoices::CurrentModel);
    EXPECT_TRUE(choices.state(ImportChoices::OnlyFx).checked);
    choices.Click(ImportChoices::NewProject);
    EXPECT_FALSE(choices.replacesProjectData());
}
