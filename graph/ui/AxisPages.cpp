/*
 * Builds the pages on which margins and axis options are edited and ties most controls of an axis
 * page to fields of one AXISOPTIONS record by pointers to members. A user's change runs from the
 * control's signal into m_logic and on to m_hooks.changed(); in the other direction
 * RefreshControls() copies the record into the controls without letting them write it back. The
 * constructors only build controls, so m_logic has to be set before a page is activated or a
 * control is used. A reload is put off until activation, when reloadPending() is checked.
 */
#include "graph/ui/AxisPages.h"

#include "frame/FormatTables.h"
#include "frame/GraphFontSizes.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/FaceList.h"
#include "graph/ui/FormatPickers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using graph::AxisApplyBox;
using graph::AxisEdit;
using graph::MarginEdit;

namespace {

namespace pageText {
enum : uint32_t {
    ApplyGroup = 1,
    AllGraphs,
    NewGraphs,
    NewProjects,
    ProjectDefaults,
    ProgramDefaults,
    Reset,
    LeftMargin,
    RightMargin,
    TopMargin,
    BottomMargin,
    AxisLineGroup,
    ShowLeftAxis,
    ShowBottomAxis,
    ShowRightAxis,
    ShowTopAxis,
    Color,
    Width,
    TickGroup,
    AtLeftAxis,
    AtBottomAxis,
    AtRightAxis,
    AtTopAxis,
    Length,
    Outside,
    Inside,
    TickDensity,
    Large,
    Small,
    GridGroup,
    HorizontalGrid,
    VerticalGrid,
    Style,
    ThinOnly,
    LabelGroup,
    Format,
    Font,
    FontSize,
    Exponent,
    ExponentE,
    ExponentRaised,
    TenPrefix,
    RescaleGroup,
    RescaleYOnCurves,
    RescaleXOnCurves,
    RescaleOnTimeOrX,
    Log10,
    MinimumValue,
    MaximumValue,
    Multiplier,
};
} // namespace pageText

const platform::StringEntry kPageEnglish[] = {
    {pageText::ApplyGroup, "Apply margins and axis formats to:"},
    {pageText::AllGraphs, "all existing graphs"},
    {pageText::NewGraphs, "new graphs"},
    {pageText::NewProjects, "new projects"},
    {pageText::ProjectDefaults, "Set to project defaults"},
    {pageText::ProgramDefaults, "Set to Curvidor defaults"},
    {pageText::Reset, "Reset"},
    {pageText::LeftMargin, "Left margin (in percent of window width):"},
    {pageText::RightMargin, "Right margin (in percent of window width):"},
    {pageText::TopMargin, "Top margin (in percent of window height):"},
    {pageText::BottomMargin, "Bottom margin (in percent of window height):"},
    {pageText::AxisLineGroup, "Axis line format"},
    {pageText::ShowLeftAxis, "Show left axis"},
    {pageText::ShowBottomAxis, "Show bottom axis"},
    {pageText::ShowRightAxis, "Show right axis"},
    {pageText::ShowTopAxis, "Show top axis"},
    {pageText::Color, "Color:"},
    {pageText::Width, "Width:"},
    {pageText::TickGroup, "Tick marks"},
    {pageText::AtLeftAxis, "At left axis"},
    {pageText::AtBottomAxis, "At bottom axis"},
    {pageText::AtRightAxis, "At right axis"},
    {pageText::AtTopAxis, "At top axis"},
    {pageText::Length, "Length:"},
    {pageText::Outside, "Outside"},
    {pageText::Inside, "Inside"},
    {pageText::TickDensity, "Tick density:"},
    {pageText::Large, "large"},
    {pageText::Small, "small"},
    {pageText::GridGroup, "Grid line format"},
    {pageText::HorizontalGrid, "Show horizontal grid lines"},
    {pageText::VerticalGrid, "Show vertical grid lines"},
    {pageText::Style, "Style:"},
    {pageText::ThinOnly, "(only when line width = 1)"},
    {pageText::LabelGroup, "Tick labels"},
    {pageText::Format, "Format:"},
    {pageText::Font, "Font:"},
    {pageText::FontSize, "Font size:"},
    {pageText::Exponent, "Decimal exponent:"},
    {pageText::ExponentE, "1.2E6"},
    {pageText::ExponentRaised, "1.2x10^6"},
    {pageText::TenPrefix, "Insert \"10\" before log10 value: 1.23 --> 10^1.23"},
    {pageText::RescaleGroup, "Rescale:"},
    {pageText::RescaleYOnCurves, "after a change of curves"},
    {pageText::RescaleXOnCurves, "Rescale after adding or deleting a curve"},
    {pageText::RescaleOnTimeOrX, "after a change of current time or of X-axis limits"},
    {pageText::Log10, "log10"},
    {pageText::MinimumValue, "Minimum value:"},
    {pageText::MaximumValue, "Maximum value:"},
    {pageText::Multiplier, "Multiplier:"},
};

const frame::DialogTexts PageText(CAxisSheetPage::kDialogId, kPageEnglish);

// The record stores the length itself, not its place in this table. A stored 7 matches no item
// here, so the combo box shows no selection and the record keeps its 7 until the user picks
// another.
constexpr int kTickLengths[] = {1, 2, 3, 4, 5, 6, 8, 10, 12, 14};

// The item texts are the data: AddCombo() with `numbers` set turns the chosen text back into an
// integer, and RefreshControls() looks a value up by its text. Items therefore have to be plain
// numbers.
template <size_t N> QComboBox* NumberCombo(const int (&numbers)[N], QWidget* parent)
{
    auto* box = new QComboBox(parent);
    for (int number : numbers)
        box->addItem(QString::number(number));
    return box;
}

} // namespace

