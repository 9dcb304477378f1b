#include "editor/ui/ParmSheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <mutex>

#include "editor/EditorStrings.h"
#include "editor/ui/AlgorithmPage.h"
#include "editor/ui/CarriersPage.h"
#include "editor/ui/ExternalParmsPage.h"
#include "editor/ui/InitConcPage.h"
#include "editor/ui/LayerPage.h"
#include "editor/ui/PhotoGenerationPage.h"
#include "editor/ui/TransmissionPage.h"
#include "editor/ui/TrapsPage.h"
#include "frame/ui/ActivationReturn.h"
#include "frame/ui/TextById.h"
#include "platform/StringTable.h"

namespace {

struct PageSpec {
    uint32_t dialogId;
    const char* className;
    const char* caption;
};

// The pages in the order the sheet shows them.
constexpr PageSpec kPages[CParmSheet::kPageCount] = {
    {117, "CLayerPage", "Layer thickness and other parameters"},
    {110, "CCarriersPage", "Free carrier parameters"},
    {114, "CTransmissionPage", "Interface transmission"},
    {102, "CBulkTrapsPage", "Bulk trap parameters"},
    {112, "CSurfaceTrapsPage", "Interface trap parameters"},
    {127, "CInitConcPage", "Initial carrier distribution"},
    {103, "CAlgorithmPage", "   Simulation algorithm parameters   "},
    {129, "CExternalParmsPage", "        External parameters        "},
    {133, "CPhotoGenerationPage", "Photogeneration parameters"},
};

void RegisterPageCaptions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        static std::vector<platform::StringEntry> captions;
        for (const PageSpec& page : kPages)
            captions.push_back({platform::DialogTextId(page.dialogId), page.caption});
        platform::addBuiltInStrings(captions);
    });
}

CParmPage* MakePage(CParmSheet& sheet, int index)
{
    const PageSpec& spec = kPages[index];
    switch (index) {
    case CParmSheet::LayerPage: return new CLayerPage(sheet);
    case CParmSheet::CarriersPage: return new CCarriersPage(sheet);
    case CParmSheet::ExternalParmsPage: return new CExternalParmsPage(sheet);
    case CParmSheet::AlgorithmPage: return new CAlgorithmPage(sheet);
    case CParmSheet::InitConcPage: return new CInitConcPage(sheet);
    case CParmSheet::TransmissionPage: return new CTransmissionPage(sheet);
    case CParmSheet::BulkTrapsPage: return new CBulkTrapsPage(sheet);
    case CParmSheet::SurfaceTrapsPage: return new CSurfaceTrapsPage(sheet);
    case CParmSheet::PhotoGenerationPage: return new CPhotoGenerationPage(sheet);
    default: return new CParmPage(sheet, spec.dialogId, spec.className);
    }
}

// The style of the sheet's tab bar: half the usual room beside a tab's text,
// so that the row of nine tabs fits a screen 1600 pixels wide.
class CompactTabs : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? value / 2 : value;
    }
};

// Keys by which the tab bar turns the pages while it has the focus.
bool TurnsPagesOnTheBar(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Left || key.key() == Qt::Key_Right || key.key() == Qt::Key_Home ||
        key.key() == Qt::Key_End;
}

} // namespace

