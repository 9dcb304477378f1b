/*
 * Runs the tabbed dialog for margins and axis options, passing events between the page widgets and
 * AxisSheetLogic. Each edit has a leaving check that reads it and records a refusal in
 * m_lastFieldRefused; changing the page, Apply and OK first run the pending checks and then look
 * at that flag. While a reading runs, m_reading makes Guarded turn down a second one started from
 * inside it. Accepted values come back as AppliedAxes, which RunApply remembers and hands to the
 * caller's function.
 */
#include "graph/ui/AxisSheet.h"

#include "frame/DialogStrings.h"
#include "frame/FrameStrings.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/FieldLeaving.h"
#include "frame/ui/PageChangeRequest.h"
#include "graph/ui/AxisPages.h"
#include "platform/StringTable.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using graph::AxisSheetPage;

namespace {

namespace sheetText {
enum : uint32_t {
    MarginsTab = 1,
    XTab,
    YTab,
};
} // namespace sheetText

const platform::StringEntry kSheetEnglish[] = {
    {sheetText::MarginsTab, "Margins"},
    {sheetText::XTab, "X axis options"},
    {sheetText::YTab, "Y axis options"},
};

const frame::DialogTexts SheetText(CAxisSheet::kDialogId, kSheetEnglish);

} // namespace

CAxisSheet::CAxisSheet(const std::string& caption, const graph::AxisSheetGraph& graph, int graphCount,
                       const std::string& numberFormat, const frame::FormatTables& tables, const StoredCopies& stored,
                       AxisSheetPage startPage, ApplyToGraph apply, QWidget* parent)
    : QDialog(parent)
    , m_graphCount(graphCount)
    , m_stored(stored)
    , m_applyToGraph(std::move(apply))
    , m_currentX(graph.x)
    , m_currentY(graph.y)
{
    frame::RegisterFrameStrings();
    frame::RegisterDialogStrings();
    setWindowTitle(QString::fromStdString(caption));
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);

    // Each page gets its own hooks, with its page number captured by value. They reach m_logic
    // through this, so none may fire before the logic is made below.
    auto hooks = [this](AxisSheetPage page) {
        CAxisSheetPage::Hooks h;
        h.applyBoxClicked = [this, page](graph::AxisApplyBox box, bool checked) {
            OnApplyBox(box, checked);
            // The page is marked first, because UpdateApplyButton reads the logic's modified
            // state.
            m_logic->SetModified(page);
            UpdateApplyButton();
        };
        h.load = [this](CAxisSheetPage::LoadButton button) { OnLoad(button); };
        h.changed = [this] { UpdateApplyButton(); };
        return h;
    };
    m_margins = new CMarginsPage(hooks(AxisSheetPage::Margins), m_tabs);
    m_xPage = new CAxisParmPage(false, tables, hooks(AxisSheetPage::XAxis), m_tabs);
    m_yPage = new CAxisParmPage(true, tables, hooks(AxisSheetPage::YAxis), m_tabs);
    // The logic takes the pages as its views, so they must exist first; Bind then gives each page
    // its part of the logic, closing the circle.
    m_logic = std::make_unique<graph::AxisSheetLogic>(graph, graphCount, numberFormat, *m_margins, *m_xPage, *m_yPage);
    m_margins->Bind(m_logic->margins());
    m_xPage->Bind(m_logic->xPage());
    m_yPage->Bind(m_logic->yPage());
    m_tabs->addTab(m_margins, SheetText(sheetText::MarginsTab));
    m_tabs->addTab(m_xPage, SheetText(sheetText::XTab));
    m_tabs->addTab(m_yPage, SheetText(sheetText::YTab));

    for (int i = 0; i < graph::kMarginEditCount; ++i) {
        const auto which = static_cast<graph::MarginEdit>(i);
        AddEdit(
            &m_margins->edit(which), [this, which] { m_logic->margins().OnEditChanged(which); },
            [this, which] { return m_logic->margins().OnEditLeft(which); });
    }
    for (CAxisParmPage* page : {m_xPage, m_yPage}) {
        // The lambdas below refer to the object behind this reference, not to the loop's local
        // name. They stay valid after the loop as long as m_logic is not replaced.
        graph::AxisPageLogic& logic = page == m_xPage ? m_logic->xPage() : m_logic->yPage();
        for (int i = 0; i < graph::kAxisEditCount; ++i) {
            const auto which = static_cast<graph::AxisEdit>(i);
            AddEdit(
                &page->edit(which), [&logic, which] { logic.OnEditChanged(which); },
                [&logic, which] { return logic.OnEditLeft(which); });
        }
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(SheetText.shared(frame::ids::ButtonOk), this);
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(SheetText.shared(frame::ids::ButtonCancel2), this);
    m_apply = new QPushButton(SheetText.shared(frame::ids::ButtonApply), this);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addWidget(m_apply);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    frame::MakeDismissButton(*cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, [this] { OnApply(); });

    m_shownPage = static_cast<int>(startPage);
    // The first page is selected before the signal is connected; otherwise OnTabChanged would run
    // a leaving check on a page that has not been filled yet. ActivatePage is called directly
    // instead.
    m_tabs->setCurrentIndex(m_shownPage);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { OnTabChanged(index); });
    frame::WatchPageChangeRequests(*m_tabs, *this);
    ActivatePage(m_shownPage);
    UpdateApplyButton();
}