CAxisSheetPage::CAxisSheetPage(Hooks hooks, QWidget* parent)
    : QWidget(parent)
    , m_hooks(std::move(hooks))
{
}

// The loop index is cast to AxisApplyBox and to LoadButton, so both text arrays have to follow the
// order of those enumerations. The page keeps no flags of its own; clicks go to the hooks and the
// state comes back through ShowApplyFlags().
void CAxisSheetPage::AddApplyGroup(QVBoxLayout& layout)
{
    auto* group = new QGroupBox(PageText(pageText::ApplyGroup), this);
    auto* grid = new QGridLayout(group);
    const uint32_t boxes[] = {pageText::AllGraphs, pageText::NewGraphs, pageText::NewProjects};
    const uint32_t buttons[] = {pageText::ProjectDefaults, pageText::ProgramDefaults, pageText::Reset};
    for (int i = 0; i < 3; ++i) {
        m_applyBoxes[i] = new QCheckBox(PageText(boxes[i]), group);
        grid->addWidget(m_applyBoxes[i], 0, i);
        const auto box = static_cast<AxisApplyBox>(i);
        // clicked, unlike toggled, isn't emitted by setChecked(), so ShowApplyFlags() can set the
        // boxes without calling the hook.
        connect(m_applyBoxes[i], &QCheckBox::clicked, this,
                [this, box](bool checked) { m_hooks.applyBoxClicked(box, checked); });
        m_loadButtons[i] = new QPushButton(PageText(buttons[i]), group);
        grid->addWidget(m_loadButtons[i], 1, i);
        const auto button = static_cast<LoadButton>(i);
        connect(m_loadButtons[i], &QPushButton::clicked, this, [this, button] { m_hooks.load(button); });
    }
    layout.addWidget(group);
}

// The indices follow the order in which AddApplyGroup() made the boxes. A disabled first box still
// shows its flag.
void CAxisSheetPage::ShowApplyFlags(const graph::AxisApplyFlags& flags, bool allGraphsEnabled)
{
    m_applyBoxes[0]->setChecked(flags.allGraphs);
    m_applyBoxes[0]->setEnabled(allGraphsEnabled);
    m_applyBoxes[1]->setChecked(flags.newGraphs);
    m_applyBoxes[2]->setChecked(flags.newProjects);
}

CMarginsPage::CMarginsPage(Hooks hooks, QWidget* parent)
    : CAxisSheetPage(std::move(hooks), parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // A label's index is also the index of its edit and field, so this order is the one in which
    // edits() returns the line edits.
    const uint32_t labels[] = {pageText::LeftMargin, pageText::RightMargin, pageText::TopMargin,
                               pageText::BottomMargin};
    for (int i = 0; i < graph::kMarginEditCount; ++i) {
        grid->addWidget(new QLabel(PageText(labels[i]), this), i, 0);
        m_edits[i] = new QLineEdit(this);
        m_edits[i]->setMaximumWidth(100);
        grid->addWidget(m_edits[i], i, 1);
        grid->addWidget(new QLabel(QStringLiteral("%"), this), i, 2);
        m_fields[i] = std::make_unique<frame::LineEditField>(*m_edits[i]);
    }
    layout->addLayout(grid);
    layout->addStretch();
    AddApplyGroup(*layout);
}

