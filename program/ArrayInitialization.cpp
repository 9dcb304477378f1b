/*
 * Compiles an array's initialiser text and runs it to fill the array. Compilation starts from
 * copies of the program's record and code when there are any; the run then goes through the
 * project's shared calculation request, which is filled, waited on and cleared again. Afterwards
 * the code's flags tell what else the run may have changed.
 */
#include "program/ArrayInitialization.h"

#include "core/FormulaProject.h"
#include "core/FormulaWorkspace.h"
#include "formula/CalcContext.h"
#include "formula/Compiler.h"
#include "formula/Opcodes.h"
#include "formula/RuntimeErrors.h"
#include "graph/CurvePipeline.h"
#include "platform/StringTable.h"
#include "program/ArrayDefinition.h"
#include "program/ArrayStrings.h"

namespace program {

CompiledInitializer CompileArrayInitializer(FormulaProject& formulas, const formula::ARRAYDATA& array,
                                            const InitializerContext& context)
{
    CompiledInitializer result;
    if (context.programRecord && context.programCode) {
        result.record = *context.programRecord;
        result.code.CopyFrom(*context.programCode);
    }
    // The copied record may carry an error or message from the program, and both would otherwise
    // be taken for the initialiser's own below.
    result.record.errorFlag = 0;
    result.record.status = 0;
    result.record.message.clear();
    ResetEvaluationState(result.code);

    const std::string text = FieldText(array.initializer, sizeof array.initializer);
    if (InitializerIsBlank(text))
        return result;
    if (InitializerAssigns(text)) {
        RegisterArrayStrings();
        result.message = platform::loadString(array_ids::AssignmentInExpression);
        return result;
    }
    result.record.name = FieldText(array.name, sizeof array.name).substr(0, 1000);
    // Set only around the compilation, so later compilations do not see this array as the one
    // being initialised.
    formulas.setInitialiserArray(&array);
    formula::CompileProgram(formulas, text, &result.record, &result.code, context.graph, -1, 0);
    formulas.setInitialiserArray(nullptr);
    result.compiled = result.record.errorFlag == 0;
    result.message = result.record.message;
    return result;
}

namespace {

void PresetSystemValues(double* system, const formula::ARRAYDATA& array, const InitializerContext& context,
                        int storedTimes)
{
    using namespace formula;
    system[SysIPoint] = 1;
    system[SysNPoints] = system[SysIEnd] = array.elementCount;
    system[SysIStart] = 1;
    system[SysNTimes] = storedTimes;
    for (int variable : {SysNLSF, SysIDat, SysNDat, SysIXpoint, SysIBase, SysIER, SysAbsErr, SysNEval, SysCurForm})
        system[variable] = 0;
    // The graph number counts from 0 and the system value from 1, which leaves 0 to mean no graph.
    system[SysCurGraph] = context.graph ? context.graphNumber + 1 : 0;
}

ArrayChanges ChangesOf(const formula::OPDATA& code, bool withProgram)
{
    ArrayChanges changes = {1, 0, 0};
    // Without a subroutine, a DLL call or a write by reference, only the first entry is set,
    // whatever the other flags say.
    if (!code.callsSubroutines && !code.callsDll && !code.writesByReference)
        return changes;
    // A DLL call counts as a change as soon as globals are used, because what it writes cannot be
    // seen in the code; globals passed by location count only together with a write by reference.
    changes[1] =
        code.writesGlobals || (code.usesGlobals && (code.callsDll || (code.passesGlobalLoc && code.writesByReference)));
    changes[2] = withProgram && code.usesLocals && (code.callsDll || (code.passesLocalLoc && code.writesByReference));
    return changes;
}

} // namespace

std::string RunArrayInitialization(FormulaProject& formulas, FormulaWorkspace& workspace, formula::ARRAYDATA& array,
                                   CompiledInitializer& initializer, const InitializerContext& context, int storedTimes,
                                   ArrayChanges& changes)
{
    workspace.subroutines().resetRunStates = 1;
    ResetEvaluationState(initializer.code);
    PresetSystemValues(formulas.systemValues(), array, context, storedTimes);

    formula::CALCCONTEXT& request = formulas.calcRequest();
    request = formula::CALCCONTEXT{};
    request.pGraph = context.graph;
    const bool timeGraph = context.graph && context.graph->timeGraph;
    // Code that reads the time or the coordinate functions runs at the
    // graph's stored time.
    if (context.graph && !timeGraph && (initializer.code.usesFx || initializer.code.usesT))
        request.timeIndex = context.graphTimeIndex;
    // Has to follow the choice of the time index above; index 0 is shown to the code as 1.
    if (context.graph)
        formulas.systemValues()[formula::SysITime] = request.timeIndex + 1;
    request.t = context.graph ? context.graphTime : 0.0;
    request.x = timeGraph
        ? context.graphTime
        : (context.programCode && context.programCode->values ? context.programCode->values[formula::SysX] : 0.0);
    request.formulaIndex = context.formula;
    request.graphNumber = context.graphNumber;
    request.pEqData = &initializer.record;
    request.pCode = &initializer.code;
    formulas.setArrayJob(&array);
    formulas.RunCalculationAndWait();
    // The wait above must be over before the job and the request are cleared, since both point at
    // objects owned by the caller.
    formulas.setArrayJob(nullptr);
    request = formula::CALCCONTEXT{};

    std::string message = formula::RuntimeErrorText(initializer.code, context.subroutine, formulas);
    if (message.empty())
        message = initializer.record.message;
    changes = ChangesOf(initializer.code, context.programRecord != nullptr);
    return message;
}

bool InitializerMayModifyArrays(const formula::OPDATA& code)
{
    // A DLL call counts as a possible write once the code uses user arrays.
    return code.writesArrays || (code.usesUserArrays && code.callsDll);
}

} // namespace program