CParmSheet::CParmSheet(editor::SheetRecords& records, editor::ChangeSender sender, uint32_t greetingId,
                       EndProcess endProcess, QWidget* parent)
    : QDialog(parent)
    , m_records(records)
    , m_sender(std::move(sender))
    , m_greetingId(greetingId)
    , m_endProcess(std::move(endProcess))
{
    editor::RegisterEditorStrings();
    RegisterPageCaptions();
    setWindowTitle(frame::TextById(editor::ids::SheetCaption));
    m_pages = new QTabWidget;
    auto* compact = new CompactTabs;
    compact->setParent(m_pages);
    m_pages->tabBar()->setStyle(compact);
    for (int i = 0; i < kPageCount; ++i) {
        m_pageList[i] = MakePage(*this, i);
        m_pageList[i]->setMinimumSize(560, 380);
        // The blanks around some captions widened their tabs where tabs fit
        // their text exactly; here they would only widen the row of tabs.
        m_pages->addTab(m_pageList[i], frame::TextById(platform::DialogTextId(kPages[i].dialogId)).trimmed());
    }
    // A page is asked before it is left; QTabWidget itself cannot refuse.
    m_pages->tabBar()->installEventFilter(this);
    // Ctrl+Tab and its kin turn the pages from every control, a combo box
    // too, which would take the key for its search by the first letter.
    const std::pair<QKeyCombination, int> turns[] = {{Qt::CTRL | Qt::Key_Tab, 1},
                                                     {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
                                                     {Qt::CTRL | Qt::Key_PageDown, 1},
                                                     {Qt::CTRL | Qt::Key_PageUp, -1}};
    for (const auto& [keys, step] : turns)
        connect(new QShortcut(QKeySequence(keys), this), &QShortcut::activated, this,
                [this, step = step] { SetActivePage((m_pages->currentIndex() + step + kPageCount) % kPageCount); });
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0)
            m_pageList[index]->OnSetActive();
    });

    m_ok = new QPushButton(frame::TextById(editor::ids::ButtonOk));
    m_cancel = new QPushButton(frame::TextById(editor::ids::ButtonCancel));
    m_apply = new QPushButton(frame::TextById(editor::ids::ButtonApply));
    m_ok->setDefault(true);
    // A click on a button leaves the focus in the field, whose entry OK and
    // Apply check first and Cancel drops.
    for (QPushButton* button : {m_ok, m_cancel, m_apply})
        button->setFocusPolicy(Qt::TabFocus);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_apply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);

    ShowEveryTab();

    connect(m_ok, &QPushButton::clicked, this, [this] { ApplyAndClose(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { CancelAndClose(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { SendParameterChanges(); });
    SetModified(false);
    m_pageList[0]->OnSetActive();
    // A refused entry's message closes with no window active where no window
    // manager gives the activation back; the field that gets the focus again
    // would then never hear that it is left.
    new frame::ActivationReturn(*this);
}

void CParmSheet::ShowEveryTab()
{
    // As wide as the row of tabs where the screen has room; on a narrower
    // screen the row scrolls.
    const QMargins margins = layout()->contentsMargins();
    int wanted = m_pages->tabBar()->sizeHint().width() + margins.left() + margins.right() +
        2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    wanted = std::max(wanted, sizeHint().width());
    if (const QScreen* shown = screen())
        wanted = std::min(wanted, shown->availableGeometry().width());
    resize(wanted, sizeHint().height());
}

CParmPage* CParmSheet::activePage() const
{
    const int index = m_pages->currentIndex();
    return index >= 0 ? m_pageList[index] : nullptr;
}

bool CParmSheet::LeaveActivePage()
{
    CParmPage* page = activePage();
    return !page || page->OnKillActive();
}

bool CParmSheet::SetActivePage(int index)
{
    if (index == m_pages->currentIndex())
        return true;
    if (!LeaveActivePage())
        return false;
    m_pages->setCurrentIndex(index);
    return true;
}

bool CParmSheet::eventFilter(QObject* watched, QEvent* event)
{
    QTabBar* bar = m_pages->tabBar();
    bool leaving = false;
    if (watched == bar && event->type() == QEvent::MouseButtonPress) {
        const int tab = bar->tabAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        leaving = tab >= 0 && tab != bar->currentIndex();
    } else if (watched == bar && event->type() == QEvent::Wheel) {
        leaving = true;
    } else if (watched == bar && event->type() == QEvent::KeyPress) {
        leaving = TurnsPagesOnTheBar(*static_cast<QKeyEvent*>(event));
    }
    if (leaving && !LeaveActivePage())
        return true; // the page keeps the sheet
    return QDialog::eventFilter(watched, event);
}

void CParmSheet::SetPageModified(CParmPage* page, bool modified)
{
    for (int i = 0; i < kPageCount; ++i)
        if (m_pageList[i] == page)
            m_modified[i] = modified;
    m_apply->setEnabled(std::find(m_modified.begin(), m_modified.end(), true) != m_modified.end());
}

void CParmSheet::SetModified(bool modified)
{
    m_modified.fill(false);
    if (modified)
        m_modified[std::max(0, m_pages->currentIndex())] = true;
    m_apply->setEnabled(modified);
}

void CParmSheet::InvalidateOtherPages(CParmPage* except)
{
    for (CParmPage* page : m_pageList)
        if (page != except)
            page->m_shownLayer = -1;
}

void CParmSheet::InvalidatePage(int index)
{
    m_pageList[index]->m_shownLayer = -1;
}

bool CParmSheet::SendParameterChanges()
{
    if (!LeaveActivePage())
        return false;
    if (!m_records.SendParameterChanges(m_sender, m_greetingId))
        return false;
    SetModified(false);
    return true;
}

void CParmSheet::ApplyAndClose()
{
    if (!LeaveActivePage())
        return;
    if (!m_records.SendParameterChanges(m_sender, kOkDwData))
        return;
    done(QDialog::Accepted);
    m_endProcess(0);
}

void CParmSheet::CancelAndClose()
{
    done(QDialog::Rejected);
    m_sender(kOkDwData, {});
    m_endProcess(0);
}

void CParmSheet::reject()
{
    // Escape and the close box are Cancel: what the fields hold goes unread.
    CancelAndClose();
}
