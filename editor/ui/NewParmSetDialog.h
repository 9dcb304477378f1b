#pragma once
// "Add or delete a parameter set" (dialog 106) and "Add or delete a layer"
// (dialog 107): add (append), insert before the current one, or delete.
#include <QDialog>

class QKeyEvent;
class QRadioButton;
class QPushButton;

class CNewParmSetDialog : public QDialog {
public:
    static constexpr int kSetDialog = 106, kLayerDialog = 107;
    static constexpr int kAdd = 1065, kInsert = 1064, kDelete = 1067;
    // Results of the dialog; Cancel gives 0.
    static constexpr int kAddResult = 1, kInsertResult = 2, kDeleteResult = 3;

    // `mode`: 2 or more only adding, 1 no deleting, 0 everything, below 0
    // only deleting.
    CNewParmSetDialog(int dialog, const QString& caption, int mode, QWidget* parent = nullptr);

    QRadioButton* button(int id) const;
    QPushButton* okButton() const { return m_ok; }
    // The checked choice as the dialog's result, 0 when none is checked.
    int Choice() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnOK();

    QRadioButton* m_add = nullptr;
    QRadioButton* m_insert = nullptr;
    QRadioButton* m_delete = nullptr;
    QPushButton* m_ok = nullptr;
};
