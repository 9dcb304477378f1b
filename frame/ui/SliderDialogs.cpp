#include "frame/ui/SliderDialogs.h"

#include "frame/FrameStrings.h"
#include "frame/ui/TextById.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <mutex>

namespace frame {

namespace {

constexpr uint32_t kFirstRangeLabel = 1; // one per edit
constexpr uint32_t kOptimalLimits = 4;
constexpr uint32_t kShowTimeEdit = 5;

constexpr uint32_t kAnimationTime = 1;
constexpr uint32_t kShortest = 2;
constexpr uint32_t kLongest = 3;
constexpr uint32_t kConstantInterval = 4;
constexpr uint32_t kMilliseconds = 5;
constexpr uint32_t kConstantIncrement = 6;

constexpr uint32_t rangeText(uint32_t control)
{
    return platform::DialogTextId(CSliderRangeDialog::kDialogId, control);
}

constexpr uint32_t speedText(uint32_t control)
{
    return platform::DialogTextId(CSliderSpeedDialog::kDialogId, control);
}

const platform::StringEntry kSliderRangeStrings[] = {
    {rangeText(0), "Slider limits and time multiplier"},
    {rangeText(kFirstRangeLabel), "Minimum value:"},
    {rangeText(kFirstRangeLabel + 1), "Maximum value:"},
    {rangeText(kFirstRangeLabel + 2), "Time multiplier:"},
    {rangeText(kOptimalLimits), "Optimal limits"},
    {rangeText(kShowTimeEdit), "Show the current time edit control"},
};

const platform::StringEntry kSliderSpeedStrings[] = {
    {speedText(0), "Slider animation options"},
    {speedText(kAnimationTime), "Approximate slider animation time (s):"},
    {speedText(kShortest), "Min:"},
    {speedText(kLongest), "Max:"},
    {speedText(kConstantInterval), "Use a constant interval between slider position updates:"},
    {speedText(kMilliseconds), "ms"},
    {speedText(kConstantIncrement), "Use a constant increment of current time of the active graph:"},
};

} // namespace

void CSliderRangeDialog::RegisterStrings()
{
    RegisterFrameStrings();
    static std::once_flag once;
    std::call_once(once, [] { platform::addBuiltInStrings(kSliderRangeStrings); });
}

void CSliderSpeedDialog::RegisterStrings()
{
    RegisterFrameStrings();
    static std::once_flag once;
    std::call_once(once, [] { platform::addBuiltInStrings(kSliderSpeedStrings); });
}

CSliderRangeDialog::CSliderRangeDialog(const GraphTimeState& state, bool showTimeEdit, const std::string& numberFormat,
                                       std::function<void(double& low, double& high)> optimalRange, QWidget* parent)
    : CEntryDialog(parent)
{
    RegisterStrings();
    setWindowTitle(DialogText(kDialogId));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < SliderRangeDialogLogic::EditCount; ++i) {
        m_edits[i] = new QLineEdit(this);
        m_fields[i] = std::make_unique<LineEditField>(*m_edits[i]);
        grid->addWidget(new QLabel(DialogText(kDialogId, kFirstRangeLabel + static_cast<uint32_t>(i)), this), i, 0);
        grid->addWidget(m_edits[i], i, 1);
    }
    m_optimal = new QPushButton(DialogText(kDialogId, kOptimalLimits), this);
    grid->addWidget(m_optimal, 0, 2, 2, 1);
    layout->addLayout(grid);
    m_showTimeEdit = new QCheckBox(DialogText(kDialogId, kShowTimeEdit), this);
    layout->addWidget(m_showTimeEdit);
    m_ok = AddOkCancel(*layout, [this] {
        if (!m_model->OnOK())
            return false;
        m_model->SetShowTimeEdit(m_showTimeEdit->isChecked());
        return true;
    });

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
    setWindowTitle(DialogText(kDialogId));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < AnimationDialogLogic::EditCount; ++i) {
        m_edits[i] = new QLineEdit(this);
        m_fields[i] = std::make_unique<LineEditField>(*m_edits[i]);
    }
    grid->addWidget(new QLabel(DialogText(kDialogId, kAnimationTime), this), 0, 0);
    grid->addWidget(m_edits[AnimationDialogLogic::TimeEdit], 0, 1);
    grid->addWidget(new QLabel(DialogText(kDialogId, kShortest), this), 1, 0);
    grid->addWidget(m_edits[AnimationDialogLogic::ShortestEdit], 1, 1);
    grid->addWidget(new QLabel(DialogText(kDialogId, kLongest), this), 2, 0);
    grid->addWidget(m_edits[AnimationDialogLogic::LongestEdit], 2, 1);
    m_constantInterval = new QCheckBox(DialogText(kDialogId, kConstantInterval), this);
    grid->addWidget(m_constantInterval, 3, 0);
    grid->addWidget(m_edits[AnimationDialogLogic::IntervalEdit], 3, 1);
    grid->addWidget(new QLabel(DialogText(kDialogId, kMilliseconds), this), 3, 2);
    m_constantIncrement = new QCheckBox(DialogText(kDialogId, kConstantIncrement), this);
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

void CSliderSpeedDialog::ShowOptions()
{
    m_constantInterval->setChecked(m_model->constantInterval());
    m_constantIncrement->setChecked(m_model->constantIncrement());
    for (int i = 0; i < AnimationDialogLogic::EditCount; ++i)
        m_edits[i]->setReadOnly(!m_model->editable(static_cast<AnimationDialogLogic::Edit>(i)));
}

} // namespace frame
