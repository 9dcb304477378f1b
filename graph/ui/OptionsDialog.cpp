/*
 * Builds one options dialog for several kinds of graph annotation, choosing groups of controls by
 * kind: font, line format, line value and anchor lists. The state lives in m_logic->values():
 * controls are filled from it, the line pickers write back at once, and accept copies the font
 * controls once OnOK agrees. A click in an anchor list goes through ApplyType to the logic, which
 * answers with the text and enabled state of that axis's edit. Widgets a kind does not use are not
 * created, and later code tests their pointers before use.
 */
#include "graph/ui/OptionsDialog.h"

#include "frame/FrameStrings.h"
#include "frame/GraphFontSizes.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/FaceList.h"
#include "frame/ui/TextById.h"
#include "graph/ui/FormatPickers.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

using graph::OptionsKind;

namespace {

namespace text {
// Ids looked up through frame::TextById, unlike the optionsText ids, which go through this
// dialog's own OptionsText.
constexpr uint32_t LeftEdge = 2118, LeftAxis = 2413, VerticalCentre = 2212, RightAxis = 2403, RightEdge = 2093,
                   TopEdge = 2425, TopAxis = 2428, HorizontalCentre = 2429, BottomAxis = 2427, BottomEdge = 2426,
                   LabelLeft = 2424, LabelCentreX = 2430, LabelRight = 2435, BoxLeft = 2523, BoxCentreX = 2524,
                   BoxRight = 2525, XValue = 2518, LabelTop = 2519, LabelCentreY = 2520, LabelBottom = 2521,
                   BoxTop = 2526, BoxCentreY = 2527, BoxBottom = 2528, YValue = 2522, Horizontal = 2431,
                   BottomToTop = 2432, TopToBottom = 2433, TimeLineCaption = 2511;
} // namespace text

void registerStrings()
{
    // The size is spelled out, so a new entry needs the 28 raised as well: too small a number does
    // not compile, and too large a one adds empty entries with id 0.
    static constexpr std::array<platform::StringEntry, 28> entries = {{
        {text::LeftEdge, "Left edge of the window"},
        {text::LeftAxis, "Left Y axis"},
        {text::VerticalCentre, "Vertical central line"},
        {text::RightAxis, "Right Y axis"},
        {text::RightEdge, "Right edge of the window"},
        {text::TopEdge, "Top edge of the window"},
        {text::TopAxis, "Top X axis"},
        {text::HorizontalCentre, "Horizontal central line"},
        {text::BottomAxis, "Bottom X axis"},
        {text::BottomEdge, "Bottom edge of the window"},
        {text::LabelLeft, "X = label left edge X coordinate"},
        {text::LabelCentreX, "X = label center X coordinate"},
        {text::LabelRight, "X = label right edge X coordinate"},
        {text::BoxLeft, "X = bounding rectangle left edge X coordinate"},
        {text::BoxCentreX, "X = bounding rectangle center X coordinate"},
        {text::BoxRight, "X = bounding rectangle right edge X coordinate"},
        {text::XValue, "X = ..."},
        {text::LabelTop, "Y = label top edge Y coordinate"},
        {text::LabelCentreY, "Y = label center Y coordinate"},
        {text::LabelBottom, "Y = label bottom edge Y coordinate"},
        {text::BoxTop, "Y = bounding rectangle top edge Y coordinate"},
        {text::BoxCentreY, "Y = bounding rectangle center Y coordinate"},
        {text::BoxBottom, "Y = bounding rectangle bottom edge Y coord."},
        {text::YValue, "Y = ..."},
        {text::Horizontal, "Horizontal"},
        {text::BottomToTop, "Bottom to top"},
        {text::TopToBottom, "Top to bottom"},
        {text::TimeLineCaption, "Current time value and line format"},
    }};
    platform::addBuiltInStrings(entries);
}

namespace optionsText {
// Ids count up from 1 and are paired by name with kOptionsEnglish, so a new one needs an entry
// there too. Put in the middle, it renumbers those after it.
enum : uint32_t {
    TextLabelCaption = 1,
    LegendCaption,
    FreeLineCaption,
    GroupCaption,
    LineCaption,
    Font,
    Size,
    Italic,
    Bold,
    Underline,
    Color,
    Border,
    ShowIds,
    Direction,
    Width,
    Style,
    ThinOnly,
    DistanceTo,
    DistanceToX,
    DistanceToY,
    XEquals,
    YEquals,
    XVisible,
    YVisible,
};
} // namespace optionsText

const platform::StringEntry kOptionsEnglish[] = {
    {optionsText::TextLabelCaption, "Text label options"},
    {optionsText::LegendCaption, "Legend options"},
    {optionsText::FreeLineCaption, "Free-form line format and position"},
    {optionsText::GroupCaption, "Object group position"},
    {optionsText::LineCaption, "Line position and format"},
    {optionsText::Font, "Font:"},
    {optionsText::Size, "Size:"},
    {optionsText::Italic, "Italic"},
    {optionsText::Bold, "Bold"},
    {optionsText::Underline, "Underline"},
    {optionsText::Color, "Color:"},
    {optionsText::Border, "Border"},
    {optionsText::ShowIds, "Show curve IDs"},
    {optionsText::Direction, "Direction:"},
    {optionsText::Width, "Width:"},
    {optionsText::Style, "Style:"},
    {optionsText::ThinOnly, "(only when line width = 1)"},
    {optionsText::DistanceTo, "Constant distance to:"},
    {optionsText::DistanceToX, "Constant distance to line X = const*:"},
    {optionsText::DistanceToY, "Constant distance to line Y = const*:"},
    {optionsText::XEquals, "X ="},
    {optionsText::YEquals, "Y ="},
    {optionsText::XVisible, "*text will only be visible when xMin < X < xMax"},
    {optionsText::YVisible, "*text will only be visible when yMin < Y < yMax"},
};

const frame::DialogTexts OptionsText(COptionsDialog::kDialogId, kOptionsEnglish);

// The switch has no default label, which lets a compiler warn about a kind without a case. The
// return after it serves values outside the enumerators.
uint32_t captionOf(OptionsKind kind)
{
    switch (kind) {
    case OptionsKind::TextLabel: return optionsText::TextLabelCaption;
    case OptionsKind::Legend: return optionsText::LegendCaption;
    case OptionsKind::FreeLine: return optionsText::FreeLineCaption;
    case OptionsKind::ObjectGroup: return optionsText::GroupCaption;
    case OptionsKind::StraightLine: return optionsText::LineCaption;
    }
    return optionsText::LineCaption;
}

// Makes a single-selection list with its rows in the order given. That order matters: the click
// handlers turn a row number into an anchor type, so moving an id in a caller's list changes what
// the row means.
CListBoxEx* makeList(QWidget* parent, std::initializer_list<uint32_t> rows)
{
    auto* list = new CListBoxEx(parent);
    for (uint32_t row : rows)
        list->addItem(frame::TextById(row));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // As wide as its longest row and as tall as its rows: no row hides
    // behind a scroll bar.
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() + 2);
    // With five rows 17 pixels high and a frame of 1, the limit is 17 * 5 + 2 * 1 + 2 = 89.
    list->setMaximumHeight(list->sizeHintForRow(0) * static_cast<int>(rows.size()) + 2 * list->frameWidth() + 2);
    return list;
}

} // namespace

