/*
 * Edits the format, name, point limit and links of one curve. The state lives in m_logic: the
 * constructor fills the controls from its values, clicks and picks write back into it, and Refresh
 * then shows what the logic makes of them. The name, the point limit, the legend box and the
 * write-values box stand apart; their contents are read only when OK is pressed. Nothing is
 * applied here, and OnOk accepts the dialog only after the point limit has been read successfully.
 */
#include "graph/ui/CurveFormatDlg.h"

#include "frame/FrameStrings.h"
#include "frame/ui/DialogTexts.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using graph::LinkControl;

namespace {

// Key 0 is the window caption; the other keys are the ids BuildControls asks for, so a new control
// text needs its entry here.
const platform::StringEntry kStrings[] = {
    {0, "Curve format and name"},
    {1006, "Function name:"},
    {1005, "Largest number of points shown:"},
    {1061, "Show the curve name in the legend"},
    {1062, "Connect points"},
    {1063, "Show points as symbols"},
    {1341, "Write formula values to project file"},
    {1355, "Linked curves..."},
    {1340, "Unlink this curve"},
    {1039, "Unlink all curves"},
    {1359, "Abscissas of skipped points must be the same for all linked curves"},
    {1085, "Color:"},
    {1086, "Width:"},
    {1087, "Style:"},
    {1089, "Shape:"},
    {1090, "Size:"},
    {1091, "Interior:"},
    {1092, "Edge thickness:"},
    {1093, "(only when line width = 1)"},
    {1350, "Curve ID:"},
    {1353, "X dataset ID:"},
};

const frame::DialogTexts CurveFormatText(CCurveFormatDlg::kDialogId, kStrings);

// Maps a list's kind to its field in the format. The reference serves both reading and writing,
// which is why callers pass the logic's own values and not a const view of them.
int& FormatField(CURVEFORMAT& f, CSymbolListBox::Kind kind)
{
    switch (kind) {
    case CSymbolListBox::Color: return f.color;
    case CSymbolListBox::LineWidth: return f.width;
    case CSymbolListBox::LineStyle: return f.style;
    case CSymbolListBox::SymbolShape: return f.shape;
    case CSymbolListBox::SymbolSize: return f.size;
    case CSymbolListBox::SymbolFill: return f.interior;
    case CSymbolListBox::SymbolEdge: return f.edge;
    }
    // Reached only for a value outside the enumerators; it gives every path a result.
    return f.color;
}

} // namespace

CCurveFormatDlg::CCurveFormatDlg(const GraphViewState& s, const GraphModelData& data, graph::CurveFormatSubject subject,
                                 const frame::FormatTables& tables, std::function<void()> showLinked, QWidget* parent)
    : QDialog(parent)
    , m_showLinked(std::move(showLinked))
{
    // Made before anything else, since the controls take their first contents and enabled states
    // from it.
    m_logic = std::make_unique<graph::CurveFormatDialogLogic>(s, data, subject, tables.lineWidths.values.data(),
                                                              tables.lineWidths.count);
    setWindowTitle(CurveFormatText(0));
    BuildControls(tables);
    // Wraps the edit that BuildControls creates, so it cannot be made earlier.
    m_pointsField = std::make_unique<frame::LineEditField>(*m_points);

    const graph::CurveFormatValues& v = m_logic->values();
    m_name->setText(QString::fromStdString(v.name));
    m_name->selectAll();
    m_curveId->setText(QString::fromStdString(m_logic->curveId()));
    m_setId->setText(QString::fromStdString(m_logic->setId()));
    m_points->setText(QString::number(m_logic->points()));
    m_legend->setChecked(v.format.legend != 0);
    m_writeValues->setChecked(v.writeValues);
    m_writeValues->setVisible(m_logic->controls().writeValuesShown);
    // Setting the index in code does not emit activated, so OnPicked is not run by this filling.
    for (CSymbolListBox* picker : m_pickers)
        picker->setCurrentIndex(FormatField(m_logic->values().format, picker->kind()));
    Refresh();
    m_name->setFocus();
}

CCurveFormatDlg::~CCurveFormatDlg() = default;

