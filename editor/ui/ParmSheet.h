#pragma once
// The parameter sheet: nine pages over the editor's records with OK, Cancel
// and Apply. Apply sends the changes; OK sends them and ends the editor;
// Cancel, the close box and Escape tell Curvidor the editor closes and end it.
// A page that refuses to be left (an entry it does not accept) keeps the
// sheet on it: the tab change, the close, OK and Apply wait until the entry
// is mended.
#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>

#include "editor/SheetRecords.h"
#include "editor/ui/ParmPage.h"

class QPushButton;
class QTabWidget;

class CParmSheet : public QDialog, public PageSheet {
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
    void SetPageModified(CParmPage* page, bool modified) override;
    void SetModified(bool modified);

    editor::SheetRecords& records() override { return m_records; }
    CParmPage* page(int index) const { return m_pageList[index]; }
    CParmPage* activePage() const;
    // Shows another page when the active one may be left.
    bool SetActivePage(int index);
    // The active page's check before it is left; false keeps it.
    bool LeaveActivePage();
    void InvalidateOtherPages(CParmPage* except) override;
    void InvalidatePage(int index) override;

    QTabWidget* pages() const { return m_pages; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* applyButton() const { return m_apply; }

    // The close box and Escape: Cancel.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The sheet as wide as its row of tabs, where the screen has room.
    void ShowEveryTab();

    editor::SheetRecords& m_records;
    editor::ChangeSender m_sender;
    uint32_t m_greetingId;
    EndProcess m_endProcess;
    QTabWidget* m_pages = nullptr;
    std::array<CParmPage*, kPageCount> m_pageList{};
    std::array<bool, kPageCount> m_modified{};
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_apply = nullptr;
};
