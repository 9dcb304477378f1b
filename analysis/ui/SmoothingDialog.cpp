/*
 * Builds the smoothing dialog's widgets, passes user actions to the model and redraws the controls
 * from the model's state. A click or an accepted entry calls a model method, then ShowModel
 * fetches controls() and ShowMethod shows the fields that belong to the current method. The
 * widgets hold no settings of their own except typed text that has not been accepted.
 * ReadParameter records a refused number as the model's input error, which the parameter edits
 * share. The widgets must exist before the first ShowModel, which uses them without null checks.
 */
#include "analysis/ui/SmoothingDialog.h"

#include "analysis/AnalysisStrings.h"
#include "analysis/SmoothingMethods.h"
#include "frame/NumberEntry.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/LineEditNumber.h"
#include "frame/ui/TextById.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <iterator>

using analysis::SmoothingDialogModel;

namespace {

namespace smoothingText {
// Each id pairs with one entry of kSmoothingEnglish below, so an id added here needs its English
// text there.
enum : uint32_t {
    Caption = 0,
    SameRange,
    Cycles,
    Increasing,
    Decreasing,
    Average,
    After,
    Rms,
    Changed,
    Smooth,
    AutoMargin,
    UseCurrent,
    MaxInterval,
    Threshold,
    Alpha,
    Adaptive,
    Margin,
};
} // namespace smoothingText

const platform::StringEntry kSmoothingEnglish[] = {
    {smoothingText::Caption, "Smoothing"},
    {smoothingText::SameRange, "Apply the same smoothing range to other functions plotted in this graph"},
    {smoothingText::Cycles, "Number of cycles:"},
    {smoothingText::Increasing, "increasing x"},
    {smoothingText::Decreasing, "decreasing x"},
    {smoothingText::Average, "Average: before smoothing"},
    {smoothingText::After, ",   after sm."},
    {smoothingText::Rms, "RMS error: before smoothing"},
    {smoothingText::Changed, "Number of changed points:"},
    {smoothingText::Smooth, "Smooth"},
    {smoothingText::AutoMargin, "= (2 / alpha) - 1"},
    {smoothingText::UseCurrent, "Use current value"},
    {smoothingText::MaxInterval, "Maximum interval between inflection points"},
    {smoothingText::Threshold, "Smoothed Y >"},
    {smoothingText::Alpha, "Exponential smoothing factor"},
    {smoothingText::Adaptive, "Adaptive smoothing parameter"},
    {smoothingText::Margin, "Smoothing margin:"},
};

const frame::DialogTexts SmoothingText(CSmoothingDialog::kDialogId, kSmoothingEnglish);

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

QLabel* NewLabel(QWidget* parent, const QString& text, const char* id = nullptr)
{
    auto* label = new QLabel(text, parent);
    if (id)
        label->setObjectName(id);
    return label;
}

// A field of blanks and tabs only.
bool Blank(const QString& text)
{
    // An empty text counts as blank too, since the loop finds nothing to refuse.
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    return true;
}

} // namespace

// Base classes are constructed before members, so CCurveDialogBase receives a reference to a model
// that does not exist yet and may only keep it, not call it. Open() has to come before ShowModel,
// which displays what the model then reports.
CSmoothingDialog::CSmoothingDialog(analysis::AnalysisServices& services, analysis::AnalysisSettings settings,
                                   QWidget* parent)
    : CCurveDialogBase(m_model, parent)
    , m_model(services, std::move(settings), static_cast<QWidget*>(this))
{
    setObjectName("197");
    setWindowTitle(SmoothingText(smoothingText::Caption));
    BuildControls();
    m_model.Open();
    ShowModel();
}

CSmoothingDialog::~CSmoothingDialog() = default;