CAxisSheet::~CAxisSheet()
{
    // The edits go after this part of the dialog, and the focused one tells
    // its editingFinished as it goes: no check may run on a half-destroyed sheet.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->disconnect(this);
    // Members such as m_logic are destroyed before the base class deletes the child widgets, so
    // checks that would call into it have to go here.
    qDeleteAll(findChildren<frame::LeavingCheck*>());
}

void CAxisSheet::AddEdit(QLineEdit* edit, std::function<void()> changed, std::function<bool()> left)
{
    // A typed text is a change that Apply would read.
    connect(edit, &QLineEdit::textEdited, this, [this, changed = std::move(changed)] {
        changed();
        // Enabled directly, since the typed text has not yet been read and modified() may still be
        // false. textEdited reports only the user's typing, so values set by the program do not
        // come here.
        m_apply->setEnabled(true);
    });
    frame::CheckWhenLeftForItsDialog(*edit, [this, left = std::move(left)] {
        // Held while the field is read, so that a Guarded check started meanwhile, for instance by
        // a button or tab, is turned down. The result is kept for callers that run the pending
        // checks and get no answer from them directly.
        m_reading = true;
        m_lastFieldRefused = !left();
        m_reading = false;
        UpdateApplyButton();
        return !m_lastFieldRefused;
    });
}

// Returns false both when the check fails and when another reading is under way. Callers treat the
// two alike: the page stays, or nothing is applied.
bool CAxisSheet::Guarded(const std::function<bool()>& check)
{
    if (m_reading)
        return false;
    m_reading = true;
    const bool passed = check();
    m_reading = false;
    return passed;
}

AxisSheetPage CAxisSheet::activePage() const
{
    // The same number serves as tab index and as AxisSheetPage, so the tabs must be added in the
    // enum's order.
    return static_cast<AxisSheetPage>(m_shownPage);
}

// Also called with the current index to show a page again after its values or flags changed. It is
// the one place after construction that moves m_shownPage, so until it runs that still names the
// page being left.
void CAxisSheet::ActivatePage(int index)
{
    m_shownPage = index;
    const graph::AxisApplyFlags& flags = m_logic->flags();
    const bool enabled = graph::AllGraphsBoxEnabled(m_graphCount);
    if (index == 0)
        m_margins->OnSetActive(flags, enabled);
    else
        axisPage(index == 2).OnSetActive(flags, enabled);
}

bool CAxisSheet::LeaveShownPage()
{
    // The page's focused field is read first: a refusal there stands without
    // a second message.
    frame::LeavingCheck::RunPendingIn(*this);
    // A refused field skips LeavePage through the short circuit. The flag is then cleared, so the
    // next attempt is judged afresh.
    const bool refused = m_lastFieldRefused || !Guarded([this] { return m_logic->LeavePage(activePage()); });
    m_lastFieldRefused = false;
    return !refused;
}

