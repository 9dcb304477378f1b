#pragma once
// "CSpecValueDlg" (dialog 140): one number, with a label and a caption that
// the caller gives. The edit starts empty for graph::NoSpecValue(); OK
// keeps the dialog open until the edit holds a number between -1e150 and
// 1e150, which then is written through the pointer.
#include <QDialog>

#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace frame {
class LineEditField;
}

class CSpecValueDlg : public QDialog {
public:
    static constexpr uint32_t kDialogId = 4210;
    // The label of a time value, "t =".
    static QString TimeLabel();

    CSpecValueDlg(double* value, const std::string& label, const std::string& caption, const std::string& numberFormat,
                  QWidget* parent = nullptr);
    ~CSpecValueDlg() override;

    QLineEdit& edit() const { return *m_edit; }
    QPushButton& okButton() const { return *m_ok; }

private:
    void OnOK();

    double* m_value;
    std::string m_caption;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
    std::unique_ptr<frame::LineEditField> m_field;
};