void CSmoothingDialog::BuildControls()
{
    using namespace analysisString;
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    int row = 0;
    AddRangeWidgets(*grid, row,
                    analysis::CurveRangeTexts{frame::TextById(SmoothRangeIsTAxis), frame::TextById(SmoothRangeIsXAxis),
                                              SmoothingText(smoothingText::SameRange)});
    m_methods = new QComboBox(this);
    m_methods->setObjectName("1153");
    // The position in this list is the method number given to SelectMethod and tested in
    // ShowMethod: 0 three-point, 1 exponential, 2 adaptive. Reordering the entries would show the
    // wrong fields for a method.
    for (uint32_t method : {ThreePointSmoothing, ExponentialSmoothing, AdaptiveSmoothing})
        m_methods->addItem(frame::TextById(method));
    grid->addWidget(m_methods, row++, 0, 1, 4);
    m_cycles = new QComboBox(this);
    m_cycles->setObjectName("1313");
    for (int cycles : SmoothingDialogModel::kCycleChoices)
        m_cycles->addItem(Text(platform::formatText("%d", {cycles})));
    grid->addWidget(NewLabel(this, SmoothingText(smoothingText::Cycles)), row, 0);
    grid->addWidget(m_cycles, row++, 1);
    m_increasing = new QCheckBox(SmoothingText(smoothingText::Increasing), this);
    m_increasing->setObjectName("1305");
    m_decreasing = new QCheckBox(SmoothingText(smoothingText::Decreasing), this);
    m_decreasing->setObjectName("1039");
    grid->addWidget(m_increasing, row, 0, 1, 2);
    grid->addWidget(m_decreasing, row++, 2, 1, 2);
    // The row counter goes in by reference and comes back past the parameter rows, so the results
    // are placed below them.
    BuildParameters(*grid, row);

    m_averageBefore = NewLabel(this, {});
    m_averageAfter = NewLabel(this, {});
    m_rmsBefore = NewLabel(this, {});
    m_rmsAfter = NewLabel(this, {});
    grid->addWidget(NewLabel(this, SmoothingText(smoothingText::Average)), row, 0);
    grid->addWidget(m_averageBefore, row, 1);
    grid->addWidget(NewLabel(this, SmoothingText(smoothingText::After)), row, 2);
    grid->addWidget(m_averageAfter, row++, 3);
    grid->addWidget(NewLabel(this, SmoothingText(smoothingText::Rms)), row, 0);
    grid->addWidget(m_rmsBefore, row, 1);
    grid->addWidget(NewLabel(this, SmoothingText(smoothingText::After)), row, 2);
    grid->addWidget(m_rmsAfter, row++, 3);
    m_changedLabel = NewLabel(this, SmoothingText(smoothingText::Changed));
    m_changed = NewLabel(this, {});
    grid->addWidget(m_changedLabel, row, 0);
    grid->addWidget(m_changed, row++, 1);

    AddButtons(*layout, SmoothingText(smoothingText::Smooth));
    // The activated and clicked signals are not emitted when code sets an index or a check mark,
    // so these handlers can call ShowModel without setting off a loop.
    connect(m_methods, qOverload<int>(&QComboBox::activated), this, [this](int method) {
        m_model.SelectMethod(method);
        ShowModel();
    });
    // The list was filled from kCycleChoices in order, so the item's index leads straight back to
    // its cycle count.
    connect(m_cycles, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { m_model.SelectCycles(SmoothingDialogModel::kCycleChoices[index]); });
    connect(m_increasing, &QCheckBox::clicked, this, [this] {
        m_model.ClickIncreasing();
        ShowModel();
    });
    connect(m_decreasing, &QCheckBox::clicked, this, [this] {
        m_model.ClickDecreasing();
        ShowModel();
    });
    ConnectParameters();
}

// Takes seven grid rows: one for each of the five parameters, one for the two margin buttons and
// one for the check box. A row of 5 on entry is 12 on return. The fields of all methods are
// created here, and ShowMethod hides those not in use.
void CSmoothingDialog::BuildParameters(QGridLayout& grid, int& row)
{
    const auto parameter = [&](Parameter& p, uint32_t label, const char* id) {
        p.label = NewLabel(this, SmoothingText(label));
        p.edit = new QLineEdit(this);
        p.edit->setObjectName(id);
        grid.addWidget(p.label, row, 0, 1, 2);
        grid.addWidget(p.edit, row++, 2);
    };
    parameter(m_maxInterval, smoothingText::MaxInterval, "1157");
    parameter(m_threshold, smoothingText::Threshold, "1159");
    parameter(m_alpha, smoothingText::Alpha, "1158");
    parameter(m_adaptive, smoothingText::Adaptive, "1160");
    parameter(m_margin, smoothingText::Margin, "1191");
    m_fixedMargin = new QRadioButton(QStringLiteral("="), this);
    m_fixedMargin->setObjectName("1013");
    m_autoMargin = new QRadioButton(SmoothingText(smoothingText::AutoMargin), this);
    m_autoMargin->setObjectName("1014");
    // The group makes these two buttons exclusive between themselves, apart from other radio
    // buttons with the same parent.
    auto* group = new QButtonGroup(this);
    group->addButton(m_fixedMargin);
    group->addButton(m_autoMargin);
    grid.addWidget(m_fixedMargin, row, 0);
    grid.addWidget(m_autoMargin, row++, 1, 1, 2);
    m_useCurrent = new QCheckBox(SmoothingText(smoothingText::UseCurrent), this);
    m_useCurrent->setObjectName("1312");
    grid.addWidget(m_useCurrent, row++, 0, 1, 3);
}

