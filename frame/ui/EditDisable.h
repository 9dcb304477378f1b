#pragma once
#include <QLineEdit>

namespace frame {

// An edit field the owner can make read-only while its text stays
// selectable and copyable: typing, Delete, Backspace, cut, paste and undo do
// nothing then, Ctrl+C and mouse selection still work.
class CEditDisable : public QLineEdit {
public:
    explicit CEditDisable(QWidget* parent = nullptr);
    void SetReadOnlyFlag(bool readOnly);
    bool readOnlyFlag() const { return isReadOnly(); }
};

} // namespace frame
