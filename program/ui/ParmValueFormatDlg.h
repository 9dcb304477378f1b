#pragma once
// "Parameter value format" (CParmValueFormatDlg): the significant digits and
// the exponent choice of the values the parameter list shows.
#include <QDialog>

#include <cstdint>
#include <string>

class QComboBox;

class CParmValueFormatDlg : public QDialog {
public:
    static constexpr uint32_t kDialogId = 4302;
    CParmValueFormatDlg(const std::string& currentFormat, QWidget* parent);

    // The format chosen by OK.
    std::string format() const;
    QComboBox* digitsBox() const { return m_digits; }
    QComboBox* exponentBox() const { return m_exponent; }

private:
    QComboBox* m_digits;
    QComboBox* m_exponent;
};
