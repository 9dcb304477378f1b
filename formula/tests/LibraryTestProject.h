/*
 * Extends the evaluator project with real calls into a loaded library. A function is bound once
 * for running and declared once for the compiler, and both lists use the same index, which is how
 * a compiled call finds its target. Formulas are compiled through the project so that their value
 * tables are known when a call has to decide whether an address belongs to it.
 */
#pragma once
// An evaluator test project whose user library functions come from the test
// library (tests/userlib/TestUserLibrary.c).

#include "formula/testing/EvalTestProject.h"

#include "formula/UserLibrary.h"

#include "platform/testing/TestLibraries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace formula::testing {

inline std::string testLibraryPath()
{
    return testLibraryFile("TestUserLibrary");
}

class LibraryTestProject : public EvalTestProject {
public:
    std::shared_ptr<UserLibrary> library = UserLibrary::load(testLibraryPath());
    std::vector<UserFunction> functions;
    // Raw pointers, so each compiled formula must outlive the library calls made through this
    // project.
    std::vector<const OPDATA*> formulaCodes; // value tables that loc may point into

    // Declares library function `name` with its declared argument count.
    void addFunction(const std::string& name, int declaredCount)
    {
        // The function is added to both lists even if binding fails, which keeps the indices of
        // later functions aligned.
        UserFunction function;
        std::string error;
        EXPECT_TRUE(BindUserFunction(function, library, name, declaredCount, &error)) << error;
        functions.push_back(function);
        context.dlls.push_back({name, declaredCount, true});
    }

    std::unique_ptr<CompiledFormula> formula(const std::string& text, Target target = Target::CoordinateFormula)
    {
        auto compiled = compileFormula(*this, text, target);
        EXPECT_FALSE(compiled->outcome.eq.errorFlag) << text << ": " << compiled->outcome.eq.message;
        formulaCodes.push_back(&compiled->outcome.code);
        return compiled;
    }

    int dllFunctionCount() const override { return static_cast<int>(functions.size()); }
    DllCallOutcome callDll(const DllCallSite& site) override
    {
        return CallUserFunctionAt(functions[site.function], site, *this,
                                  [this](const double* address) { return ownsAddress(address); });
    }

private:
    // An address counts as owned when it lies in the value table of a registered formula or a
    // compiled subroutine. The end is exclusive: with 4 slots, values + 3 is accepted and values +
    // 4 is not.
    bool ownsAddress(const double* address) const
    {
        auto inTable = [address](const OPDATA& code) {
            return code.values && address >= code.values && address < code.values + code.nSlots;
        };
        for (const OPDATA* code : formulaCodes)
            if (inTable(*code))
                return true;
        for (const CompileOutcome& subroutine : subroutineCode)
            if (inTable(subroutine.code))
                return true;
        return false;
    }
};

} // namespace formula::testing
