/*
 * Makes the controls of a dialog at fixed places and names each after its number, which is what
 * FindControl looks for.
 */
#include "analysis/ui/FitControls.h"

#include <QSignalBlocker>

namespace analysis {

namespace {

// Returns the control with its own type, so a Make function can place it and hand it on in one
// expression. The parent passed to the constructor owns it.
template <class Control> Control* Placed(Control* control, int id, const QRect& place)
{
    control->setObjectName(QString::number(id));
    control->setGeometry(place);
    return control;
}

} // namespace

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QPushButton* MakeButton(QWidget* parent, int id, const QString& text, const QRect& place)
{
    auto* button = Placed(new QPushButton(text, parent), id, place);
    button->setAutoDefault(false);
    return button;
}

QLabel* MakeLabel(QWidget* parent, int id, const QString& text, const QRect& place)
{
    return Placed(new QLabel(text, parent), id, place);
}

QLineEdit* MakeEdit(QWidget* parent, int id, const QRect& place, bool readOnly)
{
    auto* edit = Placed(new QLineEdit(parent), id, place);
    edit->setReadOnly(readOnly);
    return edit;
}

QCheckBox* MakeCheck(QWidget* parent, int id, const QString& text, const QRect& place)
{
    return Placed(new QCheckBox(text, parent), id, place);
}

QRadioButton* MakeRadio(QWidget* parent, int id, const QString& text, const QRect& place)
{
    auto* radio = Placed(new QRadioButton(text, parent), id, place);
    // Qt would otherwise clear the other radio buttons under the same parent, even those of
    // another group.
    radio->setAutoExclusive(false);
    return radio;
}

QComboBox* MakeCombo(QWidget* parent, int id, const QRect& place)
{
    return Placed(new QComboBox(parent), id, place);
}

void SetEditText(QLineEdit* edit, const std::string& text)
{
    const QSignalBlocker blocker(edit);
    edit->setText(Q(text));
    // A shown text does not count as typed, so readers that test isModified() pass over it.
    edit->setModified(false);
}

} // namespace analysis
