#pragma once
// The parameter sheet: nine pages over the editor's records with OK, Cancel
// and Apply. Apply sends the changes; OK sends them and ends the editor;
// Cancel, the close box and Escape tell Curvidor the editor closes and end it.
#include <QDialog>

#include <cstdint>
#include <functional>

#include "editor/SheetRecords.h"

class QPushButton;
class QTabWidget;

class CParmSheet : public QDialog {
public:
    // Ends the editor's process with the given exit code.
    using EndProcess = std::function<void(int)>;

    static constexpr int kPageCount = 9;
    static constexpr uint32_t kOkDwData = 2; // dwData of OK and of the close notice

    CParmSheet(editor::SheetRecords& records, editor::ChangeSender sender, uint32_t greetingId, EndProcess endProcess,
               QWidget* parent = nullptr);

    // Apply: false when the change block was refused or not delivered.
    bool SendParameterChanges();
    void ApplyAndClose();
    void CancelAndClose();
    // A page marks the sheet modified; Apply is enabled while it is.
    void SetModified(bool modified);

    QTabWidget* pages() const { return m_pages; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* applyButton() const { return m_apply; }

    // The close box and Escape: Cancel.
    void reject() override;

private:
    editor::SheetRecords& m_records;
    editor::ChangeSender m_sender;
    uint32_t m_greetingId;
    EndProcess m_endProcess;
    QTabWidget* m_pages = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_apply = nullptr;
};
