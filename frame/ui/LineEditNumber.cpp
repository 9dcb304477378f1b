/*
 * Adapts a QLineEdit to the number-entry interface and forwards ReadNumberFromEdit to the overload
 * that works on such fields.
 */
#include "frame/ui/LineEditNumber.h"

#include <QLineEdit>

namespace frame {

std::string LineEditField::firstLine() const
{
    // Only the part before the first line break counts; a text without one comes back whole.
    return m_edit.text().section(QLatin1Char('\n'), 0, 0).toStdString();
}

void LineEditField::setText(const std::string& text)
{
    m_edit.setText(QString::fromStdString(text));
}

void LineEditField::selectAllAndFocus()
{
    m_edit.selectAll();
    m_edit.setFocus(Qt::OtherFocusReason);
}

int ReadNumberFromEdit(QWidget* owner, QLineEdit* edit, double& result, const std::string& name, int strictLower,
                       double lower, const std::string& lowerText, int strictUpper, double upper,
                       const std::string& upperText, const platform::StringTable* hResources, int reportFormatErrors,
                       int reportRangeErrors, int alternativeWording, int restoreFocus, std::string* textBuffer)
{
    if (!owner && edit)
        owner = edit->window();
    if (!edit) {
        // The casts pick the overload taking void* and NumberEditField*; a plain null with a
        // QWidget* owner would match this function again and recurse without end.
        return ReadNumberFromEdit(static_cast<void*>(owner), static_cast<NumberEditField*>(nullptr), result, name,
                                  strictLower, lower, lowerText, strictUpper, upper, upperText, hResources,
                                  reportFormatErrors, reportRangeErrors, alternativeWording, restoreFocus, textBuffer);
    }
    // The adapter lives on the stack for this call and refers to the edit without owning it.
    LineEditField field(*edit);
    return ReadNumberFromEdit(static_cast<void*>(owner), &field, result, name, strictLower, lower, lowerText,
                              strictUpper, upper, upperText, hResources, reportFormatErrors, reportRangeErrors,
                              alternativeWording, restoreFocus, textBuffer);
}

} // namespace frame
