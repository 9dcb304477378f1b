/*
 * Lets the user pick the capture process that starts a recombination cycle and switch the trap
 * charge on or off. The constructor builds the widgets from the layer's record and from m_choice,
 * which holds the state of the dialog. The combo box and the check box pass each user action to
 * m_choice, and ShowCycle redraws the dependent labels from it. OK ends the dialog with the result
 * of m_choice.Store(), while Cancel ends it with -1.
 */
#include "editor/ui/SrhRecombDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <mutex>

#include "blocks/RecordLayout.h"
#include "editor/EditorStrings.h"
#include "editor/LayerRecordView.h"
#include "editor/SheetRecords.h"
#include "frame/ui/TextById.h"
#include "platform/StringTable.h"

namespace {

// The slot right after the primary capture process. It only supplies the check box's caption here;
// the checked state comes from m_choice.
constexpr int kIncludeFlagSlot = editor::parm::PrimaryCaptureProcess + 1;

void RegisterCaption()
{
    static std::once_flag once;
    // However many dialogs are opened, the caption is added once per program run. The constructor
    // calls this before it asks for text 143.
    std::call_once(once, [] {
        static const platform::StringEntry texts[] = {
            {platform::DialogTextId(143), "Shockley-Read-Hall recombination parameters"},
        };
        platform::addBuiltInStrings(texts);
    });
}

// The description the model gives slot `slot` of a recombination set.
QString TemplateDescription(const editor::ParameterRecord& record, int slot)
{
    // A record with too few groups or templates yields an empty caption instead of an access past
    // the end. Only the upper end of slot is checked, so it must not be negative.
    if (static_cast<size_t>(editor::group::Recombination) >= record.groups.size())
        return {};
    const auto& templates = record.groups[editor::group::Recombination].templates;
    return slot < static_cast<int>(templates.size()) ? QString::fromStdString(templates[slot].description) : QString();
}

QLabel* NamedLabel(int id, const QString& text = {})
{
    auto* label = new QLabel(text);
    label->setObjectName(QString::number(id));
    return label;
}

} // namespace

