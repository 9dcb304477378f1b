#pragma once
// The working list of the "Parameter values" dialog: global parameters, or
// the local parameters of one formula or subroutine, edited on copies with
// their fitting records (when the parameters may be fitted) and the marks of
// rows made since the last apply. The stores change only when the list is
// applied (ApplyGlobalParameters, ApplyLocalParameters).
#include "core/FitRecords.h"
#include "core/FormulaData.h"
#include "formula/EqData.h"

#include <string>
#include <string_view>
#include <vector>

namespace program {

class ParameterList {
public:
    // `fitted`: the rows keep fitting records (`fitRecords`, one per row;
    // new rows take `fitTemplate`).
    ParameterList(std::vector<formula::PARMDATA> rows, bool local, bool fitted,
                  std::vector<PARMFITDATA> fitRecords = {}, PARMFITDATA fitTemplate = {});

    bool isLocal() const { return m_local; }
    bool usesFitRecords() const { return m_fitted; }
    int count() const { return static_cast<int>(m_rows.size()); }
    const formula::PARMDATA& row(int index) const { return m_rows.at(static_cast<size_t>(index)); }
    const std::vector<formula::PARMDATA>& rows() const { return m_rows; }
    const std::vector<PARMFITDATA>& fitRecords() const { return m_fitRecords; }
    bool isNewRow(int index) const { return m_newRows.at(static_cast<size_t>(index)) != 0; }
    // The names of the rows, without row `except`.
    std::vector<std::string> names(int except = -1) const;

    // A local list holds at most 20 parameters; a global one has no limit.
    bool CanGrow() const;
    // A new row at `position` (0 to count), marked new.
    void Insert(int position, formula::PARMDATA record);
    // A copy of row `source` named `name` behind it; its fitting record keeps
    // the source's bounds and initial value. Returns the new row's index.
    int Duplicate(int source, std::string name);
    // Row `index` takes `record`; when its name or value changed, its
    // fitted standard error is no longer available.
    void Replace(int index, formula::PARMDATA record, bool nameOrValueChanged);
    // Removes row `index`; true when its fitting record was varied (the fit
    // must then be reset).
    bool Remove(int index);
    void SetValue(int index, double value) { m_rows.at(static_cast<size_t>(index)).value = value; }

    // After an apply: every new row gives its value to its fitting record's
    // initial value, and no row counts as new any more.
    void TakeNewRowValues();

private:
    std::vector<formula::PARMDATA> m_rows;
    std::vector<PARMFITDATA> m_fitRecords;
    std::vector<int> m_newRows;
    PARMFITDATA m_fitTemplate;
    bool m_local;
    bool m_fitted;
};

// Row `index` of the list as "%d\t%s = " and the value in `valueFormat`
// (the project's parameter value format): the 1-based number, the name and
// the value.
std::string ParameterRowText(int index, const formula::PARMDATA& record, std::string_view valueFormat);
// A value in the parameter value format ("%-.14g" when that is no single
// floating conversion).
std::string FormatParameterValue(double value, std::string_view valueFormat);

// The editing dialog's expression field takes lines this long, so that an
// expression longer than a record takes reaches the cut below with its
// warning instead of being cut by the field without a word.
inline constexpr int kExpressionFieldLength = 1999;

// What the editing dialog makes of its expression field: the first line,
// trimmed of blanks at both ends. Longer than the 100 characters a record
// takes, it is cut to its first 97 and "..." and `warning` says so; the cut
// text is shown and stored with its mark, and never calculated.
struct ExpressionEntry {
    std::string text;
    std::string warning; // the text was cut, now or before
    bool cutNow = false; // the warning is due and the cut text goes back into the field

    bool calculable() const { return warning.empty(); }
};
// `cutBefore`: the text an earlier cut left in the field, not calculable
// until the user changes it.
ExpressionEntry ReadExpressionField(std::string_view typed, std::string_view cutBefore = {});
// A blank expression is none.
bool IsBlankExpression(std::string_view expression);

// The global parameters take the working rows: records and values. The
// value array that compiled code reads stays in place while the count stays;
// returns true when it was replaced (the code must be compiled again).
bool ApplyGlobalParameters(GlobalParameters& store, const std::vector<formula::PARMDATA>& rows);

// The two copies of one program: its open window's and its store's.
struct ProgramCopies {
    formula::EQDATA& workingRecord;
    formula::EQDATA& storedRecord;
    formula::OPDATA& workingCode;
    formula::OPDATA& storedCode;
};

// A program's local parameters take the working rows: both records get them,
// and the program's array of live values their values. While the count stays
// the array stays; otherwise both code objects get a new one and the program
// must be compiled again (returns true).
bool ApplyLocalParameters(const ProgramCopies& program, const std::vector<formula::PARMDATA>& rows);

} // namespace program
