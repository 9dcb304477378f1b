#pragma once
// "Margins and axis options" (CAxisSheet): the margins page and the X and Y
// axis pages in a tab widget, with OK, Cancel and Apply. The rules are
// graph::AxisSheetLogic's; the graph applies what Apply builds.
#include <QDialog>

#include "graph/AxisSheetLogic.h"

#include <array>
#include <functional>
#include <memory>
#include <utility>

class CAxisParmPage;
class CMarginsPage;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace frame {
struct FormatTables;
}

class CAxisSheet : public QDialog {
public:
    // Its tab titles; the caption comes from the caller.
    static constexpr uint32_t kDialogId = 4200;
    // The records that the loading buttons give: project copies, program
    // defaults, built-in copies (X, Y each).
    using StoredCopies = std::array<std::pair<AXISOPTIONS, AXISOPTIONS>, 3>;
    // Applies the new records and limits to the graph and hands them on as
    // the flags say; returns the Y limits the graph then has.
    using ApplyToGraph =
        std::function<std::pair<double, double>(const graph::AppliedAxes&, const graph::AxisApplyFlags&)>;

    CAxisSheet(const std::string& caption, const graph::AxisSheetGraph& graph, int graphCount,
               const std::string& numberFormat, const frame::FormatTables& tables, const StoredCopies& stored,
               graph::AxisSheetPage startPage, ApplyToGraph apply, QWidget* parent = nullptr);
    ~CAxisSheet() override;

    graph::AxisSheetLogic& logic() { return *m_logic; }
    QTabWidget& tabs() const { return *m_tabs; }
    CMarginsPage& marginsPage() const { return *m_margins; }
    CAxisParmPage& axisPage(bool y) const { return y ? *m_yPage : *m_xPage; }
    QPushButton& okButton() const { return *m_ok; }
    QPushButton& applyButton() const { return *m_apply; }

protected:
    // Clicks and keys that would show another page check the shown one first.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Every number edit is read when it is left, once: a check's message box
    // takes the focus and ends the editing again, which is not read.
    void AddEdit(QLineEdit* edit, std::function<void()> changed, std::function<bool()> left);
    // Runs `check` behind the re-entry guard.
    bool Guarded(const std::function<bool()>& check);
    void OnOK();
    graph::AxisSheetPage activePage() const;
    // Reads and checks the shown page as it is left; false keeps it shown.
    bool LeaveShownPage();
    void OnTabChanged(int index);
    void ActivatePage(int index);
    void OnApplyBox(graph::AxisApplyBox box, bool checked);
    void OnLoad(int which);
    void OnApply();
    void RunApply(const graph::AppliedAxes& axes);
    void UpdateApplyButton();

    std::unique_ptr<graph::AxisSheetLogic> m_logic;
    int m_graphCount;
    StoredCopies m_stored;
    ApplyToGraph m_applyToGraph;
    // The graph's records as last applied.
    AXISOPTIONS m_currentX;
    AXISOPTIONS m_currentY;
    QTabWidget* m_tabs = nullptr;
    CMarginsPage* m_margins = nullptr;
    CAxisParmPage* m_xPage = nullptr;
    CAxisParmPage* m_yPage = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_apply = nullptr;
    int m_shownPage = 0;
    bool m_revertingTab = false;
    bool m_reading = false;
    // The last field read was refused (its message was shown).
    bool m_lastFieldRefused = false;
};