// The field objects are destroyed as members, before the base class deletes the line edits they
// refer to.
CMarginsPage::~CMarginsPage() = default;

std::vector<QLineEdit*> CMarginsPage::edits() const
{
    return {std::begin(m_edits), std::end(m_edits)};
}

// The margins are written into the edits only when a reload is pending, so switching between pages
// leaves typed text alone. The flags are shown on every activation, since each page has its own
// boxes for them.
void CMarginsPage::OnSetActive(const graph::AxisApplyFlags& flags, bool allGraphsEnabled)
{
    if (m_logic->reloadPending())
        m_logic->ShowMargins();
    ShowApplyFlags(flags, allGraphsEnabled);
}

CAxisParmPage::CAxisParmPage(bool yAxis, const frame::FormatTables& tables, Hooks hooks, QWidget* parent)
    : CAxisSheetPage(std::move(hooks), parent)
    , m_yAxis(yAxis)
{
    // Has to come first: it creates the line edits that the loop below dereferences. Each index
    // below kAxisEditCount needs an edit by then, the Format one as well as the three made in a
    // loop.
    BuildControls(tables);
    for (int i = 0; i < graph::kAxisEditCount; ++i)
        m_fields[i] = std::make_unique<frame::LineEditField>(*m_edits[i]);
}

CAxisParmPage::~CAxisParmPage() = default;

// Binds a check box to an integer field that holds 1 or 0. The entry in m_checks lets
// RefreshControls() load the box from the record. The box starts as a child of the page and moves
// to the group box when it is added to that group's layout.
QCheckBox* CAxisParmPage::AddCheck(uint32_t text, int32_t AXISOPTIONS::*field)
{
    auto* box = new QCheckBox(PageText(text), this);
    m_checks.push_back({box, field});
    // toggled is also emitted when the program sets the box, so code that only shows the record
    // has to block the box's signals, as RefreshControls() does.
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
        m_logic->Set(field, on ? 1 : 0);
        UpdateEnabling();
        m_hooks.changed();
    });
    return box;
}

// Binds a combo box to a field in one of two ways. With `numbers` the field gets the number in the
// item's text, otherwise the item's index. Picking the seventh tick length stores 8, its text,
// while picking the seventh tick width stores 6, its index.
QComboBox* CAxisParmPage::AddCombo(QComboBox* box, int32_t AXISOPTIONS::*field, bool numbers)
{
    m_combos.push_back({box, field, numbers});
    // activated comes only from a choice by the user, so setCurrentIndex() in RefreshControls()
    // doesn't write to the record and needs no signal blocker.
    connect(box, &QComboBox::activated, this, [this, box, field, numbers](int index) {
        m_logic->Set(field, numbers ? box->itemText(index).toInt() : index);
        UpdateEnabling();
        ShowLineSamples();
        m_hooks.changed();
    });
    return box;
}

QComboBox* CAxisParmPage::AddLineCombo(CSymbolListBox::Kind kind, const frame::FormatTables& tables, QWidget* parent,
                                       int32_t AXISOPTIONS::*field)
{
    auto* box = new CSymbolListBox(kind, tables, parent);
    box->m_showSymbol = 0;
    // Room for the entry's name and its sample line.
    box->setMinimumWidth(kind == CSymbolListBox::Color ? 150 : 110);
    // The bound field decides which sample group the list joins. A list for another grid field has
    // to be named here, or ShowLineSamples() would give it the axis line's format.
    const bool grid =
        field == &AXISOPTIONS::gridColor || field == &AXISOPTIONS::gridWidth || field == &AXISOPTIONS::gridStyle;
    (grid ? m_gridLineLists : m_axisLineLists).push_back(box);
    return AddCombo(box, field, false);
}

// Each list gets the colour, width and style of its line, not just the property it selects. A new
// grid colour therefore also reaches the width and style lists of the grid, which are then
// repainted.
void CAxisParmPage::ShowLineSamples()
{
    const AXISOPTIONS& r = m_logic->record();
    const auto show = [](const std::vector<CSymbolListBox*>& lists, int color, int width, int style) {
        for (CSymbolListBox* list : lists) {
            list->m_format[CSymbolListBox::Color] = color;
            list->m_format[CSymbolListBox::LineWidth] = width;
            list->m_format[CSymbolListBox::LineStyle] = style;
            list->update();
        }
    };
    // Axis lines have no style field among the controls, so their lists get style 0.
    show(m_axisLineLists, r.axisColor, r.axisWidth, 0);
    show(m_gridLineLists, r.gridColor, r.gridWidth, r.gridStyle);
}