void CSmoothingDialog::ConnectParameters()
{
    using namespace analysisString;
    // Whole-number edits take up to 1e10; the records keep what an int32
    // cannot hold as its largest value.
    constexpr double kLargestCount = 1e10;
    // Wraps a read function for AddEntryEdit. True from read means that a value went into the
    // model, or that nothing was pending and no input error stands; the redraw then shows the
    // number as the model formats it.
    const auto entry = [this](QLineEdit* edit, std::function<bool()> read) {
        AddEntryEdit(
            edit, [] {},
            [this, read = std::move(read)] {
                // A refused entry stays in its edit for the user to correct.
                const bool done = read();
                // ShowModel rewrites the text of every parameter edit, so calling it after a
                // refusal would wipe out what the user typed.
                if (done)
                    ShowModel();
                return done;
            });
    };
    // Each bound is passed twice, as a number and as text, and the two have to be changed
    // together.
    entry(m_maxInterval.edit, [this, kLargestCount] {
        return ReadParameter(m_maxInterval.edit, MaxInflectionInterval, 0, 1, "1", 0, kLargestCount, "1e10",
                             &SmoothingDialogModel::SetMaxInflectionInterval);
    });
    // The flags ask for 0 < alpha <= 1, so 0 lies outside the range and 1 inside. The adaptive
    // parameter below has two strict bounds, which leave out 1 as well.
    entry(m_alpha.edit, [this] {
        return ReadParameter(m_alpha.edit, ExponentialFactor, 1, 0, "0", 0, 1, "1", &SmoothingDialogModel::SetAlpha);
    });
    entry(m_adaptive.edit, [this] {
        return ReadParameter(m_adaptive.edit, AdaptiveParameter, 1, 0, "0", 1, 1, "1",
                             &SmoothingDialogModel::SetAdaptiveParameter);
    });
    // One edit and one setter serve both the exponential and the adaptive margin; ShowMethod picks
    // which of the two values is displayed.
    entry(m_margin.edit, [this, kLargestCount] {
        return ReadParameter(m_margin.edit, SmoothingMargin, 0, 0, "0", 0, kLargestCount, "1e10",
                             &SmoothingDialogModel::SetMargin);
    });
    entry(m_threshold.edit, [this] {
        // Emptying the field removes the threshold. This path bypasses ReadParameter, so it has to
        // clear the modified flag and the input error itself; an error left from an earlier
        // refusal would make reads of untouched edits fail. An untouched blank field goes on to
        // ReadParameter, which does not parse it.
        if (m_threshold.edit->isModified() && Blank(m_threshold.edit->text())) {
            m_threshold.edit->setModified(false);
            m_model.setInputError(false);
            m_model.SetYThreshold(analysis::kNoThreshold);
            return true;
        }
        return ReadParameter(m_threshold.edit, MinimumYValue, 0, analysis::kNoThreshold, "-1.7976931348623157e308", 0,
                             1e150, "1e150", &SmoothingDialogModel::SetYThreshold);
    });
    connect(m_fixedMargin, &QRadioButton::clicked, this, [this] {
        m_model.SetAutoMargin(false);
        ShowModel();
    });
    connect(m_autoMargin, &QRadioButton::clicked, this, [this] {
        m_model.SetAutoMargin(true);
        ShowModel();
    });
    connect(m_useCurrent, &QCheckBox::clicked, this, [this] {
        m_model.ToggleUseCurrentValue();
        ShowModel();
    });
}

bool CSmoothingDialog::ReadParameter(QLineEdit* edit, uint32_t name, int strictLower, double lower,
                                     const char* lowerText, int strictUpper, double upper, const char* upperText,
                                     void (SmoothingDialogModel::*set)(double))
{
    // An untouched or disabled edit is not parsed. Its answer is the shared error state, so a
    // refusal in one edit also makes the others answer false until the error is cleared.
    if (!edit->isModified() || !edit->isEnabled())
        return !m_model.inputError();
    double value = 0.0;
    const int code = frame::ReadNumberFromEdit(this, edit, value, platform::loadString(name), strictLower, lower,
                                               lowerText, strictUpper, upper, upperText,
                                               platform::languageStrings().get(), 1, 1, 0, 1, nullptr);
    // Written on success as well, so a corrected entry lifts the earlier refusal. For example, 2
    // typed as alpha is above the upper bound 1: the error is set, SetAlpha is not called and the
    // edit stays modified, to be parsed again. Once it reads 0.5, the error is cleared and
    // SetAlpha(0.5) runs.
    m_model.setInputError(code != frame::entry::Ok);
    if (code != frame::entry::Ok)
        return false;
    // Marks the text as read, so that a second read of the same entry does not call the setter
    // again.
    edit->setModified(false);
    (m_model.*set)(value);
    return true;
}