CSRHRecombDialog::CSRHRecombDialog(editor::SheetRecords& sheet, int layer, int primary, int secondary,
                                   int constantValue, std::span<const int16_t> counts, int model, QWidget* parent)
    : QDialog(parent)
    , m_sheet(sheet)
    , m_layer(layer)
    , m_choice(sheet, layer, primary, secondary, constantValue, counts, model)
{
    RegisterCaption();
    setObjectName("CSRHRecombDialog");
    setWindowTitle(frame::TextById(platform::DialogTextId(143)));
    const editor::ParameterRecord& record = sheet.m_records[layer];

    m_captures = new QComboBox;
    m_captures->setObjectName(QString::number(kCaptureCombo));
    const editor::LayerRecordView view(record);
    // Items go in the order of listed(), so a combo position is also a position in that list.
    // Select() and selected() work with the same positions.
    for (int capture : m_choice.listed())
        m_captures->addItem(QString::fromStdString(view.SetDisplayName(
            editor::group::BulkCapture, capture, editor::SetStart(record, editor::group::BulkCapture, capture))));
    // A selected() of -1 leaves the combo box without a current item, the state ShowCycle treats
    // as nothing chosen.
    m_captures->setCurrentIndex(m_choice.selected());
    m_captures->setEnabled(!m_choice.listed().empty());

    auto* grid = new QGridLayout;
    QLabel* captureLabel = NamedLabel(kCaptureLabel, TemplateDescription(record, editor::parm::PrimaryCaptureProcess));
    grid->addWidget(captureLabel, 0, 0);
    grid->addWidget(m_captures, 0, 1);
    // The other three processes and the conditions take turns in one place,
    // as large as the larger of the two, so that every line of the
    // conditions shows whenever they replace the names.
    auto* cycle = new QWidget;
    auto* names = new QGridLayout(cycle);
    names->setContentsMargins(0, 0, 0, 0);
    int labelWidth = captureLabel->sizeHint().width();
    for (int i = 0; i < 3; ++i) {
        m_labels[i] = NamedLabel(kProcessLabels[i], frame::TextById(editor::ids::SrhPrimaryRelease + i));
        m_names[i] = NamedLabel(kProcessNames[i]);
        m_names[i]->setFrameShape(QFrame::StyledPanel);
        names->addWidget(m_labels[i], i, 0);
        names->addWidget(m_names[i], i, 1);
        labelWidth = std::max(labelWidth, m_labels[i]->sizeHint().width());
    }
    // Row 3 is empty and takes the spare height, so the three names stay at the top when the
    // conditions make the stack taller.
    names->setRowStretch(3, 1);
    // The names line up under the capture process.
    for (QLabel* label : {captureLabel, m_labels[0], m_labels[1], m_labels[2]})
        label->setMinimumWidth(labelWidth);
    QString conditions;
    // Joins five texts with consecutive ids, one per line. The first four get a line break and the
    // last gets none.
    for (uint32_t id = editor::ids::SrhConditions; id < editor::ids::SrhConditions + 5; ++id)
        conditions += frame::TextById(id) + (id < editor::ids::SrhConditions + 4 ? "\n" : "");
    m_conditions = NamedLabel(kConditions, conditions);
    m_conditions->setWordWrap(true);
    m_conditions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_cycle = new QStackedWidget;
    m_cycle->addWidget(cycle);
    m_cycle->addWidget(m_conditions);
    grid->addWidget(m_cycle, 1, 0, 1, 2);

    m_include = new QCheckBox(TemplateDescription(record, kIncludeFlagSlot));
    m_include->setObjectName(QString::number(kIncludeCharge));
    m_include->setChecked(m_choice.includeTrapCharge());

    auto* ok = new QPushButton(frame::TextById(editor::ids::ButtonOk));
    auto* cancel = new QPushButton(frame::TextById(editor::ids::ButtonCancel));
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_include);
    layout->addLayout(buttons);

    // Connected only after the combo box was filled and its index set, so building the dialog
    // never reaches Select(). The labels are redrawn only if Select() returns true.
    connect(m_captures, &QComboBox::currentIndexChanged, this, [this](int position) {
        if (m_choice.Select(position))
            ShowCycle();
    });
    connect(m_include, &QCheckBox::clicked, this, [this](bool checked) { m_choice.SetIncludeTrapCharge(checked); });
    connect(ok, &QPushButton::clicked, this, [this] { done(m_choice.Store()); });
    connect(cancel, &QPushButton::clicked, this, &CSRHRecombDialog::reject);
    ShowCycle();
}

// Escape and the window's close button also arrive here in Qt. Without this override they would
// end with 0, which a caller could not tell from an OK that wrote no parameters.
void CSRHRecombDialog::reject()
{
    done(-1);
}

// Without a chosen capture the names stay empty; a valid cycle names its
// other three processes; otherwise the conditions take their place.
void CSRHRecombDialog::ShowCycle()
{
    const bool chosen = m_choice.selected() >= 0;
    const editor::SrhCycle cycle = m_choice.cycle();
    const bool named = !chosen || cycle.valid;
    const editor::ParameterRecord& record = m_sheet.m_records[m_layer];
    const editor::LayerRecordView view(record);
    // The order must match m_names and kProcessLabels: primary release, secondary capture,
    // secondary release. Each set number counts within its own group, hence the pairs.
    const std::array<std::pair<int, int>, 3> processes = {{{editor::group::BulkRelease, cycle.primaryRelease},
                                                           {editor::group::BulkCapture, cycle.secondaryCapture},
                                                           {editor::group::BulkRelease, cycle.secondaryRelease}}};
    for (int i = 0; i < 3; ++i) {
        const auto [group, set] = processes[i];
        // The set numbers are looked up only when the cycle is valid; otherwise the label is
        // emptied, so no name of an earlier choice stays behind.
        m_names[i]->setText(
            cycle.valid ? QString::fromStdString(view.SetDisplayName(group, set, editor::SetStart(record, group, set)))
                        : QString());
    }
    m_cycle->setCurrentWidget(named ? m_cycle->widget(0) : m_conditions);
}
