#pragma once
// "Parameter name and value" (CNewParmDialog): one row of the parameter list
// — its name, checked against every name it must not repeat, its value and
// its expression, compiled when its field is left and calculated on request.
#include "program/IdentifierRules.h"
#include "program/ParameterExpression.h"

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;

class CNewParmDialog : public QDialog {
public:
    // What OK changed.
    enum Result { NothingChanged = 0, ExpressionChanged = 1, NameOrValueChanged = 2, AllChanged = 3 };

    // Edits `record`, row `row` of a list whose names (the edited row's
    // among them, at `row`) are `names.workingList`. With `calculation`,
    // the expression is compiled and calculated with `rows` (the list's)
    // standing in for the stored parameters.
    CNewParmDialog(int row, formula::PARMDATA record, bool local, program::NameSpaces names, std::string valueFormat,
                   QWidget* parent, program::GlobalParameterCalculation* calculation = nullptr,
                   std::vector<formula::PARMDATA> rows = {});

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
    // compiler's message. NaN for a blank field.
    double CalculateExpression(bool compileOnly);

    formula::PARMDATA m_record;
    program::NameSpaces m_names;
    program::GlobalParameterCalculation* m_calculation;
    std::vector<formula::PARMDATA> m_rows;
    std::string m_valueFormat;
    int m_row;
    bool m_local;
    int m_result = NothingChanged;
    QLineEdit* m_name;
    QLineEdit* m_expression;
    QLineEdit* m_value;
    QLabel* m_status;
};
