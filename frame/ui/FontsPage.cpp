/*
 * Lets the user edit the fonts of four kinds of graph text, one kind at a time. The page keeps no
 * copy of the settings: the handlers write straight into values(), which holds the fonts, the
 * selected kind and the ticks, and ShowValues copies them back into the widgets. Choosing a kind
 * or ticking a box can affect several widgets, so those handlers call Fill, while face, size and
 * border changes only report ValueChanged. List rows, font indices and box indices all use the
 * same kind number, 0 to 3.
 */
#include "frame/ui/FontsPage.h"

#include "frame/DialogStrings.h"
#include "frame/GraphFontSizes.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/FaceList.h"
#include "frame/ui/TextById.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

namespace frame {

namespace {

constexpr uint32_t kFontLabel = 1;
constexpr uint32_t kSizeLabel = 2;
constexpr uint32_t kBorderText = 3;
// The box for a kind has the key kFirstFontBox + kind, so keys 4 to 7 are taken.
constexpr uint32_t kFirstFontBox = 4; // four, one per kind

const platform::StringEntry kFontsPageStrings[] = {
    {kFontLabel, "Font:"},
    {kSizeLabel, "Size:"},
    {kBorderText, "Border"},
    {kFirstFontBox, "Apply to X axis tick labels"},
    {kFirstFontBox + 1, "Apply to Y axis tick labels"},
    {kFirstFontBox + 2, "Apply to legend"},
    {kFirstFontBox + 3, "Apply to text labels"},
};

const DialogTexts FontsText(CFontsPage::kDialogId, kFontsPageStrings);

// Passes its argument through unchanged and exists for the call inside it. The base class is
// initialised before the members, so wrapping its argument registers the strings before the
// initialiser of m_border looks one up.
TargetTexts registeredFontsPageTexts(TargetTexts texts)
{
    CFontsPage::RegisterStrings();
    return texts;
}

} // namespace

void CFontsPage::RegisterStrings()
{
    FontsText.Register();
}

CFontsPage::CFontsPage(OptionsPageSheet& sheet)
    : COptionsPage(sheet, kFontsPage, registeredFontsPageTexts(TargetTexts{}))
    , m_kinds(new QListWidget(valueArea()))
    , m_faces(new QComboBox(valueArea()))
    , m_sizes(new QComboBox(valueArea()))
    , m_border(new QCheckBox(FontsText(kBorderText), valueArea()))
{
    // The ids must be consecutive and in the order of values().fonts, because the row number is
    // used as the font index.
    for (uint32_t id = ids::XTickLabelFont; id < ids::XTickLabelFont + 4; ++id)
        m_kinds->addItem(frame::TextById(id));
    m_faces->addItems(DisplayFaceNames());
    for (int size : kGraphFontSizes)
        m_sizes->addItem(QString::number(size));
    auto* layout = new QGridLayout(valueArea());
    // The list spans grid rows 0 to 3, which is why the boxes below start at row 4.
    layout->addWidget(m_kinds, 0, 0, 4, 1);
    layout->addWidget(new QLabel(FontsText(kFontLabel), valueArea()), 0, 1);
    layout->addWidget(m_faces, 0, 2);
    layout->addWidget(new QLabel(FontsText(kSizeLabel), valueArea()), 1, 1);
    layout->addWidget(m_sizes, 1, 2);
    layout->addWidget(m_border, 2, 2);
    for (int kind = 0; kind < 4; ++kind) {
        auto* box = new QCheckBox(FontsText(kFirstFontBox + static_cast<uint32_t>(kind)), valueArea());
        layout->addWidget(box, 4 + kind, 0, 1, 3);
        m_fontBoxes[static_cast<size_t>(kind)] = box;
        // clicked is sent for the user's clicks but not for setChecked, so ShowValues can set the
        // boxes without coming back here. Fill runs even when SetFontBox reports no change, so
        // that the boxes show the stored ticks and not just the click.
        connect(box, &QCheckBox::clicked, this, [this, kind](bool ticked) {
            const bool changed = SetFontBox(values(), kind, ticked);
            Fill();
            if (changed)
                ValueChanged();
        });
    }

    // Unlike clicked and activated, this signal is also sent when code sets the row, as ShowValues
    // does; filling() keeps that from counting as a choice. A row of -1 means no current row and
    // would be no valid index.
    connect(m_kinds, &QListWidget::currentRowChanged, this, [this](int kind) {
        if (filling() || kind < 0)
            return;
        SelectFont(values(), kind);
        Fill();
    });
    connect(m_faces, &QComboBox::activated, this, [this](int index) {
        selected().face = m_faces->itemText(index).toStdString();
        ValueChanged();
    });
    connect(m_sizes, &QComboBox::activated, this, [this](int index) {
        // The combo box was filled from kGraphFontSizes in order, so its index also serves for the
        // array.
        selected().size = kGraphFontSizes[index];
        ValueChanged();
    });
    connect(m_border, &QCheckBox::clicked, this, [this](bool ticked) {
        selected().border = ticked ? 1 : 0;
        ValueChanged();
    });
}

// Although const, this returns a writable reference into the values; the handlers edit the
// selected font through it. selectedFont must be a valid index, as nothing is checked here.
GraphFontChoice& CFontsPage::selected() const
{
    return values().fonts[static_cast<size_t>(values().selectedFont)];
}

void CFontsPage::ShowValues()
{
    const int kind = values().selectedFont;
    const GraphFontChoice& font = selected();
    m_kinds->setCurrentRow(kind);
    const QString face = QString::fromStdString(font.face);
    // MatchFixedString ignores case, so a stored "arial" finds "Arial" and no second entry is
    // added.
    if (m_faces->findText(face, Qt::MatchFixedString) < 0)
        m_faces->insertItem(0, face); // a face the display lacks still shows
    m_faces->setCurrentIndex(m_faces->findText(face, Qt::MatchFixedString));
    // A size that is not in the list shows no selection.
    m_sizes->setCurrentIndex(m_sizes->findText(QString::number(font.size)));
    // Only the legend and text labels offer a border; for tick labels the box is hidden.
    m_border->setVisible(kind == kLegendFont || kind == kTextLabelFont);
    m_border->setChecked(font.border != 0);
    for (size_t box = 0; box < m_fontBoxes.size(); ++box)
        m_fontBoxes[box]->setChecked(values().fontBoxes[box]);
}

} // namespace frame
