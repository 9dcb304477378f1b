#pragma once
// The base of dialogs whose number edits are read as they are left: a
// changed edit is read when the user leaves it for another control, and OK
// reads the edit that has the focus first; a refused entry keeps its field
// and OK waits for it. Cancel, Escape and the close box close the dialog
// without reading anything (FieldLeaving.h).
#include <QDialog>

#include <functional>
#include <vector>

class QBoxLayout;
class QLineEdit;
class QPushButton;

namespace frame {

class CEntryDialog : public QDialog {
public:
    explicit CEntryDialog(QWidget* parent = nullptr);

protected:
    // `changed` runs when the user edits the text, `left` when the edit is
    // left (false: refused).
    void AddEntryEdit(QLineEdit* edit, std::function<void()> changed, std::function<bool()> left);
    // Adds the row of OK (the default button) and Cancel to `layout`. OK
    // reads the focused edit when no refusal is pending, then runs
    // `accepted`; the dialog ends when that returns true. Returns OK.
    QPushButton* AddOkCancel(QBoxLayout& layout, std::function<bool()> accepted);
    // The error of the last entry read.
    virtual int entryError() const = 0;

private:
    bool ReadFocusedEdit();
    void OnOkClicked(const std::function<bool()>& accepted);

    struct Entry {
        QLineEdit* edit;
        std::function<bool()> left;
    };
    std::vector<Entry> m_entries;
    bool m_reading = false; // a refused entry's message box is up
};

} // namespace frame