// Keeps two partnered lists down to one selection between them. The base class handles the press
// first, then the partner is cleared, but only if the press hit a row: a press on empty space
// leaves the partner's selection alone. This affects the display; the logic hears of the choice
// through itemClicked.
void CListBoxEx::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    if (m_partner && itemAt(event->position().toPoint()))
        m_partner->clearSelection();
}

// m_logic has to exist before the Build functions run, since they read the kind and the values
// from it. It is given *this at a time when the edits and their fields are not yet created.
COptionsDialog::COptionsDialog(OptionsKind kind, const graph::AnnotationOptions& values, const AnchorGeometry& geometry,
                               const PixelRect& box, double xMultiplier, double yMultiplier,
                               const std::string& numberFormat, const frame::FormatTables& tables, QWidget* parent)
    : QDialog(parent)
    , m_logic(std::make_unique<graph::AnnotationOptionsDialogLogic>(kind, values, geometry, box, xMultiplier,
                                                                    yMultiplier, numberFormat, *this))
    , m_tables(tables)
{
    // Must precede the title, which for a straight line of lineKind 2 is already one of these
    // strings, and the anchor and direction rows built further down.
    registerStrings();
    setWindowTitle(kind == OptionsKind::StraightLine && values.lineKind == 2 ? frame::TextById(text::TimeLineCaption)
                                                                             : OptionsText(captionOf(kind)));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    if (graph::HasFont(kind))
        BuildFont(*form);
    if (graph::HasLineFormat(kind))
        BuildLineFormat(*form);
    if (kind == OptionsKind::StraightLine) {
        // A straight line has one value, which uses the X edit and X field; the logic supplies a
        // label to suit the line.
        m_xEdit = new QLineEdit(this);
        m_xField = std::make_unique<frame::LineEditField>(*m_xEdit);
        form->addRow(QString::fromStdString(m_logic->LineValueLabel()), m_xEdit);
        m_xEdit->setText(QString::fromStdString(m_logic->LineValueText()));
        // Cleared so that accept can tell a typed value from the text put here.
        m_xEdit->setModified(false);
        m_xEdit->selectAll();
        m_xEdit->setFocus();
    }
    if (graph::HasAnchorLists(kind)) {
        auto* grid = new QGridLayout;
        layout->addLayout(grid);
        BuildAnchors(*grid);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(OptionsText.shared(frame::ids::ButtonOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(OptionsText.shared(frame::ids::ButtonCancel));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &COptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COptionsDialog::reject);
}

// Defaulted here, where the types held by the unique_ptr members are complete, as deleting them
// requires.
COptionsDialog::~COptionsDialog() = default;

// Creates the font group and fills it from the values. Unlike the line pickers, these controls
// have no change handlers: what the user sets reaches the values in accept.
void COptionsDialog::BuildFont(QFormLayout& form)
{
    const graph::AnnotationOptions& v = m_logic->values();
    m_face = new QComboBox(this);
    m_face->addItems(frame::DisplayFaceNames());
    frame::SelectFace(*m_face, QString::fromStdString(v.face));
    form.addRow(OptionsText(optionsText::Font), m_face);
    m_size = new QComboBox(this);
    for (int size : frame::kGraphFontSizes)
        m_size->addItem(QString::number(size));
    // A size missing from the list gives -1 from findText and leaves the box without a selection;
    // accept then keeps the old size.
    m_size->setCurrentIndex(m_size->findText(QString::number(v.size)));
    form.addRow(OptionsText(optionsText::Size), m_size);
    m_italic = new QCheckBox(OptionsText(optionsText::Italic), this);
    m_bold = new QCheckBox(OptionsText(optionsText::Bold), this);
    m_underline = new QCheckBox(OptionsText(optionsText::Underline), this);
    m_italic->setChecked(v.italic != 0);
    m_bold->setChecked(v.bold != 0);
    m_underline->setChecked(v.underline != 0);
    form.addRow(m_italic);
    form.addRow(m_bold);
    form.addRow(m_underline);
    m_color = new CColorListBox(m_tables.palette, this);
    // An index outside the palette shows as entry 0: with 16 colors, 20 or -1 selects the first.
    // accept stores the box's index, so OK then saves 0.
    m_color->setCurrentIndex(v.color >= 0 && v.color < m_tables.palette.count ? v.color : 0);
    form.addRow(OptionsText(optionsText::Color), m_color);
    m_border = new QCheckBox(OptionsText(optionsText::Border), this);
    m_border->setChecked(v.border != 0);
    form.addRow(m_border);
    // Only a legend gets this box and only a text label gets the direction list below. For other
    // kinds accept skips the matching value.
    if (m_logic->kind() == OptionsKind::Legend) {
        m_showIds = new QCheckBox(OptionsText(optionsText::ShowIds), this);
        m_showIds->setChecked(v.showCurveIds != 0);
        form.addRow(m_showIds);
    }
    if (m_logic->kind() == OptionsKind::TextLabel) {
        m_direction = new QComboBox(this);
        for (uint32_t id : {text::Horizontal, text::BottomToTop, text::TopToBottom})
            m_direction->addItem(frame::TextById(id));
        // The rows are in the order of the direction values 0, 1 and 2, so accept can store the
        // row number unchanged. The clamp turns 5 into 2 and -1 into 0.
        m_direction->setCurrentIndex(std::clamp(v.direction, 0, 2));
        form.addRow(OptionsText(optionsText::Direction), m_direction);
    }
}

// Creates three pickers that share one pen. Each carries the color, width and style in its own
// m_format, so a change in one has to be copied into all three.
void COptionsDialog::BuildLineFormat(QFormLayout& form)
{
    const graph::AnnotationOptions& v = m_logic->values();
    const auto make = [this, &v](CSymbolListBox::Kind kind, int index) {
        auto* box = new CSymbolListBox(kind, m_tables, this);
        box->m_showSymbol = 0;
        box->m_format[CSymbolListBox::Color] = v.lineColor;
        box->m_format[CSymbolListBox::LineWidth] = v.lineWidth;
        box->m_format[CSymbolListBox::LineStyle] = v.lineStyle;
        // Set before any signal is connected: the change handler reads all three pickers, and they
        // do not all exist yet.
        box->setCurrentIndex(index);
        return box;
    };
    m_lineColor = make(CSymbolListBox::Color, v.lineColor);
    m_lineWidth = make(CSymbolListBox::LineWidth, v.lineWidth);
    m_lineStyle = make(CSymbolListBox::LineStyle, v.lineStyle);
    form.addRow(OptionsText(optionsText::Color), m_lineColor);
    form.addRow(OptionsText(optionsText::Width), m_lineWidth);
    form.addRow(OptionsText(optionsText::Style), m_lineStyle);
    m_widthNote = new QLabel(OptionsText(optionsText::ThinOnly), this);
    form.addRow(m_widthNote);
    for (CSymbolListBox* box : {m_lineColor, m_lineWidth, m_lineStyle}) {
        // The choice goes into the logic's values at once, so accept has nothing to copy for the
        // line format. All three previews are then given the same pen and repainted, whichever
        // picker changed.
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            graph::AnnotationOptions& values = m_logic->values();
            values.lineColor = m_lineColor->currentIndex();
            values.lineWidth = m_lineWidth->currentIndex();
            values.lineStyle = m_lineStyle->currentIndex();
            for (CSymbolListBox* preview : {m_lineColor, m_lineWidth, m_lineStyle}) {
                preview->m_format[CSymbolListBox::Color] = values.lineColor;
                preview->m_format[CSymbolListBox::LineWidth] = values.lineWidth;
                preview->m_format[CSymbolListBox::LineStyle] = values.lineStyle;
                preview->update();
            }
            UpdateWidthNote();
        });
    }
    // The handler has not run yet, so the note is matched to the starting values here.
    UpdateWidthNote();
}