// Binds two radio buttons to one field: 1 when the first is on, 0 when the second is. The first is
// returned and the second handed back through the reference, so the caller can place them in
// either order.
QRadioButton* CAxisParmPage::AddRadioPair(uint32_t first, uint32_t second, int32_t AXISOPTIONS::*field, QWidget* parent,
                                          QRadioButton*& secondButton)
{
    auto* one = new QRadioButton(PageText(first), parent);
    auto* two = new QRadioButton(PageText(second), parent);
    // The button group makes just these two exclude each other, whatever other radio buttons share
    // their parent.
    auto* group = new QButtonGroup(parent);
    group->addButton(one);
    group->addButton(two);
    m_radios.push_back({one, two, field});
    // Switching either button toggles the first one too, so a single connection sees each change,
    // and changed() is called once rather than twice.
    connect(one, &QRadioButton::toggled, this, [this, field](bool on) {
        m_logic->Set(field, on ? 1 : 0);
        m_hooks.changed();
    });
    secondButton = two;
    return one;
}

// One routine serves both kinds of axis. `y` picks the texts while the fields stay the same: side
// 1 is the left axis on a Y page and the bottom axis on an X page, side 2 the right or the top
// one.
void CAxisParmPage::BuildControls(const frame::FormatTables& tables)
{
    const bool y = m_yAxis;
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    layout->addLayout(columns);

    // Axis lines.
    auto* axisGroup = new QGroupBox(PageText(pageText::AxisLineGroup), this);
    auto* axisGrid = new QGridLayout(axisGroup);
    axisGrid->addWidget(AddCheck(y ? pageText::ShowLeftAxis : pageText::ShowBottomAxis, &AXISOPTIONS::axisLineSide1), 0,
                        0);
    axisGrid->addWidget(AddCheck(y ? pageText::ShowRightAxis : pageText::ShowTopAxis, &AXISOPTIONS::axisLineSide2), 0,
                        1);
    // A plain widget around the row lets UpdateEnabling() grey all of it with one call. The check
    // boxes stay outside, since they are what switches the row on again. The tick, grid and label
    // rows are wrapped for the same reason.
    m_axisLineGroup = new QWidget(axisGroup);
    auto* axisRow = new QHBoxLayout(m_axisLineGroup);
    axisRow->setContentsMargins(0, 0, 0, 0);
    axisRow->addWidget(new QLabel(PageText(pageText::Color), m_axisLineGroup));
    axisRow->addWidget(AddLineCombo(CSymbolListBox::Color, tables, m_axisLineGroup, &AXISOPTIONS::axisColor));
    axisRow->addWidget(new QLabel(PageText(pageText::Width), m_axisLineGroup));
    axisRow->addWidget(AddLineCombo(CSymbolListBox::LineWidth, tables, m_axisLineGroup, &AXISOPTIONS::axisWidth));
    axisGrid->addWidget(m_axisLineGroup, 1, 0, 1, 2);
    left->addWidget(axisGroup);

    // Tick marks.
    auto* tickGroup = new QGroupBox(PageText(pageText::TickGroup), this);
    auto* tickGrid = new QGridLayout(tickGroup);
    tickGrid->addWidget(AddCheck(y ? pageText::AtLeftAxis : pageText::AtBottomAxis, &AXISOPTIONS::ticksSide1), 0, 0);
    tickGrid->addWidget(AddCheck(y ? pageText::AtRightAxis : pageText::AtTopAxis, &AXISOPTIONS::ticksSide2), 0, 1);
    m_tickControls = new QWidget(tickGroup);
    auto* tickRow = new QHBoxLayout(m_tickControls);
    tickRow->setContentsMargins(0, 0, 0, 0);
    // Bound by index, although the items look like numbers: width 1 is stored as 0 and width 10 as
    // 9.
    auto* widths = new QComboBox(m_tickControls);
    for (int i = 1; i <= 10; ++i)
        widths->addItem(QString::number(i));
    tickRow->addWidget(new QLabel(PageText(pageText::Width), m_tickControls));
    tickRow->addWidget(AddCombo(widths, &AXISOPTIONS::tickWidth, false));
    tickRow->addWidget(new QLabel(PageText(pageText::Length), m_tickControls));
    tickRow->addWidget(AddCombo(NumberCombo(kTickLengths, m_tickControls), &AXISOPTIONS::tickLength, true));
    QRadioButton* inside = nullptr;
    // Outside is the first of the pair, so ticksOutside is 1 when it is chosen and 0 for Inside.
    tickRow->addWidget(
        AddRadioPair(pageText::Outside, pageText::Inside, &AXISOPTIONS::ticksOutside, m_tickControls, inside));
    tickRow->addWidget(inside);
    tickGrid->addWidget(m_tickControls, 1, 0, 1, 2);
    auto* density = new QHBoxLayout;
    density->addWidget(new QLabel(PageText(pageText::TickDensity), tickGroup));
    QRadioButton* small = nullptr;
    QRadioButton* large =
        AddRadioPair(pageText::Large, pageText::Small, &AXISOPTIONS::largeTickDensity, tickGroup, small);
    // Shown with small on the left, yet large is the first button of the pair and the one that
    // sets largeTickDensity to 1.
    density->addWidget(small);
    density->addWidget(large);
    tickGrid->addLayout(density, 2, 0, 1, 2);
    left->addWidget(tickGroup);

    // Grid lines.
    auto* gridGroup = new QGroupBox(PageText(pageText::GridGroup), this);
    auto* gridGrid = new QGridLayout(gridGroup);
    gridGrid->addWidget(AddCheck(y ? pageText::HorizontalGrid : pageText::VerticalGrid, &AXISOPTIONS::gridLines), 0, 0);
    m_gridControls = new QWidget(gridGroup);
    auto* gridRow = new QHBoxLayout(m_gridControls);
    gridRow->setContentsMargins(0, 0, 0, 0);
    gridRow->addWidget(new QLabel(PageText(pageText::Color), m_gridControls));
    gridRow->addWidget(AddLineCombo(CSymbolListBox::Color, tables, m_gridControls, &AXISOPTIONS::gridColor));
    gridRow->addWidget(new QLabel(PageText(pageText::Width), m_gridControls));
    gridRow->addWidget(AddLineCombo(CSymbolListBox::LineWidth, tables, m_gridControls, &AXISOPTIONS::gridWidth));
    gridRow->addWidget(new QLabel(PageText(pageText::Style), m_gridControls));
    gridRow->addWidget(AddLineCombo(CSymbolListBox::LineStyle, tables, m_gridControls, &AXISOPTIONS::gridStyle));
    gridGrid->addWidget(m_gridControls, 1, 0);
    // Kept out of m_gridControls because UpdateEnabling() shows and hides it by a rule of its own.
    m_thinOnly = new QLabel(PageText(pageText::ThinOnly), gridGroup);
    gridGrid->addWidget(m_thinOnly, 2, 0);
    left->addWidget(gridGroup);

    // Tick labels.
    auto* labelGroup = new QGroupBox(PageText(pageText::LabelGroup), this);
    auto* labelGrid = new QGridLayout(labelGroup);
    labelGrid->addWidget(AddCheck(y ? pageText::AtLeftAxis : pageText::AtBottomAxis, &AXISOPTIONS::labelsSide1), 0, 0);
    labelGrid->addWidget(AddCheck(y ? pageText::AtRightAxis : pageText::AtTopAxis, &AXISOPTIONS::labelsSide2), 0, 1);
    m_labelControls = new QWidget(labelGroup);
    auto* labelForm = new QGridLayout(m_labelControls);
    labelForm->setContentsMargins(0, 0, 0, 0);
    // The Format edit has a slot of its own in m_edits; the loop near the end of this method fills
    // slots 0 to 2.
    m_edits[static_cast<size_t>(AxisEdit::Format)] = new QLineEdit(m_labelControls);
    labelForm->addWidget(new QLabel(PageText(pageText::Format), m_labelControls), 0, 0);
    labelForm->addWidget(m_edits[static_cast<size_t>(AxisEdit::Format)], 0, 1);
    m_font = new QComboBox(m_labelControls);
    m_font->addItems(frame::DisplayFaceNames());
    connect(m_font, &QComboBox::activated, this, [this](int index) {
        AXISOPTIONS record = m_logic->record();
        // activated is emitted even when the user picks the entry already shown. Without this
        // comparison such a pick would be reported as a change.
        if (std::string(FixedTextView(record.fontName)) == m_font->itemText(index).toStdString())
            return;
        m_logic->SetFontName(m_font->itemText(index).toStdString());
        m_hooks.changed();
    });
    labelForm->addWidget(new QLabel(PageText(pageText::Font), m_labelControls), 1, 0);
    labelForm->addWidget(m_font, 1, 1);
    labelForm->addWidget(new QLabel(PageText(pageText::FontSize), m_labelControls), 2, 0);
    labelForm->addWidget(
        AddCombo(NumberCombo(frame::kGraphFontSizes, m_labelControls), &AXISOPTIONS::labelFontSize, true), 2, 1);
    labelForm->addWidget(new QLabel(PageText(pageText::Color), m_labelControls), 3, 0);
    labelForm->addWidget(AddCombo(new CColorListBox(tables.palette, m_labelControls), &AXISOPTIONS::labelColor, false),
                         3, 1);
    labelGrid->addWidget(m_labelControls, 1, 0, 1, 2);
    m_exponentRow = new QWidget(labelGroup);
    auto* exponentRow = new QHBoxLayout(m_exponentRow);
    exponentRow->setContentsMargins(0, 0, 0, 0);
    exponentRow->addWidget(new QLabel(PageText(pageText::Exponent), m_exponentRow));
    // Both buttons are kept as members because ShowLogRule() sets the pair apart from the record.
    m_exponentWithE = AddRadioPair(pageText::ExponentE, pageText::ExponentRaised, &AXISOPTIONS::exponentWithE,
                                   m_exponentRow, m_exponentRaised);
    exponentRow->addWidget(m_exponentWithE);
    exponentRow->addWidget(m_exponentRaised);
    labelGrid->addWidget(m_exponentRow, 2, 0, 1, 2);
    // The prefix box exists on Y pages only, and so does the log10 box below. Code that uses
    // m_tenPrefix or m_log has to test for null first.
    if (y) {
        m_tenPrefix = new QCheckBox(PageText(pageText::TenPrefix), labelGroup);
        labelGrid->addWidget(m_tenPrefix, 3, 0, 1, 2);
        // Connected to clicked, so that ShowLogRule() can check or clear the box without reaching
        // SetTenPrefix().
        connect(m_tenPrefix, &QCheckBox::clicked, this, [this](bool checked) {
            m_logic->SetTenPrefix(checked);
            m_hooks.changed();
        });
    }
    right->addWidget(labelGroup);

    // Rescaling, limits and multiplier.
    auto* scaleGroup = new QGroupBox(PageText(pageText::RescaleGroup), this);
    auto* scaleGrid = new QGridLayout(scaleGroup);
    scaleGrid->addWidget(
        AddCheck(y ? pageText::RescaleYOnCurves : pageText::RescaleXOnCurves, &AXISOPTIONS::rescaleOnCurveChange), 0, 0,
        1, 2);
    if (y) {
        scaleGrid->addWidget(AddCheck(pageText::RescaleOnTimeOrX, &AXISOPTIONS::rescaleOnTimeOrXChange), 1, 0, 1, 2);
        m_log = new QCheckBox(PageText(pageText::Log10), scaleGroup);
        scaleGrid->addWidget(m_log, 2, 0);
        // Also clicked rather than toggled: RefreshControls() sets this box from logAbsY() without
        // a signal blocker and must not end up in SetLog10().
        connect(m_log, &QCheckBox::clicked, this, [this](bool on) {
            m_logic->SetLog10(on);
            m_hooks.changed();
        });
    }
    // The index is the slot in m_edits, so the order is fixed. The rows start at 3 because a Y
    // page has check boxes in rows 0 to 2; on an X page rows 1 and 2 stay empty and take no room.
    const uint32_t names[] = {pageText::MinimumValue, pageText::MaximumValue, pageText::Multiplier};
    for (int i = 0; i < 3; ++i) {
        m_edits[i] = new QLineEdit(scaleGroup);
        scaleGrid->addWidget(new QLabel(PageText(names[i]), scaleGroup), 3 + i, 0);
        scaleGrid->addWidget(m_edits[i], 3 + i, 1);
    }
    right->addWidget(scaleGroup);
    // Takes up the spare height of the right column, so its groups keep to the top.
    right->addStretch();
    AddApplyGroup(*layout);
}

