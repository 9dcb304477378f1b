#pragma once
#include "frame/NumberEntry.h"

class QLineEdit;
class QWidget;

namespace frame {

// The number-entry field over a QLineEdit.
class LineEditField : public NumberEditField {
public:
    explicit LineEditField(QLineEdit& edit)
        : m_edit(edit)
    {
    }
    std::string firstLine() const override;
    void setText(const std::string& text) override;
    void selectAllAndFocus() override;

private:
    QLineEdit& m_edit;
};

// ReadNumberFromEdit on a line edit; the owner of any message box is `owner`,
// or the edit's window when it is null.
int ReadNumberFromEdit(QWidget* owner, QLineEdit* edit, double& result, const std::string& name, int strictLower,
                       double lower, const std::string& lowerText, int strictUpper, double upper,
                       const std::string& upperText, const platform::StringTable* hResources, int reportFormatErrors,
                       int reportRangeErrors, int alternativeWording, int restoreFocus, std::string* textBuffer);

} // namespace frame