// Shows the note when a wide pen meets a patterned style. A table width of 3 with a nonzero style
// value shows it; a width of 1 or a style value of 0 hides it. An index of -1 or past the end of
// its table counts as not wide or not patterned, which also keeps the lookups in range.
void COptionsDialog::UpdateWidthNote()
{
    const int width = m_lineWidth->currentIndex(), style = m_lineStyle->currentIndex();
    const bool wide = width >= 0 && width < m_tables.lineWidths.count && m_tables.lineWidths.values[width] > 1;
    const bool patterned = style >= 0 && style < m_tables.lineStyles.count && m_tables.lineStyles.values[style] != 0;
    m_widthNote->setVisible(wide && patterned);
}

// Lays out two columns, X on the left and Y on the right. The reference lists are made for each
// kind that gets here; the value lists, their edits and the notes only where HasValueLists says
// so, which is why m_xValues and m_yValues are tested for null elsewhere.
void COptionsDialog::BuildAnchors(QGridLayout& grid)
{
    const OptionsKind kind = m_logic->kind();
    const bool label = kind == OptionsKind::TextLabel;
    grid.addWidget(new QLabel(OptionsText(optionsText::DistanceTo), this), 0, 0);
    m_xReferences =
        makeList(this, {text::LeftEdge, text::LeftAxis, text::VerticalCentre, text::RightAxis, text::RightEdge});
    m_yReferences =
        makeList(this, {text::TopEdge, text::TopAxis, text::HorizontalCentre, text::BottomAxis, text::BottomEdge});
    grid.addWidget(m_xReferences, 1, 0);
    grid.addWidget(m_yReferences, 1, 1);
    if (graph::HasValueLists(kind)) {
        grid.addWidget(new QLabel(OptionsText(optionsText::DistanceToX), this), 2, 0);
        grid.addWidget(new QLabel(OptionsText(optionsText::DistanceToY), this), 2, 1);
        // The two variants differ in the wording of the first three rows. Their number and order
        // agree, so ValueTypeOfRow serves both.
        m_xValues = label ? makeList(this, {text::LabelLeft, text::LabelCentreX, text::LabelRight, text::XValue})
                          : makeList(this, {text::BoxLeft, text::BoxCentreX, text::BoxRight, text::XValue});
        m_yValues = label ? makeList(this, {text::LabelTop, text::LabelCentreY, text::LabelBottom, text::YValue})
                          : makeList(this, {text::BoxTop, text::BoxCentreY, text::BoxBottom, text::YValue});
        grid.addWidget(m_xValues, 3, 0);
        grid.addWidget(m_yValues, 3, 1);
        // Partners are set both ways: choosing a reference row clears the value row and the
        // reverse, as an axis has one anchor type at a time.
        m_xReferences->m_partner = m_xValues;
        m_xValues->m_partner = m_xReferences;
        m_yReferences->m_partner = m_yValues;
        m_yValues->m_partner = m_yReferences;
        m_xEdit = new QLineEdit(this);
        m_yEdit = new QLineEdit(this);
        m_xField = std::make_unique<frame::LineEditField>(*m_xEdit);
        m_yField = std::make_unique<frame::LineEditField>(*m_yEdit);
        auto* xRow = new QFormLayout;
        xRow->addRow(OptionsText(optionsText::XEquals), m_xEdit);
        auto* yRow = new QFormLayout;
        yRow->addRow(OptionsText(optionsText::YEquals), m_yEdit);
        grid.addLayout(xRow, 4, 0);
        grid.addLayout(yRow, 4, 1);
        grid.addWidget(new QLabel(OptionsText(optionsText::XVisible), this), 5, 0);
        grid.addWidget(new QLabel(OptionsText(optionsText::YVisible), this), 5, 1);
        // itemClicked comes from the mouse and not from setCurrentRow, so ShowType can select rows
        // without setting off these handlers.
        connect(m_xValues, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { ApplyType(true, graph::ValueTypeOfRow(m_xValues->row(item))); });
        connect(m_yValues, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { ApplyType(false, graph::ValueTypeOfRow(m_yValues->row(item))); });
    }
    connect(m_xReferences, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ApplyType(true, graph::XReferenceTypeOfRow(m_xReferences->row(item))); });
    connect(m_yReferences, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ApplyType(false, graph::YReferenceTypeOfRow(m_yReferences->row(item))); });
    // Comes last because it selects rows in the lists and, through ApplyType, fills the edits made
    // above.
    ShowType(true, m_logic->values().x.type);
    ShowType(false, m_logic->values().y.type);
}

