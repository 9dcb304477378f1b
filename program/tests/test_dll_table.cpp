// The user library function table: binding, list lines, Apply and a call of
// a test library's function from a formula compiled after Apply.
#include "program/DllTable.h"

#include "core/GraphApp.h"
#include "formula/Compiler.h"
#include "formula/Evaluator.h"
#include "platform/testing/TestLibraries.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace program {
namespace {

namespace fs = std::filesystem;

// Compiles the text against the app and runs it once. The compile check is an EXPECT because
// ASSERT needs a function returning void, so a failed compile is reported and the evaluation still
// goes on. Call it after ApplyDllFunctions, which fills the table the text's calls rely on.
double RunFormula(CGraphApp& app, const std::string& text)
{
    formula::EQDATA eq;
    formula::OPDATA code;
    const formula::FormulaGraph graph{false, 0};
    formula::CompileProgram(app.formulas(), text, &eq, &code, &graph, -1, 0);
    EXPECT_EQ(eq.errorFlag, 0) << eq.message;
    formula::Evaluator evaluator(app.formulas());
    formula::EvalRequest request;
    request.code = &code;
    request.equation = &eq;
    request.graph = &graph;
    evaluator.Evaluate(request);
    return request.result;
}

TEST(DllTable, AppliedDeclarationsAreBoundAndCalledFromFormulas)
{
    CGraphApp app;
    // Row 0 alone is expected to bind; the others fail on a missing file, a missing export and a
    // library named without its folder.
    const std::vector<DllDeclaration> working = {
        {testLibraryFile("TestUserLibrary"), "weighted3", "w3", 3},
        {"/nowhere/libmissing.so", "f", "missing", 0},
        {testLibraryFile("TestUserLibrary"), "noSuchExport", "absent", 1},
        {"libTestUserLibrary.so", "weighted3", "relative", 3}, // never searched for
    };
    DllFunctions& table = app.workspace().dllFunctions();
    ASSERT_TRUE(ApplyDllFunctions(table, working, true));
    ASSERT_EQ(table.Count(), 4);
    EXPECT_NE(table.functions[0].address, nullptr);
    // A row that fails to bind keeps its place with a null address, so table positions still match
    // the declared rows.
    for (int j = 1; j < 4; ++j)
        EXPECT_EQ(table.functions[static_cast<size_t>(j)].address, nullptr) << j;
    EXPECT_EQ(DeclarationsOf(table), working);
    EXPECT_EQ(RunFormula(app, "w3(1, 2, 3)"), 321.0);

    EXPECT_EQ(DllListLine(1, BindDeclaration(working[0])),
              "1\tw3:  weighted3 (3), " + testLibraryFile("TestUserLibrary"));
    EXPECT_EQ(DllListLine(2, BindDeclaration(working[1])), "2\tmissing (?\?\?):  f (0), /nowhere/libmissing.so");

    // Nothing changed: nothing to do.
    EXPECT_FALSE(ApplyDllFunctions(table, working, false));
}

TEST(DllTable, ALibraryReplacedOnDiskIsBoundAgainByApply)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("curvidor-dll-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path library = folder / "libUser.so";
    fs::copy_file(testLibraryFile("TestUserLibrary"), library, fs::copy_options::overwrite_existing);
    CGraphApp app;
    DllFunctions& table = app.workspace().dllFunctions();
    const std::vector<DllDeclaration> working = {{library.string(), "constant42", "c42", 0}};
    ASSERT_TRUE(ApplyDllFunctions(table, working, true));
    EXPECT_FALSE(ApplyDllFunctions(table, working, false));

    // A new file under the same path (a rebuilt library).
    const fs::path rebuilt = folder / "libUser.so.new";
    // The copy is made beside the library and then renamed over it, so the path gets a new file
    // while the old one, still loaded, is not written to.
    fs::copy_file(testLibraryFile("TestUserLibrary"), rebuilt);
    fs::rename(rebuilt, library);
    // The rows are the same and the last argument is false, so the changed file alone must cause
    // the new binding.
    EXPECT_TRUE(ApplyDllFunctions(table, working, false));
    EXPECT_NE(table.functions[0].address, nullptr);
    EXPECT_EQ(RunFormula(app, "c42()"), 42.0);

    // A removed file: rebound, and unbound now.
    table.functions.clear(); // the library goes before its file
    ASSERT_TRUE(ApplyDllFunctions(table, working, true));
    fs::remove_all(folder);
    EXPECT_TRUE(ApplyDllFunctions(table, working, false));
    EXPECT_EQ(table.functions[0].address, nullptr);
}

TEST(DllTable, ArgumentCountsHintsAndExamples)
{
    struct Rounding {
        double typed;
        int count;
    } roundings[] = {{2.5, 3}, {-2.5, -2}, {19.6, 20}, {-0.4, 0}, {3.0, 3}};
    // Halves go up, not away from zero: 2.5 gives 3, but -2.5 gives -2.
    for (const Rounding& r : roundings)
        EXPECT_EQ(RoundArgumentCount(r.typed), r.count) << r.typed;

    // The name is trimmed, and its own letter is skipped among the arguments: b with three
    // arguments gets a, c, d.
    EXPECT_EQ(DllCallExample(" b\t", 3), "An example of the function call:  b(a,c,d)");
    EXPECT_EQ(DllCallExample("f", 0), "An example of the function call:  f()");
    EXPECT_NE(DllPrototypeHint(0).find("double func(long *ier)"), std::string::npos);
    EXPECT_NE(DllPrototypeHint(-1).find("double func(long *ier, double *arg)\n"), std::string::npos);
    EXPECT_NE(DllPrototypeHint(2).find("double func(long *ier, double arg1, double arg2)\nIn order to pass addresses"),
              std::string::npos);
    // A negative count means arguments passed by address; for -7 the list is cut after the third
    // and ends with the seventh.
    EXPECT_NE(DllPrototypeHint(-7).find("(long *ier, double *arg1, double *arg2, double *arg3, ..., double *arg7)\n"),
              std::string::npos);
}

} // namespace
} // namespace program
