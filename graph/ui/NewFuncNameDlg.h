#pragma once
// "Enter the name of the new function" (dialog 221): the name of a curve made
// from a free-form line. OK is refused while the name is empty.
#include <QDialog>

#include <string>

class QLineEdit;

class CNewFuncNameDlg : public QDialog {
public:
    static constexpr uint32_t kDialogId = 221;

    // Starts with `name` selected.
    explicit CNewFuncNameDlg(const std::string& name, QWidget* parent = nullptr);
    // The name as OK took it.
    std::string name() const;
    QLineEdit& edit() const { return *m_edit; }

    void accept() override;

private:
    QLineEdit* m_edit = nullptr;
};