// Selects the rows that stand for `type` on one axis and then applies it. A negative row number
// means that the list has no row for this type, so its selection is cleared. Both lists are set
// here because the partner clearing happens only on a mouse press.
void COptionsDialog::ShowType(bool xAxis, int32_t type)
{
    const graph::AnchorRows rows = xAxis ? graph::XRowsOfType(type) : graph::YRowsOfType(type);
    CListBoxEx* references = xAxis ? m_xReferences : m_yReferences;
    CListBoxEx* valueList = xAxis ? m_xValues : m_yValues;
    if (rows.reference >= 0)
        references->setCurrentRow(rows.reference);
    else
        references->clearSelection();
    if (valueList) {
        if (rows.value >= 0)
            valueList->setCurrentRow(rows.value);
        else
            valueList->clearSelection();
    }
    ApplyType(xAxis, type);
}

// Gives the logic the new type of one axis and puts its answer into that axis's edit. Where there
// is no edit, only the logic changes. A straight line is left out because its X edit holds the
// line's own value. setText also resets the modified flag, so accept sees as modified only what
// was typed after the last choice.
void COptionsDialog::ApplyType(bool xAxis, int32_t type)
{
    const graph::ValueEditState state = xAxis ? m_logic->SetXReference(type) : m_logic->SetYReference(type);
    if (QLineEdit* edit = xAxis ? m_xEdit : m_yEdit; edit && m_logic->kind() != OptionsKind::StraightLine) {
        edit->setEnabled(state.enabled);
        edit->setText(QString::fromStdString(state.text));
    }
}

