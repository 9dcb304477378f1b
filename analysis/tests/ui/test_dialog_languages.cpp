// Every text the analysis and fitting dialogs show comes by identifier:
// opened under a language that marks each built-in text, a dialog shows no
// text left unmarked.
#include "analysis/FitDialogModel.h"
#include "analysis/FitDialogStrings.h"
#include "analysis/FitFunctionChoice.h"
#include "analysis/testing/FakeAnalysisServices.h"
#include "analysis/testing/FakeFitGraphs.h"
#include "analysis/ui/AnalysisDialog.h"
#include "analysis/ui/DataSetOptDlg.h"
#include "analysis/ui/FitFunctionTarget.h"
#include "analysis/ui/NLSFDialog.h"
#include "analysis/ui/NLSFNewDataSet.h"
#include "analysis/ui/NLSFNewFormula.h"
#include "analysis/ui/NLSFNewModelFunc.h"
#include "analysis/ui/NLSFNewParm.h"
#include "analysis/ui/NLSFOptionsDialog.h"
#include "analysis/ui/SmoothingDialog.h"
#include "core/testing/ModelHostFixture.h"
#include "frame/testing/MarkedLanguage.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>

namespace analysis_dialog_languages {

using namespace analysis;

// What the dialogs work on: a time graph with a formula and a free curve,
// fitted by the formula over the curve.
struct Session {
    // Fills one fitted dataset and one spare free curve, so that dialogs built on the session have
    // rows and list entries to show. Graph "1" gets curve "2" and formula "3", which is then
    // chosen as the fitting function and given a dataset to fit.
    Session(CGraphApp& app)
        : app(app)
    {
        RegisterFitDialogStrings();
        FakeFitGraphs::Graph& time = graphs.AddGraph(true, "1");
        time.xDatasets = {{0.0, 1.0, 2.0, 3.0}};
        time.curves = {{"2", {1, 2, 3, 4}, 0}};
        graphs.AddFormula(0, "3");
        bool appended = false;
        FitState& state = app.fitting().state();
        const int k = ChooseFitFunction(state, 0, 0, 0, {}, app.fitting().parameterTemplate(), appended);
        AddFitDataset(state, k, ~0, app.fitting().fittedDatasetTemplate(), graphs, app.host(), "%g");
        // The second graph goes to the analysis services, which the data analysis and smoothing
        // dialogs read instead of the fit graphs.
        AddFreeCurve(services.AddGraph(true, "4"), {0, 1, 2}, {1, 2, 3}, "5");
    }
    // Gathers what CNLSFDialog works on out of the app and this session, so both have to outlive
    // the dialog opened with it.
    FitDialogParts parts()
    {
        return {app.fitting(), app.workspace(), app.host(), app.formulas(), app.windows(), graphs, "%g", {}};
    }

    CGraphApp& app;
    FakeFitGraphs graphs;
    FakeAnalysisServices services;
    AnalysisSettings settings;
    // Set by the ParameterChoice case alone. Its dialog takes the model by reference, and the
    // session outlives the window because the test declares it first.
    std::unique_ptr<FitDialogModel> model;
};

// Lets the formula and model function choices open without a fitting dialog behind them: it
// reports graph 0 and ignores what is chosen.
struct NoTarget : FitFunctionTarget {
    int currentGraph() const override { return 0; }
    void FunctionChosen(int, int) override { }
    void RefreshFunctionNames() override { }
    bool RemoveFunctionOf(int, int) override { return false; }
    void RefreshAfterRemoval() override { }
};

struct Case {
    const char* name;
    // The caller owns the returned widget and must destroy it before the session it was opened on.
    std::function<std::unique_ptr<QWidget>(Session&)> open;
};

// GoogleTest finds this overload through the namespace of Case and prints the name for a failing
// parameter instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

NoTarget g_target;

const Case kCases[] = {
    {"DataAnalysis", [](Session& s) { return std::make_unique<CAnalysisDialog>(s.services, s.settings, nullptr); }},
    {"Smoothing", [](Session& s) { return std::make_unique<CSmoothingDialog>(s.services, s.settings, nullptr); }},
    {"Fitting", [](Session& s) { return std::make_unique<CNLSFDialog>(s.parts()); }},
    {"FittingOptions",
     [](Session& s) { return std::make_unique<CNLSFOptionsDialog>(s.app.fitting(), false, nullptr); }},
    {"DatasetOptions",
     [](Session& s) {
         // The dialog is opened editable (false for read-only) on function 0 and dataset 0, the
         // pair the session has just set up.
         return std::make_unique<CDataSetOptDlg>(s.app.fitting(), s.graphs, s.app.host(), s.app.windows(), "%g", false,
                                                 0, 0, nullptr);
     }},
    {"DatasetChoice", [](Session& s) { return std::make_unique<CNLSF_NewDataSet>(s.graphs, 0, nullptr); }},
    {"FormulaChoice",
     [](Session& s) { return std::make_unique<CNLSF_NewFormula>(s.graphs, s.app.windows(), &g_target, nullptr); }},
    {"FormulaManager",
     [](Session& s) { return std::make_unique<CNLSF_NewFormula>(s.graphs, s.app.windows(), nullptr, nullptr); }},
    {"ModelFunctionChoice",
     [](Session& s) { return std::make_unique<CNLSF_NewModelFunc>(s.graphs, s.app.windows(), g_target, nullptr); }},
    {"ParameterChoice",
     [](Session& s) {
         s.model = std::make_unique<FitDialogModel>(s.app.fitting(), s.app.workspace().globalParameters(), s.app.host(),
                                                    s.graphs, "%g", FitDialogPorts{}, nullptr);
         // The model is opened before the dialog is built over it.
         s.model->Open();
         return std::make_unique<CNLSF_NewParm>(*s.model, s.app.windows(), nullptr);
     }},
};

class DialogLanguage : public ModelHostTest, public ::testing::WithParamInterface<Case> { };

TEST_P(DialogLanguage, ShowsOnlyTextsTakenByIdentifier)
{
    {
        // The inner block ends this session before the app is replaced, since the session keeps a
        // reference to the app it was given.
        Session english(*app);
        GetParam().open(english); // registers the dialog's texts before the language is built
    }
    app = std::make_unique<CGraphApp>();
    Session session(*app);
    MarkedLanguage marked;
    const std::unique_ptr<QWidget> window = GetParam().open(session);
    const QStringList unmarked = UnmarkedTexts(*window);
    // On failure the message lists the offending texts, joined by bars, so one run names all that
    // were found.
    EXPECT_TRUE(unmarked.isEmpty()) << unmarked.join(QStringLiteral(" | ")).toStdString();
}

// The case name becomes the end of the test name, as in .../DataAnalysis, so names must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(AnalysisDialogs, DialogLanguage, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace analysis_dialog_languages