void CCurveFormatDlg::BuildControls(const frame::FormatTables& tables)
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    m_name = new QLineEdit(this);
    top->addWidget(new QLabel(CurveFormatText(1006), this), 0, 0);
    top->addWidget(m_name, 0, 1, 1, 3);
    m_curveId = new QLabel(this);
    m_setId = new QLabel(this);
    top->addWidget(new QLabel(CurveFormatText(1350), this), 1, 0);
    top->addWidget(m_curveId, 1, 1);
    top->addWidget(new QLabel(CurveFormatText(1353), this), 1, 2);
    top->addWidget(m_setId, 1, 3);
    layout->addLayout(top);

    // The lists are made before the group boxes and stored by kind, so the rows below can fetch
    // them in any order. Their parent is the dialog only until a group's grid takes them over.
    // Object names count up from 1015: k = 2 gives "1017".
    for (int k = 0; k < CSymbolListBox::kKindCount; ++k) {
        const auto kind = static_cast<CSymbolListBox::Kind>(k);
        m_pickers[k] = new CSymbolListBox(kind, tables, this);
        m_pickers[k]->setObjectName(QString::number(1015 + k));
        connect(m_pickers[k], &QComboBox::activated, this, [this, kind](int entry) { OnPicked(kind, entry); });
    }
    auto* line = new QGroupBox(this);
    auto* lineGrid = new QGridLayout(line);
    m_connect = new QCheckBox(CurveFormatText(1062), line);
    lineGrid->addWidget(m_connect, 0, 0, 1, 2);
    const std::pair<uint32_t, CSymbolListBox::Kind> lineRows[] = {
        {1085, CSymbolListBox::Color}, {1086, CSymbolListBox::LineWidth}, {1087, CSymbolListBox::LineStyle}};
    // Row 0 holds the check box. The label uses `row` and the list then advances it, so both share
    // a line: the three lists fill rows 1 to 3 and the note lands in row 4.
    int row = 1;
    for (auto [label, kind] : lineRows) {
        lineGrid->addWidget(new QLabel(CurveFormatText(label), line), row, 0);
        lineGrid->addWidget(m_pickers[kind], row++, 1);
    }
    m_solidNote = new QLabel(CurveFormatText(1093), line);
    lineGrid->addWidget(m_solidNote, row, 1);
    auto* symbols = new QGroupBox(this);
    auto* symbolGrid = new QGridLayout(symbols);
    m_symbols = new QCheckBox(CurveFormatText(1063), symbols);
    symbolGrid->addWidget(m_symbols, 0, 0, 1, 2);
    const std::pair<uint32_t, CSymbolListBox::Kind> symbolRows[] = {{1089, CSymbolListBox::SymbolShape},
                                                                    {1090, CSymbolListBox::SymbolSize},
                                                                    {1091, CSymbolListBox::SymbolFill},
                                                                    {1092, CSymbolListBox::SymbolEdge}};
    // Counting starts again for the second grid, whose four lists fill rows 1 to 4 under its own
    // check box.
    row = 1;
    for (auto [label, kind] : symbolRows) {
        symbolGrid->addWidget(new QLabel(CurveFormatText(label), symbols), row, 0);
        symbolGrid->addWidget(m_pickers[kind], row++, 1);
    }
    auto* looks = new QHBoxLayout;
    looks->addWidget(line);
    looks->addWidget(symbols);
    layout->addLayout(looks);
    for (CSymbolListBox* picker : m_pickers)
        picker->setMinimumWidth(picker->kind() == CSymbolListBox::LineStyle ? 120 : 170);

    m_legend = new QCheckBox(CurveFormatText(1061), this);
    layout->addWidget(m_legend);
    auto* points = new QHBoxLayout;
    m_points = new QLineEdit(this);
    points->addWidget(new QLabel(CurveFormatText(1005), this));
    points->addWidget(m_points);
    layout->addLayout(points);
    m_same = new QCheckBox(CurveFormatText(1359), this);
    layout->addWidget(m_same);
    auto* links = new QHBoxLayout;
    m_unlinkThis = new QCheckBox(CurveFormatText(1340), this);
    m_unlinkAll = new QCheckBox(CurveFormatText(1039), this);
    m_linked = new QPushButton(CurveFormatText(1355), this);
    links->addWidget(m_unlinkThis);
    links->addWidget(m_unlinkAll);
    links->addStretch();
    links->addWidget(m_linked);
    layout->addLayout(links);
    m_writeValues = new QCheckBox(CurveFormatText(1341), this);
    layout->addWidget(m_writeValues);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(CurveFormatText.shared(frame::ids::ButtonOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(CurveFormatText.shared(frame::ids::ButtonCancel));
    // OK is not tied to accept directly, because OnOk may refuse the entry and keep the dialog
    // open.
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The boxes use clicked, which only the user's action emits. With toggled, the setChecked
    // calls in Refresh would come back into these handlers.
    connect(m_connect, &QCheckBox::clicked, this, [this](bool on) {
        m_logic->SetConnect(on);
        Refresh();
    });
    connect(m_symbols, &QCheckBox::clicked, this, [this](bool on) {
        m_logic->SetSymbols(on);
        Refresh();
    });
    // The logic decides what one unlink box means for the other and for the links; Refresh then
    // sets both boxes from its values.
    connect(m_unlinkThis, &QCheckBox::clicked, this, [this](bool on) {
        m_logic->SetUnlinkThis(on);
        Refresh();
    });
    connect(m_unlinkAll, &QCheckBox::clicked, this, [this](bool on) {
        m_logic->SetUnlinkAll(on);
        Refresh();
    });
    connect(m_same, &QCheckBox::clicked, this, [this](bool on) { m_logic->values().sameAbscissas = on; });
    // textEdited is not emitted by setText, so filling the edit in the constructor does not count
    // as an edit of the name.
    connect(m_name, &QLineEdit::textEdited, this, [this] { m_logic->values().nameEdited = true; });
    connect(m_linked, &QPushButton::clicked, this, [this] {
        // The callback may be empty, and calling an empty std::function throws.
        if (m_showLinked)
            m_showLinked();
    });
}

// The entry's index is itself the stored value: picking entry 3 in the width list sets
// format.width to 3. Refresh follows because every list draws with the whole format, not just its
// own field.
void CCurveFormatDlg::OnPicked(CSymbolListBox::Kind kind, int entry)
{
    FormatField(m_logic->values().format, kind) = entry;
    Refresh();
}

// Brings the controls into line with the logic after a change. It leaves the name, point limit,
// legend and write-values controls alone, so text and ticks not yet read survive it.
void CCurveFormatDlg::Refresh()
{
    const graph::CurveFormatValues& v = m_logic->values();
    const graph::CurveFormatControls c = m_logic->controls();
    // Zero and negative values both count as off.
    m_connect->setChecked(v.format.line > 0);
    m_symbols->setChecked(v.format.symbols > 0);
    for (CSymbolListBox* picker : m_pickers) {
        const CSymbolListBox::Kind kind = picker->kind();
        // Each list gets a copy of all the fields, so its entries can be drawn with the other
        // choices in force.
        for (int k = 0; k < CSymbolListBox::kKindCount; ++k)
            picker->m_format[k] = FormatField(m_logic->values().format, static_cast<CSymbolListBox::Kind>(k));
        // The width and style lists always show the line; the symbol lists
        // always show the symbol.
        const bool lineKind = kind == CSymbolListBox::LineWidth || kind == CSymbolListBox::LineStyle;
        picker->m_showLine = lineKind ? 1 : v.format.line;
        picker->m_showSymbol = kind <= CSymbolListBox::LineStyle ? v.format.symbols : 1;
        picker->setEnabled(c.pickers[kind]);
        // The fields set above are plain members, so the repaint has to be asked for.
        picker->update();
    }
    m_solidNote->setVisible(c.solidNote);
    auto link = [&](LinkControl which) { return c.link[static_cast<size_t>(which)]; };
    m_linked->setEnabled(link(LinkControl::LinkedCurves));
    m_unlinkThis->setEnabled(link(LinkControl::UnlinkThis));
    m_unlinkAll->setEnabled(link(LinkControl::UnlinkAll));
    m_same->setEnabled(link(LinkControl::SameAbscissas));
    m_unlinkThis->setChecked(v.unlinkThis);
    m_unlinkAll->setChecked(v.unlinkAll);
    m_same->setChecked(v.sameAbscissas);
}

void CCurveFormatDlg::OnOk()
{
    graph::CurveFormatValues& v = m_logic->values();
    // A refused point limit returns before the name, legend and write-values settings are stored,
    // and the dialog stays open for another try.
    if (!m_logic->ReadPoints(*m_pointsField, static_cast<QWidget*>(this), platform::languageStrings().get()))
        return;
    // Only the text up to the first line break is kept: "a", a break and "b" give "a". An empty
    // edit gives an empty name.
    v.name = m_name->text().split(QLatin1Char('\n')).value(0).toStdString();
    v.format.legend = m_legend->isChecked() ? 1 : 0;
    // A hidden box still holds the value the constructor set, so the setting passes through
    // unchanged.
    v.writeValues = m_writeValues->isChecked();
    accept();
}
