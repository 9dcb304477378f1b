#pragma once
// Controls of the fitting dialogs, made in code at their first places, with
// their control identifiers as object names (tests find them by these).
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <string>

namespace analysis {

QString Q(const std::string& text);

QPushButton* MakeButton(QWidget* parent, int id, const QString& text, const QRect& place);
QLabel* MakeLabel(QWidget* parent, int id, const QString& text, const QRect& place);
QLineEdit* MakeEdit(QWidget* parent, int id, const QRect& place, bool readOnly = false);
QCheckBox* MakeCheck(QWidget* parent, int id, const QString& text, const QRect& place);
QRadioButton* MakeRadio(QWidget* parent, int id, const QString& text, const QRect& place);
QComboBox* MakeCombo(QWidget* parent, int id, const QRect& place);

// The control `id` of `dialog` (by object name), or null.
template <class Control> Control* FindControl(QWidget& dialog, int id)
{
    return dialog.findChild<Control*>(QString::number(id));
}

// A text shown in a control without its signals firing.
void SetEditText(QLineEdit* edit, const std::string& text);

} // namespace analysis