// Finds a combo box by the field it is bound to. The result is null for a field without one, such
// as gridLines, which belongs to a check box.
QComboBox* CAxisParmPage::combo(int32_t AXISOPTIONS::*field) const
{
    for (const BoundCombo& bound : m_combos)
        if (bound.field == field)
            return bound.box;
    return nullptr;
}

// Ordered by AxisEdit slot, not by position on the page. The page goes on owning the line edits.
std::vector<QLineEdit*> CAxisParmPage::edits() const
{
    return {std::begin(m_edits), std::end(m_edits)};
}

// Shows what the logic has worked out for the exponent buttons and the prefix box. It changes
// controls only and leaves the record as it is.
void CAxisParmPage::ShowLogRule(const graph::LogRuleControls& controls)
{
    m_exponentRow->setVisible(controls.exponentShown);
    {
        // Checking one button toggles the other. Unblocked, the handler from AddRadioPair() would
        // store the shown state in exponentWithE and report a change the user never made.
        const QSignalBlocker withE(m_exponentWithE);
        const QSignalBlocker raised(m_exponentRaised);
        (controls.exponentWithE ? m_exponentWithE : m_exponentRaised)->setChecked(true);
    }
    if (m_tenPrefix) {
        m_tenPrefix->setVisible(controls.tenBoxShown);
        m_tenPrefix->setChecked(controls.tenBoxChecked);
    }
}

