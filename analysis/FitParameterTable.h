#pragma once
// The parameters the fitting dialog lists: which parameter a row of its
// parameter grid shows (the row's identity, kept as the row's item data),
// the rows in their order (global parameters, the local parameters of each
// formula fitting function, the model parameters), their texts, and where
// each parameter's current value lives.
#include <cstdint>
#include <string>
#include <vector>

#include "core/FitRecords.h"

struct GlobalParameters;
struct MODELRECORD;

namespace analysis {

class FitGraphs;

enum class FitParameterKind { Global, Local, Model };

// Row identities: a global parameter's index; (p << 16) | k for local
// parameter p of fitting function k (k below 0x8000); (f << 16) | 0xFFFF for
// entry f of the model parameters offered for fitting.
int32_t GlobalRowIdentity(int index);
int32_t LocalRowIdentity(int parameter, int function);
int32_t ModelRowIdentity(int index);

// The model parameters a fit may vary: every named double parameter of the
// model's records with a value, in record and descriptor order, each with a
// copy of `recordTemplate` holding its current value as initial value.
std::vector<FitModelParameter> FittableModelParameters(const MODELRECORD& model, const PARMFITDATA& recordTemplate);

// The parameter of a row. For a local parameter also its fitting function
// and that function's graph and formula (-1 for the others).
struct FitParameterOfRow {
    FitParameterKind kind = FitParameterKind::Global;
    int index = -1;
    int function = -1;
    int graph = -1;
    int formula = -1;
    PARMFITDATA* record = nullptr; // null when the identity names nothing
    bool valid() const { return record != nullptr; }
};

// Decodes data row `row` carrying `identity`: rows below state.globalRows
// are global parameters, the others local or model parameters by bit 15.
FitParameterOfRow GetParameterOfRow(FitState& state, int row, int32_t identity);

class FitParameterTable {
public:
    struct Row {
        int32_t identity = 0;
        std::string name;
        std::string kind; // "G ", "L  (g:Fj)", "M "
    };

    FitParameterTable(FitState& state, GlobalParameters& globals, MODELRECORD& model, FitGraphs& graphs);

    // With a model loaded: fills the fitting state's model parameters when
    // it has none (every double parameter, flagged or not, that has a short
    // name, its value as current and initial value), then the model rows:
    // the entries whose parameter is an unflagged double.
    void PrepareModelParameters(bool modelLoaded, const PARMFITDATA& recordTemplate);
    const std::vector<int>& modelRows() const { return m_modelRows; }

    // The listed parameters, in grid order.
    std::vector<Row> ListedRows() const;
    // How many of ListedRows() are global parameters.
    int ListedGlobalCount() const;

    std::string Name(const FitParameterOfRow& p) const;
    // The description of entry `index` of the model parameters.
    std::string Description(int index) const;
    const GlobalParameters& globals() const { return m_globals; }
    // The parameter's current value; NaN when it has none.
    double Value(const FitParameterOfRow& p) const;
    // Writes `value` where the parameter lives. A local parameter is written
    // into its formula's local values, or, while its compiled code has none,
    // into the formula's record of it, which no code reads.
    void Write(const FitParameterOfRow& p, double value);

    // "%-.6g" of the value, or "--" for a value that is not finite (which
    // marks the record's value undefined and its uncertainty unknown).
    std::string ValueText(const FitParameterOfRow& p);
    // The uncertainty as the grid shows it, "--" when the record holds none.
    std::string UncertaintyText(const PARMFITDATA& record) const;

private:
    FitState& m_state;
    GlobalParameters& m_globals;
    MODELRECORD& m_model;
    FitGraphs& m_graphs;
    std::vector<int> m_modelRows;
};

// "%-.6g" in the program's number forms.
std::string ShortNumber(double value);

} // namespace analysis
