/*
 * Builds two entry dialogs in code and ties each to a logic object that holds its values. A
 * constructor registers the texts, creates the widgets, creates the logic with the dialog as its
 * view, runs OnInitDialog and then hooks up the edits and option controls. From there user actions
 * go to the logic through callbacks, and the dialog reads the state to show back from it. The
 * logic keeps the entered values, so the widgets are never the place to fetch a result from.
 */
#include "frame/ui/SliderDialogs.h"

#include "frame/FrameStrings.h"
#include "frame/ui/DialogTexts.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace frame {

namespace {

// Added to an edit's index to get its label: index 2 gives 1 + 2 = 3, "Time multiplier:". The next
// number is kOptimalLimits, so a fourth edit would need the ids after it moved.
constexpr uint32_t kFirstRangeLabel = 1; // one per edit
constexpr uint32_t kOptimalLimits = 4;
constexpr uint32_t kShowTimeEdit = 5;

constexpr uint32_t kAnimationTime = 1;
constexpr uint32_t kShortest = 2;
constexpr uint32_t kLongest = 3;
constexpr uint32_t kConstantInterval = 4;
constexpr uint32_t kMilliseconds = 5;
constexpr uint32_t kConstantIncrement = 6;

const platform::StringEntry kSliderRangeStrings[] = {
    {0, "Slider limits and time multiplier"}, {kFirstRangeLabel, "Minimum value:"},
    {kFirstRangeLabel + 1, "Maximum value:"}, {kFirstRangeLabel + 2, "Time multiplier:"},
    {kOptimalLimits, "Optimal limits"},       {kShowTimeEdit, "Show the current time edit control"},
};

// Both tables number their texts from 0, the window title, so each is tied to the id of its own
// dialog.
const DialogTexts RangeText(CSliderRangeDialog::kDialogId, kSliderRangeStrings);

const platform::StringEntry kSliderSpeedStrings[] = {
    {0, "Slider animation options"},
    {kAnimationTime, "Approximate slider animation time (s):"},
    {kShortest, "Min:"},
    {kLongest, "Max:"},
    {kConstantInterval, "Use a constant interval between slider position updates:"},
    {kMilliseconds, "ms"},
    {kConstantIncrement, "Use a constant increment of current time of the active graph:"},
};

const DialogTexts SpeedText(CSliderSpeedDialog::kDialogId, kSliderSpeedStrings);

} // namespace

void CSliderRangeDialog::RegisterStrings()
{
    RangeText.Register();
}

void CSliderSpeedDialog::RegisterStrings()
{
    SpeedText.Register();
}

CSliderRangeDialog::CSliderRangeDialog(const GraphTimeState& state, bool showTimeEdit, const std::string& numberFormat,
                                       std::function<void(double& low, double& high)> optimalRange, QWidget* parent)
    : CEntryDialog(parent)
{
    // Registration has to come before the first RangeText lookup, which is the window title.
    RegisterStrings();
    setWindowTitle(RangeText(0));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < SliderRangeDialogLogic::EditCount; ++i) {
        m_edits[i] = new QLineEdit(this);
        m_fields[i] = std::make_unique<LineEditField>(*m_edits[i]);
        grid->addWidget(new QLabel(RangeText(kFirstRangeLabel + static_cast<uint32_t>(i)), this), i, 0);
        grid->addWidget(m_edits[i], i, 1);
    }
    m_optimal = new QPushButton(RangeText(kOptimalLimits), this);
    // Spans rows 0 and 1 of the third column, beside the minimum and maximum; the time multiplier
    // in row 2 stays without a button.
    grid->addWidget(m_optimal, 0, 2, 2, 1);
    layout->addLayout(grid);
    m_showTimeEdit = new QCheckBox(RangeText(kShowTimeEdit), this);
    layout->addWidget(m_showTimeEdit);
    // Captures the dialog and not the logic, because m_model is created further down. A refusal by
    // OnOK returns before the check box is read, so the box reaches values() only together with
    // accepted entries.
    m_ok = AddOkCancel(*layout, [this] {
        if (!m_model->OnOK())
            return false;
        m_model->SetShowTimeEdit(m_showTimeEdit->isChecked());
        return true;
    });

    // Has to follow the widgets: the logic gets the dialog as its view, and field() dereferences
    // the m_fields filled above.
    m_model = std::make_unique<SliderRangeDialogLogic>(state, showTimeEdit, numberFormat, *this);
    m_model->OnInitDialog();
    m_showTimeEdit->setChecked(m_model->values().showTimeEdit);
    m_showTimeEdit->setEnabled(m_model->timeEditBoxEnabled());
    for (int i = 0; i < SliderRangeDialogLogic::EditCount; ++i) {
        const auto which = static_cast<SliderRangeDialogLogic::Edit>(i);
        AddEntryEdit(
            m_edits[i], [this, which] { m_model->OnEditChanged(which); },
            [this, which] { return m_model->OnEditLeft(which); });
    }
    // The function is moved into the closure, which keeps it for as long as the connection lasts.
    // With no function given, the logic receives 0 and 0.
    connect(m_optimal, &QPushButton::clicked, this, [this, optimalRange = std::move(optimalRange)] {
        double low = 0.0, high = 0.0;
        if (optimalRange)
            optimalRange(low, high);
        m_model->OnOptimalLimits(low, high);
    });
}