// Derives the state of the dependent rows from the record rather than from the check boxes, so the
// record has to be up to date before the call. A row is enabled as soon as one of its two sides is
// on.
void CAxisParmPage::UpdateEnabling()
{
    const AXISOPTIONS& r = m_logic->record();
    m_axisLineGroup->setEnabled(r.axisLineSide1 != 0 || r.axisLineSide2 != 0);
    m_tickControls->setEnabled(r.ticksSide1 != 0 || r.ticksSide2 != 0);
    m_gridControls->setEnabled(r.gridLines != 0);
    m_labelControls->setEnabled(r.labelsSide1 != 0 || r.labelsSide2 != 0);
    // Wide lines are drawn solid.
    m_thinOnly->setVisible(r.gridWidth > 0 && r.gridStyle != 0);
}

// Loads the whole page from the record. The blocked check boxes don't run their handlers, so
// enabling and line samples are brought up to date explicitly near the end. Reloaded() comes last,
// once the controls show the record.
void CAxisParmPage::RefreshControls()
{
    const AXISOPTIONS& r = m_logic->record();
    for (const BoundCheck& check : m_checks) {
        // Without the blocker, setChecked() would run the toggled handler, which writes to the
        // record being shown and reports a change.
        const QSignalBlocker block(check.box);
        check.box->setChecked(r.*check.field != 0);
    }
    for (const BoundCombo& combo : m_combos) {
        // For a combo box of numbers the value is searched as text, for the others it is the index
        // itself. A tickLength of 8 selects the item "8" at index 6; a tickWidth of 8 selects
        // index 8, which reads "9".
        const int value = r.*combo.field;
        // A number that no item holds shows no selection and stays.
        combo.box->setCurrentIndex(combo.numbers ? combo.box->findText(QString::number(value)) : value);
    }
    for (const BoundRadio& radio : m_radios) {
        const QSignalBlocker first(radio.first);
        const QSignalBlocker second(radio.second);
        (r.*radio.field != 0 ? radio.first : radio.second)->setChecked(true);
    }
    frame::SelectFace(*m_font, QString::fromUtf8(FixedTextView(r.fontName).data()));
    if (m_log)
        m_log->setChecked(m_logic->logAbsY());
    m_logic->ShowFormat();
    // Comes after the radio loop, which has set the exponent pair from the record alone, so that
    // the log rule has the last word on it.
    m_logic->ShowLogRule();
    UpdateEnabling();
    ShowLineSamples();
    m_logic->Reloaded();
}

// The full refresh runs only when a reload is pending, but the limits are shown on every
// activation. The refresh goes first, so limits and flags are put into a page that already shows
// the current record.
void CAxisParmPage::OnSetActive(const graph::AxisApplyFlags& flags, bool allGraphsEnabled)
{
    if (m_logic->reloadPending())
        RefreshControls();
    m_logic->ShowLimits();
    ShowApplyFlags(flags, allGraphsEnabled);
}
