/*
 * Asks where interface traps belong, in two small dialogs that report the answer through their
 * result code. The first offers the neighbouring layers that have candidate traps and returns an
 * edge code for the chosen trap; the second returns 1, 2 or 3 for the left edge, the right edge or
 * both. In both, Cancel gives 0. They share the text registration and the button row, and each
 * passes the row its own action for OK.
 */
#include "editor/ui/TrapDialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <mutex>

#include "blocks/RecordLayout.h"
#include "editor/EditorStrings.h"
#include "editor/FunctionNames.h"
#include "editor/LayerRecordView.h"
#include "editor/TrapSets.h"
#include "frame/ui/TextById.h"
#include "platform/StringTable.h"

namespace {

void RegisterTexts()
{
    static std::once_flag once;
    // Both constructors call this before reading any text. Whichever dialog opens first registers
    // the texts of both, and later calls do nothing.
    std::call_once(once, [] {
        using platform::DialogTextId;
        static const platform::StringEntry texts[] = {
            {DialogTextId(131), "Selection of primary interface traps"},
            {DialogTextId(131, 1362), "Layer:"},
            {DialogTextId(131, 1363), "Traps:"},
            {DialogTextId(132), "Position of the new interface traps"},
            {DialogTextId(132, 1368),
             "The traps are on the left edge of the layer (corresponding to the least coordinate)"},
            {DialogTextId(132, 1369),
             "The traps are on the right edge of the layer (corresponding to the greatest coordinate)"},
            {DialogTextId(132, 1370), "The traps are on both edges of the layer"},
        };
        platform::addBuiltInStrings(texts);
    });
}

// Cancel ends with 0, so a dialog using this row must keep 0 free of any real choice. OK does not
// close the dialog by itself; onOk has to call done().
QHBoxLayout* OkCancel(QDialog* dialog, const std::function<void()>& onOk)
{
    auto* ok = new QPushButton(frame::TextById(editor::ids::ButtonOk));
    auto* cancel = new QPushButton(frame::TextById(editor::ids::ButtonCancel));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, onOk);
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->done(0); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    return buttons;
}

} // namespace

CPrimaryTrapsDialog::CPrimaryTrapsDialog(const editor::SheetRecords& records, int layer, int trapGroup,
                                         std::array<std::vector<int>, 2> candidates, QWidget* parent)
    : QDialog(parent)
    , m_records(records)
    , m_layer(layer)
    , m_trapGroup(trapGroup)
    , m_candidates(std::move(candidates))
{
    RegisterTexts();
    setObjectName("CPrimaryTrapsDialog");
    setWindowTitle(frame::TextById(platform::DialogTextId(131)));
    m_layers = new QComboBox;
    m_layers->setObjectName(QString::number(kLayerCombo));
    m_traps = new QComboBox;
    m_traps->setObjectName(QString::number(kTrapCombo));
    m_side = new QLabel;
    m_side->setObjectName(QString::number(kSideLabel));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(frame::TextById(platform::DialogTextId(131, 1362))), 0, 0);
    grid->addWidget(m_layers, 0, 1);
    grid->addWidget(m_side, 0, 2);
    grid->addWidget(new QLabel(frame::TextById(platform::DialogTextId(131, 1363))), 1, 0);
    grid->addWidget(m_traps, 1, 1, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(OkCancel(this, [this] { done(EdgeCodeOfChoice()); }));

    for (int side = 0; side < 2; ++side) {
        const int neighbour = side == 0 ? layer - 1 : layer + 1;
        // A side without candidates gets no item, and its neighbour is not read here. Candidates
        // may be given only for a side where the neighbouring record exists, for example none on
        // the left of the first record.
        if (!m_candidates[side].empty())
            m_layers->addItem(
                QString::fromStdString(editor::FormattedLayerName(m_records.m_records[neighbour], neighbour)));
    }
    m_layers->setCurrentIndex(0);
    // Fills the trap list for the first item directly, since the signal is connected only
    // afterwards.
    ShowSide();
    connect(m_layers, &QComboBox::currentIndexChanged, this, [this] { ShowSide(); });
}

int CPrimaryTrapsDialog::Side() const
{
    // Turns the combo position into a side, 0 for left and 1 for right. With candidates on both
    // sides, positions 0 and 1 are the sides themselves; with candidates only on the right, its
    // single item at position 0 gives 0 + 1 = 1.
    return std::max(0, m_layers->currentIndex()) + (m_candidates[0].empty() ? 1 : 0);
}

void CPrimaryTrapsDialog::ShowSide()
{
    const int side = Side();
    m_side->setText(frame::TextById(side == 0 ? editor::ids::OnTheLeft : editor::ids::OnTheRight));
    m_traps->clear();
    if (side > 1)
        return;
    const int neighbour = side == 0 ? m_layer - 1 : m_layer + 1;
    const editor::ParameterRecord& record = m_records.m_records[neighbour];
    const editor::LayerRecordView view(record);
    // Added in the order of the candidate list, so that EdgeCodeOfChoice can use the combo
    // position as an index into it.
    for (int trap : m_candidates[side])
        m_traps->addItem(QString::fromStdString(
            view.SetDisplayName(m_trapGroup, trap, editor::SetStart(record, m_trapGroup, trap))));
    m_traps->setCurrentIndex(0);
}

int CPrimaryTrapsDialog::EdgeCodeOfChoice() const
{
    const int side = Side();
    const int choice = m_traps->currentIndex();
    // An empty trap list has the current index -1 and gives 0, the same result as Cancel.
    if (side > 1 || choice < 0 || choice >= static_cast<int>(m_candidates[side].size()))
        return 0;
    return editor::CoincidingEdgeCode(side, m_candidates[side][choice]);
}

CSurfaceTrapPosDialog::CSurfaceTrapPosDialog(QWidget* parent)
    : QDialog(parent)
{
    RegisterTexts();
    setObjectName("CSurfaceTrapPosDialog");
    setWindowTitle(frame::TextById(platform::DialogTextId(132)));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QButtonGroup(this);
    // This order fixes the result codes, since OK returns the position plus 1, and button() relies
    // on it too. The right edge, at position 1, gives 2.
    const int ids[3] = {kLeft, kRight, kBoth};
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new QRadioButton(frame::TextById(platform::DialogTextId(132, ids[i])));
        m_buttons[i]->setObjectName(QString::number(ids[i]));
        group->addButton(m_buttons[i]);
        layout->addWidget(m_buttons[i]);
    }
    // OK without a choice does nothing.
    layout->addLayout(OkCancel(this, [this] {
        // The button group allows one checked button at a time, so done() is called at most once.
        for (int i = 0; i < 3; ++i)
            if (m_buttons[i]->isChecked())
                done(i + 1);
    }));
}

QRadioButton* CSurfaceTrapPosDialog::button(int id) const
{
    // An id other than these three gives a null pointer, which the caller has to expect.
    return id == kLeft ? m_buttons[0] : id == kRight ? m_buttons[1] : id == kBoth ? m_buttons[2] : nullptr;
}
