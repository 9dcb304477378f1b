#pragma once
// "New graph title" (dialog 145): the name of a graph window.
#include <QDialog>

#include <string>

class QLineEdit;

class CChangeTitleDlg : public QDialog {
public:
    static constexpr uint32_t kDialogId = 145;

    CChangeTitleDlg(int32_t windowNumber, const std::string& title, QWidget* parent = nullptr);
    // The name as OK took it.
    std::string title() const;
    QLineEdit& edit() const { return *m_edit; }

private:
    QLineEdit* m_edit = nullptr;
};