CSliderRangeDialog::~CSliderRangeDialog() = default;

SliderRangeValues CSliderRangeDialog::values() const
{
    return m_model->values();
}

CSliderSpeedDialog::CSliderSpeedDialog(const AnimationSettings& settings, double range, QWidget* parent)
    : CEntryDialog(parent)
{
    RegisterStrings();
    setWindowTitle(SpeedText(0));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // The edits are created before the grid is filled because they are placed by name. The
    // interval and increment edits go beside check boxes that double as their labels.
    for (int i = 0; i < AnimationDialogLogic::EditCount; ++i) {
        m_edits[i] = new QLineEdit(this);
        m_fields[i] = std::make_unique<LineEditField>(*m_edits[i]);
    }
    grid->addWidget(new QLabel(SpeedText(kAnimationTime), this), 0, 0);
    grid->addWidget(m_edits[AnimationDialogLogic::TimeEdit], 0, 1);
    grid->addWidget(new QLabel(SpeedText(kShortest), this), 1, 0);
    grid->addWidget(m_edits[AnimationDialogLogic::ShortestEdit], 1, 1);
    grid->addWidget(new QLabel(SpeedText(kLongest), this), 2, 0);
    grid->addWidget(m_edits[AnimationDialogLogic::LongestEdit], 2, 1);
    m_constantInterval = new QCheckBox(SpeedText(kConstantInterval), this);
    grid->addWidget(m_constantInterval, 3, 0);
    grid->addWidget(m_edits[AnimationDialogLogic::IntervalEdit], 3, 1);
    grid->addWidget(new QLabel(SpeedText(kMilliseconds), this), 3, 2);
    m_constantIncrement = new QCheckBox(SpeedText(kConstantIncrement), this);
    grid->addWidget(m_constantIncrement, 4, 0);
    grid->addWidget(m_edits[AnimationDialogLogic::IncrementEdit], 4, 1);
    layout->addLayout(grid);
    m_ok = AddOkCancel(*layout, [this] { return m_model->OnOK(); });

    m_model = std::make_unique<AnimationDialogLogic>(settings, range, *this);
    m_model->OnInitDialog();
    for (int i = 0; i < AnimationDialogLogic::EditCount; ++i) {
        const auto which = static_cast<AnimationDialogLogic::Edit>(i);
        AddEntryEdit(
            m_edits[i], [this, which] { m_model->OnEditChanged(which); },
            [this, which] { return m_model->OnEditLeft(which); });
    }
    // Unlike toggled, clicked is not emitted by setChecked, so ShowOptions can set the boxes
    // without coming back here.
    connect(m_constantInterval, &QCheckBox::clicked, this, [this](bool on) {
        m_model->SetConstantInterval(on);
        ShowOptions();
    });
    connect(m_constantIncrement, &QCheckBox::clicked, this, [this](bool on) {
        m_model->SetConstantIncrement(on);
        ShowOptions();
    });
    ShowOptions();
}

CSliderSpeedDialog::~CSliderSpeedDialog() = default;

// Takes both boxes and the state of each edit afresh from the logic, so an option that changes
// another one shows correctly too. Edits become read-only and not disabled, which leaves their
// text selectable.
void CSliderSpeedDialog::ShowOptions()
{
    m_constantInterval->setChecked(m_model->constantInterval());
    m_constantIncrement->setChecked(m_model->constantIncrement());
    for (int i = 0; i < AnimationDialogLogic::EditCount; ++i)
        m_edits[i]->setReadOnly(!m_model->editable(static_cast<AnimationDialogLogic::Edit>(i)));
}

} // namespace frame