// The field asked for must have been built: m_yField exists only along with the value lists,
// m_xField also for a straight line.
frame::NumberEditField& COptionsDialog::field(graph::OptionsEdit edit)
{
    return edit == graph::OptionsEdit::X ? *m_xField : *m_yField;
}

void COptionsDialog::accept()
{
    // Runs before anything is copied, so a refusal leaves the font values untouched and the dialog
    // open. A missing X edit counts as unmodified.
    if (!m_logic->OnOK(m_xEdit && m_xEdit->isModified()))
        return;
    graph::AnnotationOptions& v = m_logic->values();
    // BuildFont creates the font, size, style, color and border controls together, so this one
    // pointer answers for the group.
    if (m_face) {
        v.face = m_face->currentText().toStdString();
        if (m_size->currentIndex() >= 0)
            v.size = m_size->currentText().toInt();
        v.italic = m_italic->isChecked() ? 1 : 0;
        v.bold = m_bold->isChecked() ? 1 : 0;
        v.underline = m_underline->isChecked() ? 1 : 0;
        v.color = m_color->currentIndex();
        v.border = m_border->isChecked() ? 1 : 0;
    }
    if (m_showIds)
        v.showCurveIds = m_showIds->isChecked() ? 1 : 0;
    if (m_direction)
        v.direction = m_direction->currentIndex();
    QDialog::accept();
}
