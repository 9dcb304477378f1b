#pragma once
// "Parameter name and value" (CNewParmDialog): one row of the parameter list
// — its name, checked against every name it must not repeat, its value and
// its expression, compiled when its field is left and calculated on request.
#include "program/IdentifierRules.h"
#include "program/ParameterExpression.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;

class CNewParmDialog : public QDialog {
public:
    static constexpr uint32_t kDialogId = 4301;
    // What OK changed.
    enum Result { NothingChanged = 0, ExpressionChanged = 1, NameOrValueChanged = 2, AllChanged = 3 };

    // Edits `record`, row `row` of a list whose names (the edited row's
    // among them, at `row`) are `names.workingList`. With `calculation` and
    // the parent's `list`, the expression is compiled and calculated with
    // the list standing in for the stored parameters; rows of the list
    // other than `selected` take the values a calculation left in them.
    CNewParmDialog(int row, formula::PARMDATA record, bool local, program::NameSpaces names, std::string valueFormat,
                   QWidget* parent, program::ParameterCalculation* calculation = nullptr,
                   program::ParameterList* list = nullptr, int selected = -1);

    // Told when a calculation changed other rows of the parent's list.
    void setOnOtherRowsChanged(std::function<void()> changed) { m_otherRowsChanged = std::move(changed); }

    const formula::PARMDATA& record() const { return m_record; }
    int result() const { return m_result; }
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* expressionEdit() const { return m_expression; }
    QLineEdit* valueEdit() const { return m_value; }
    QLabel* status() const { return m_status; }

    // "Calculate": the value field takes the expression's value.
    void OnCalculate();
    // Leaving the changed expression field compiles it, to show its errors.
    void OnExpressionEdited();

    // OK: the name and the value are checked; the dialog stays open on a
    // refusal.
    void accept() override;

private:
    // Compiles (or calculates) the expression field; the status shows the
    // compiler's message. NaN for a blank field; none for a field too long
    // for the record, which is cut with a warning and not calculated.
    std::optional<double> CalculateExpression(bool compileOnly);
    // The expression field as it is stored; a text too long for the record
    // is cut with a warning and the cut text shown in the field.
    program::ExpressionEntry ReadExpressionField();

    formula::PARMDATA m_record;
    program::NameSpaces m_names;
    program::ParameterCalculation* m_calculation;
    program::ParameterList* m_list;
    int m_selected;
    std::function<void()> m_otherRowsChanged;
    std::string m_valueFormat;
    std::string m_cutExpression; // what the last cut left in the expression field
    // The not-a-number text that Calculate wrote into the value field, which
    // OK takes as that value: the number entry refuses the text as typed.
    std::string m_calculatedNaNText;
    double m_calculatedNaN = 0;
    int m_row;
    bool m_local;
    int m_result = NothingChanged;
    QLineEdit* m_name;
    QLineEdit* m_expression;
    QLineEdit* m_value;
    QLabel* m_status;
};