bool CAxisSheet::eventFilter(QObject* watched, QEvent* event)
{
    // Checked before the other page is drawn, so that a refusal's message
    // stands over the fields it is about.
    if (frame::AsksForAnotherPage(*m_tabs, m_shownPage, watched, event) && !LeaveShownPage())
        return true;
    return QDialog::eventFilter(watched, event);
}

void CAxisSheet::OnTabChanged(int index)
{
    // setCurrentIndex emits currentChanged at once, so the revert below re-enters here. Going from
    // tab 1 to tab 2 with a refusal, m_shownPage is still 1; the nested call for index 1 ends here
    // without a second check.
    if (m_revertingTab)
        return;
    // A change of page that did not come through the tabs' clicks and keys
    // is checked here, after the fact.
    if (!LeaveShownPage()) {
        m_revertingTab = true;
        m_tabs->setCurrentIndex(m_shownPage);
        m_revertingTab = false;
        return;
    }
    ActivatePage(index);
}

void CAxisSheet::OnApplyBox(graph::AxisApplyBox box, bool checked)
{
    graph::ClickAxisApplyBox(m_logic->flags(), box, checked);
    // The page shows "new graphs" checked along with "new projects".
    ActivatePage(m_shownPage);
}

void CAxisSheet::OnLoad(int which)
{
    // The button's number is the index: 0 project defaults, 1 program defaults, 2 built-in, so
    // m_stored must hold its copies in that order. Only the pages are loaded; the graph gets the
    // values through Apply or OK.
    const auto& [x, y] = m_stored[static_cast<size_t>(which)];
    m_logic->LoadPages(x, y, activePage());
    ActivatePage(m_shownPage);
    UpdateApplyButton();
}

void CAxisSheet::RunApply(const graph::AppliedAxes& axes)
{
    // Remembered even when there is no function to call, because the next Apply or OK passes these
    // records to the logic.
    m_currentX = axes.x;
    m_currentY = axes.y;
    if (!m_applyToGraph)
        return;
    // The graph may rescale its Y axis (log10 switched); the Y page follows.
    const auto [yMin, yMax] = m_applyToGraph(axes, m_logic->flags());
    m_logic->yPage().SetRange(yMin, yMax);
    // Only a visible Y page needs its limits shown again now; otherwise the new range waits in the
    // logic until that page is activated.
    if (activePage() == AxisSheetPage::YAxis)
        m_logic->yPage().ShowLimits();
}

void CAxisSheet::OnApply()
{
    frame::LeavingCheck::RunPendingIn(*this);
    if (m_lastFieldRefused)
        return;
    std::optional<graph::AppliedAxes> axes;
    // Guarded's result is not needed: axes stays empty if the check is turned down, a field is
    // refused or Apply yields nothing. The old failure is cleared before the fields are read, so
    // that it does not count against this attempt.
    Guarded([this, &axes] {
        m_logic->ClearFailure();
        if (!m_logic->ReadPendingFields(activePage()))
            return false;
        axes = m_logic->Apply(activePage(), m_currentX, m_currentY);
        return axes.has_value();
    });
    // Runs outside Guarded, so m_reading is already false again when the caller's function updates
    // the graph.
    if (axes)
        RunApply(*axes);
    UpdateApplyButton();
}

void CAxisSheet::OnOK()
{
    // The click moved the focus: the field it left is read first, and a
    // refused field stands and keeps the sheet.
    frame::LeavingCheck::RunPendingIn(*this);
    if (m_lastFieldRefused)
        return;
    std::optional<graph::AppliedAxes> axes;
    // The two results are independent: axes says whether there is something to apply, close
    // whether the sheet may go. Applying comes before accept(), so the graph is updated by the
    // time the dialog reports its end.
    const bool close = Guarded([this, &axes] { return m_logic->OK(activePage(), m_currentX, m_currentY, axes); });
    if (axes)
        RunApply(*axes);
    UpdateApplyButton();
    if (close)
        accept();
}

void CAxisSheet::UpdateApplyButton()
{
    // Follows the logic alone, and so overrides the direct enabling done while the user types.
    m_apply->setEnabled(m_logic->modified());
}
