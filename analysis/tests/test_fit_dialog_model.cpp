// The fitting dialog's rules without widgets: which parameter a grid row
// shows, the rows and their texts, setting and storing parameter values
// (the model-data question, graph marks, local parameters in their formula's
// live values), cell edits, function and dataset choice, and the commands that
// remove rows.
#include <cfloat>
#include <cmath>
#include <limits>

#include "analysis/FitDialogModel.h"
#include "analysis/FitDialogStrings.h"
#include "analysis/testing/FakeFitGraphs.h"
#include "core/FormulaData.h"
#include "core/testing/ModelHostFixture.h"

using namespace analysis;

namespace {

// Runs the fitting dialog's model against a real application object, fake graphs and ports that
// only record what they are asked to do. The fixture supplies one graph and two unlisted globals;
// a test adds formulas and flags in the fitting state, then lists the rows, and only then
// addresses a parameter by its row number. Edits go through the model, and the tests check their
// effects in the live values, the parameter records, the updated graphs, the counters and the
// message boxes. FitRowIdentity needs no fixture, as it decodes rows from a bare state.
class FitDialogModelTest : public ModelHostTest {
protected:
    void SetUp() override
    {
        ModelHostTest::SetUp();
        graphs.AddGraph(true, "Decay");
        GlobalParameters& globals = app->workspace().globalParameters();
        // Index i must mean the same global in parameters, values and globalParms, so the loop's
        // two names, the count of 2 and the two records below have to change together.
        for (const char* name : {"a", "b"}) {
            globals.parameters.push_back({name, 0.0, ""});
            globals.values.push_back(1.5);
        }
        globals.count = 2;
        state().globalParms.assign(2, app->fitting().parameterTemplate());
        // Reads the member at each call, so a test can switch modelData after the model has been
        // built.
        ports.modelDataExist = [this] { return modelData; };
        ports.simulationRunning = [] { return false; };
        ports.deleteModelData = [this] { ++deletions; };
        ports.fitReset = [this](bool) { ++resets; };
        ports.restoreValueField = [this](const std::string& text) { restored = text; };
    }
    FitState& state() { return app->fitting().state(); }
    // Built and opened at the first call, not in SetUp, so that a test can first prepare graphs,
    // state or a loaded model that Open is to find. Later calls return the same object with its
    // current row and refusals intact.
    FitDialogModel& Model()
    {
        if (!model) {
            model = std::make_unique<FitDialogModel>(app->fitting(), app->workspace().globalParameters(), app->host(),
                                                     graphs, "%-.14g", ports, nullptr);
            model->Open();
        }
        return *model;
    }
    // A listed parameter of each kind: global b, local "k" of formula 0 of
    // graph 0 (a fitting function), and a model parameter "mu" kept here.
    void ListOneOfEachKind()
    {
        FakeFitGraphs::Formula& f = graphs.AddFormula(0, "F1", {"k"});
        f.code.localValues[0] = 4.0;
        state().globalParms[1].listed = 1;
        // Has to precede the next line, which needs functions[0] and the local records that
        // AddFunction creates unlisted.
        Model().AddFunction(0, 0);
        state().functions[0].localParms[0].listed = 1;
        FitModelParameter p;
        p.record = app->fitting().parameterTemplate();
        p.record.listed = 1;
        state().modelParms.push_back(p);
    }