void CSmoothingDialog::ShowModel()
{
    // One snapshot feeds the whole redraw, ShowMethod included, so the controls cannot mix two
    // states of the model.
    const analysis::SmoothingControls c = m_model.controls();
    range().Show(c.graphs, c.graph, c.curves, c.curve, c.range);
    const bool enabled = c.range.enabled;
    {
        const QSignalBlocker methods(m_methods);
        // Method numbers from 3 up have no entry in the list, which then loses its selection and
        // is hidden below.
        m_methods->setCurrentIndex(c.method < 3 ? c.method : -1);
        const QSignalBlocker cycles(m_cycles);
        // A count that is not among the choices gives the index one past the last item, which
        // leaves the list without a selection.
        const auto* choice = std::find(std::begin(SmoothingDialogModel::kCycleChoices),
                                       std::end(SmoothingDialogModel::kCycleChoices), c.cycles);
        m_cycles->setCurrentIndex(static_cast<int>(choice - std::begin(SmoothingDialogModel::kCycleChoices)));
    }
    // Choosing a method needs only a graph, while the cycles, directions, parameters and the step
    // button wait for an enabled range.
    m_methods->setEnabled(c.graph >= 0);
    m_methods->setVisible(c.method < 3);
    m_cycles->setEnabled(enabled);
    m_increasing->setChecked(c.increasing);
    m_decreasing->setChecked(c.decreasing);
    m_increasing->setEnabled(enabled);
    m_decreasing->setEnabled(enabled);
    m_averageBefore->setText(Text(c.averageBefore));
    m_averageAfter->setText(Text(c.averageAfter));
    m_rmsBefore->setText(Text(c.rmsBefore));
    m_rmsAfter->setText(Text(c.rmsAfter));
    m_changed->setText(Text(c.changedPoints));
    stepButton()->setEnabled(enabled);
    ShowMethod(c);
}

void CSmoothingDialog::ShowMethod(const analysis::SmoothingControls& c)
{
    const bool enabled = c.range.enabled;
    const int method = c.method;
    // Methods 0 and 3 share the threshold and the number of changed points, but the interval field
    // belongs to 0 alone.
    const bool threePoint = method == 0 || method == 3;
    const bool exponential = method == 1;
    const bool adaptive = method == 2;
    // Besides filling the edit, setText clears its modified flag, so a value shown here is not
    // read back as the user's entry.
    const auto show = [enabled](const Parameter& p, bool shown, const std::string& text) {
        p.label->setVisible(shown);
        p.edit->setVisible(shown);
        p.edit->setText(Text(text));
        p.edit->setEnabled(enabled);
    };
    show(m_maxInterval, method == 0, c.maxInflectionInterval);
    show(m_threshold, threePoint, c.yThreshold);
    show(m_alpha, exponential, c.alpha);
    show(m_adaptive, adaptive, c.adaptiveParameter);
    show(m_margin, exponential || adaptive, adaptive ? c.adaptiveMargin : c.margin);
    // Must follow show(), which has just set the edit's enabled state from the range alone. An
    // automatic margin locks the edit for exponential smoothing but not for adaptive. By the
    // formula on its button, alpha 0.1 gives a margin of 2 / 0.1 - 1 = 19.
    m_margin.edit->setEnabled(enabled && (adaptive || !c.autoMargin));
    m_changedLabel->setVisible(threePoint);
    m_changed->setVisible(threePoint);
    m_fixedMargin->setVisible(exponential);
    m_autoMargin->setVisible(exponential);
    m_useCurrent->setVisible(exponential);
    // The checked button of an exclusive group ignores setChecked(false), so when the choice moves
    // to automatic it is the next call that unchecks this button.
    m_fixedMargin->setChecked(!c.autoMargin);
    m_autoMargin->setChecked(c.autoMargin);
    m_useCurrent->setChecked(c.useCurrentValue);
    m_fixedMargin->setEnabled(enabled);
    m_autoMargin->setEnabled(enabled);
    m_useCurrent->setEnabled(enabled);
}