    // Graphs and ports are declared before the model that is built from them, so they are
    // destroyed after it.
    FakeFitGraphs graphs;
    FitDialogPorts ports;
    std::unique_ptr<FitDialogModel> model;
    bool modelData = false;
    int deletions = 0, resets = 0;
    std::string restored;
};

TEST(FitRowIdentity, EncodesAndDecodesEveryKind)
{
    FitState state;
    // Each size is one more than the highest valid index in the cases: global 2, local 5 and model
    // 8 exist, while 3, 6 and 9 lie just beyond.
    state.globalParms.resize(3);
    state.functions.resize(2);
    // Curve 4, graph 2 and function 1 all differ, so a decoder that mixes them up fails.
    state.functions[1].curve = 4;
    state.functions[1].graph = 2;
    state.functions[1].localParms.resize(6);
    state.modelParms.resize(9);
    // Rows 0 and 1 are the global ones here; the local and model cases use rows 2 to 5.
    state.globalRows = 2;
    struct Case {
        int row;
        int32_t identity;
        FitParameterKind kind;
        int index, function, graph, formula;
        // Points into the vectors of state, which must not be resized once the cases are set up.
        // An index beyond the end still yields its kind and index, but a null record.
        PARMFITDATA* record;
    } cases[] = {
        {1, GlobalRowIdentity(2), FitParameterKind::Global, 2, -1, -1, -1, &state.globalParms[2]},
        {2, LocalRowIdentity(5, 1), FitParameterKind::Local, 5, 1, 2, 4, &state.functions[1].localParms[5]},
        {3, ModelRowIdentity(8), FitParameterKind::Model, 8, -1, -1, -1, &state.modelParms[8].record},
        {4, LocalRowIdentity(6, 1), FitParameterKind::Local, 6, 1, 2, 4, nullptr}, // beyond the locals
        {5, ModelRowIdentity(9), FitParameterKind::Model, 9, -1, -1, -1, nullptr},
        {0, GlobalRowIdentity(3), FitParameterKind::Global, 3, -1, -1, -1, nullptr},
    };
    // The index sits in the upper 16 bits and the function in the lower 16, giving 327681 here; a
    // model parameter has 0xFFFF in place of a function, giving 589823.
    EXPECT_EQ(LocalRowIdentity(5, 1), (5 << 16) | 1);
    EXPECT_EQ(ModelRowIdentity(8), (8 << 16) | 0xFFFF);
    for (const Case& c : cases) {
        const FitParameterOfRow p = GetParameterOfRow(state, c.row, c.identity);
        EXPECT_EQ(p.kind, c.kind) << c.row;
        EXPECT_EQ(p.index, c.index) << c.row;
        EXPECT_EQ(p.function, c.function) << c.row;
        EXPECT_EQ(p.graph, c.graph) << c.row;
        EXPECT_EQ(p.formula, c.formula) << c.row;
        EXPECT_EQ(p.record, c.record) << c.row;
    }
}

TEST_F(FitDialogModelTest, RowsListGlobalsThenLocalsWithTheirTextsAndUncertainties)
{
    ListOneOfEachKind();
    state().globalParms[1].varied = 1;
    // These numbers would give an uncertainty of sqrt(0.25 * 4) = 1, so the "--" expected below
    // can only come from the undefined value.
    state().globalParms[1].standardError = 0.5;
    state().globalParms[1].variance = 0.25;
    state().globalParms[1].ssePerDf = 4.0;
    // The NaN goes into the live value, not the record; the record's undefined flag is checked
    // after the rows are listed.
    app->workspace().globalParameters().values[1] = std::numeric_limits<double>::quiet_NaN();
    const std::vector<FitParameterGridRow> rows = Model().ParameterRows();
    // Without a model loaded the model parameter has no row.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].number, " 1 ");
    EXPECT_EQ(rows[0].name, "b");
    EXPECT_EQ(rows[0].kind, "G ");
    EXPECT_EQ(rows[0].value, "--");
    EXPECT_EQ(rows[0].uncertainty, "--") << "an undefined value has no uncertainty";
    EXPECT_TRUE(state().globalParms[1].undefined);
    EXPECT_EQ(rows[1].name, "k");
    // The graph number is shown counting from 1, so graph 0 appears as 1.
    EXPECT_EQ(rows[1].kind, "L  (1:F1)");
    EXPECT_EQ(rows[1].value, "4");
    EXPECT_EQ(state().globalRows, 1);
    EXPECT_EQ(Model().variedCount(), 1);

    // The uncertainty: scaled by sqrt(SSE / df), unless error factors are
    // standard deviations and SSE / df is at most 1.
    PARMFITDATA r = app->fitting().parameterTemplate();
    // The three texts follow from variance and SSE / df: sqrt(4 * 0.25) = 1, then the unscaled
    // sqrt(4) = 2 because 0.25 is at most 1, then sqrt(4 * 9) = 6.
    r.standardError = 1.0;
    r.variance = 4.0;
    r.ssePerDf = 0.25;
    EXPECT_EQ(Model().table().UncertaintyText(r), "1");
    state().options.errorsAreSd = 1;
    EXPECT_EQ(Model().table().UncertaintyText(r), "2");
    r.ssePerDf = 9.0;
    EXPECT_EQ(Model().table().UncertaintyText(r), "6");
}

TEST_F(FitDialogModelTest, AFormulaChosenTwiceMakesOneFittingFunction)
{
    graphs.AddFormula(0, "F1", {"k", "m"});
    EXPECT_TRUE(Model().AddFunction(0, 0));
    EXPECT_FALSE(Model().AddFunction(0, 0));
    ASSERT_EQ(state().functions.size(), 1u);
    EXPECT_EQ(Model().currentFunction(), 0);
    EXPECT_EQ(state().functions[0].localParms.size(), 2u);
    EXPECT_FALSE(state().functions[0].localParms[0].listed);
    // ~2 is -3, and this negative number is stored as the curve, which keeps model functions apart
    // from formula indexes, which start at 0.
    EXPECT_TRUE(Model().AddFunction(0, ~2)) << "a model function is a function of its own";
    EXPECT_EQ(state().functions[1].curve, -3);
}

TEST_F(FitDialogModelTest, AModelParameterThatPrintsAlikeChangesNothingAndAsksNothing)
{
    LoadTestModel();
    // Called for its effect: the dialog opens after the test model is loaded, so its model rows
    // exist below.
    Model();
    ASSERT_FALSE(Model().table().modelRows().empty());
    const int f = Model().table().modelRows().front();
    state().modelParms[static_cast<size_t>(f)].record.listed = 1;
    // Listing again gives the newly listed parameter its row 0, which the next line resolves.
    Model().ParameterRows();
    // Its record pointer refers to the live state, so p also shows the values after the later
    // edits.
    const FitParameterOfRow p = Model().ParameterOfRow(0);
    ASSERT_EQ(p.kind, FitParameterKind::Model);
    const double value = Model().table().Value(p);
    // From here a real change would raise the question; the relative change of 1e-9 must not.
    modelData = true;
    EXPECT_EQ(Model().SetParameterValue(0, value * (1 + 1e-9), false, true), 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(deletions, 0);

    // Refused: every record stays; a cell edit series is refused from then on.
    Model().SetCurrentRow(0);
    answers.push_back(platform::answer::No);
    EXPECT_EQ(Model().SetParameterValue(0, value + 1, true, false), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, platform::loadString(fitDialogString::ModelParameterQuestion));
    EXPECT_EQ(boxes[0].caption, platform::loadString(fitDialogString::DeleteModelDataCaption));
    EXPECT_EQ(Model().table().Value(p), value);
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(restored, ShortNumber(value));
    // No answer is queued for this edit: the earlier No is remembered and refuses it.
    EXPECT_FALSE(Model().CellEdited(0, "7", true, false).accepted) << "the user refused the deletion in this series";

    // Accepted: the data go first, then the value is written and the fit reset.
    answers.push_back(platform::answer::Yes);
    const int resetsBefore = resets;
    // With the last argument true the earlier refusal no longer counts, so the question is asked
    // again and takes the queued Yes.
    EXPECT_EQ(Model().CellEdited(0, "7", true, true).accepted, true);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(graphs.recomputed, 1);
    EXPECT_EQ(Model().table().Value(p), 7.0);
    // The old error estimate does not belong to a value typed by hand, so it is replaced by -1.
    EXPECT_EQ(p.record->standardError, -1.0);
    EXPECT_GT(resets, resetsBefore);
}

TEST_F(FitDialogModelTest, StoredValuesMarkTheGraphsThatReadThem)
{
    graphs.AddGraph(true, "Other");
    graphs.AddGraph(true, "Reads globals");
    graphs.AddFormula(1, "Plain");
    FakeFitGraphs::Formula& reader = graphs.AddFormula(2, "Reader");
    // Graph 2 alone has a formula that reads globals, so storing a global must leave graphs 0 and
    // 1 untouched.
    reader.code.usesGlobals = 1;
    state().globalParms[0].listed = 1;
    Model().ParameterRows();
    EXPECT_EQ(Model().SetParameterValue(0, 3.25, false, true), 1);
    EXPECT_EQ(app->workspace().globalParameters().values[0], 3.25);
    EXPECT_EQ(graphs.updated, std::vector<int>{2});
    EXPECT_EQ(Model().SetParameterValue(0, 3.25, false, true), 0) << "an unchanged value";
    // Only the graph of a local parameter is marked; the value goes into the
    // formula's live values, which its code reads.
    graphs.updated.clear();
    // Becomes formula 1 of graph 1, after "Plain"; its local k takes row 1, below global a.
    graphs.AddFormula(1, "Local", {"k"});
    Model().AddFunction(1, 1);
    state().functions.back().localParms[0].listed = 1;
    Model().ParameterRows();
    ASSERT_EQ(Model().parameterRowCount(), 2);
    // Storing only marks the graph; the update happens in UpdateMarkedGraphs below.
    EXPECT_EQ(Model().StoreParameterValue(1, 9.5, false), 1);
    EXPECT_EQ(graphs.graphs[1].formulas[1].code.localValues[0], 9.5);
    Model().UpdateMarkedGraphs();
    EXPECT_EQ(graphs.updated, std::vector<int>{1});
    // Restoring the initial value writes the record's initial value.
    state().functions.back().localParms[0].initialValue = -2.0;
    // With the last argument true the passed 0.0 is ignored in favour of the record's -2.
    EXPECT_EQ(Model().StoreParameterValue(1, 0.0, true), 1);
    EXPECT_EQ(graphs.graphs[1].formulas[1].code.localValues[0], -2.0);
}

TEST_F(FitDialogModelTest, CellEditsThatAreNotNumbersPutTheirReasonIntoTheStatusLine)
{
    state().globalParms[0].listed = 1;
    Model().ParameterRows();
    struct Case {
        std::string typed, status;
    } cases[] = {
        {"abc", "Parameter \"a\" assigned illegal value \"abc\". Incorrect number format. Previous value restored."},
        {"2e200",
         "Parameter \"a\" assigned illegal value 2e+200. Number can not be greater than "
         "1e150. Previous value restored."},
        {"-3,5e151",
         "Parameter \"a\" assigned illegal value -3.5e+151. Number can not be less than "
         "-1e150. Previous value restored."},
        {"-1.#INF",
         "Parameter \"a\" assigned illegal value -1.#INF. Number can not be less than "
         "-1e150. Previous value restored."},
    };
    // Text that is no number is quoted as typed, while a number out of range is printed anew:
    // "-3,5e151" comes back as -3.5e+151, its comma read as a decimal point.
    for (const Case& c : cases) {
        const FitCellEdit edit = Model().CellEdited(0, c.typed, true, true);
        EXPECT_FALSE(edit.accepted) << c.typed;
        EXPECT_EQ(edit.status, c.status);
        EXPECT_EQ(Model().statusState(), 10);
    }
    // All four refused edits must have left the starting value of 1.5.
    EXPECT_EQ(app->workspace().globalParameters().values[0], 1.5);
    EXPECT_TRUE(Model().CellEdited(0, "2,5", true, true).accepted);
    EXPECT_EQ(app->workspace().globalParameters().values[0], 2.5);
}

TEST_F(FitDialogModelTest, RemovingRowsMovesTheCurrentRowAndCountsVariedParameters)
{
    for (PARMFITDATA& r : state().globalParms)
        r.listed = r.varied = 1;
    Model().ParameterRows();
    EXPECT_EQ(Model().variedCount(), 2);
    Model().SetCurrentRow(1);
    EXPECT_TRUE(Model().RemoveParameter(1));
    EXPECT_EQ(Model().currentRow(), 0) << "the new last row";
    EXPECT_EQ(Model().variedCount(), 1);
    // Removal clears the flags but keeps the record, so globalParms still matches the globals by
    // index.
    EXPECT_FALSE(state().globalParms[1].listed || state().globalParms[1].varied);
    EXPECT_TRUE(Model().RemoveParameter(0));
    EXPECT_EQ(Model().currentRow(), -1);
    bool clear = false;
    // With no row left the box falls back to its general texts and is marked invalid.
    const FitParameterBox box = Model().CurrentBox(false, clear);
    EXPECT_EQ(box.removeText, "Remove");
    EXPECT_FALSE(box.valid);
    EXPECT_EQ(box.title, "Current parameter:");
}

TEST_F(FitDialogModelTest, AnEmptyProjectOpensWithNothingCurrentAndTheTimeGraphColumns)
{
    // This first call to Model also opens the dialog; the fixture's globals exist but are
    // unlisted, hence no parameter rows.
    const FitDatasetGrid grid = Model().DatasetGrid(true);
    EXPECT_EQ(Model().currentFunction(), -1);
    EXPECT_EQ(Model().currentDataset(), -1);
    EXPECT_EQ(Model().currentRow(), -1);
    EXPECT_EQ(grid.headers, (std::vector<std::string>{"No.", "Name     ", "tMin    ", "tMax    ", "Use?"}));
    EXPECT_EQ(grid.label, "Fitted datasets corresponding to the selected fitting function:");
    EXPECT_TRUE(Model().FunctionRows().empty());
    EXPECT_TRUE(Model().ParameterRows().empty());
}

TEST_F(FitDialogModelTest, CommandsThatChangeTheSetUpAreRefusedWhileAFitRuns)
{
    state().globalParms[0].listed = 1;
    Model().ParameterRows();
    Model().SetCurrentRow(0);
    // Set only after the row is listed and current, so that the refusals come from the running fit
    // and not from a missing row.
    Model().SetFitting(true);
    EXPECT_FALSE(Model().RemoveParameter(0));
    EXPECT_FALSE(Model().ToggleVary(0));
    // Two commands are refused, yet exactly one box appears.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, platform::loadString(fitDialogString::RefusedWhileFitting));
    EXPECT_TRUE(state().globalParms[0].listed);
}

} // namespace
