/*
 * Builds the about box from an AboutInfo record and the string table. Plain functions turn version
 * numbers and dates into text, and the constructor places the results in a two-column grid. The
 * headline and the two version lines are always there, while the longer information texts get a
 * row only if they are not blank. The box keeps pointers to the labels so that their texts can be
 * read back later.
 */
#include "frame/ui/AboutDlg.h"

#include "frame/FrameStrings.h"
#include "frame/ui/TextById.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace frame {

namespace {

// An empty text counts as blank too, as the search then finds nothing. A line break is not in the
// set, so a text with one is not blank.
bool isBlank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

// The labels are made without a parent; the grid gives them to the dialog it is installed on,
// which then deletes them. The value's label is returned so that the caller can keep it.
QLabel* addLine(QGridLayout& grid, int row, const std::string& label, const std::string& value)
{
    grid.addWidget(new QLabel(QString::fromStdString(label)), row, 0);
    auto* field = new QLabel(QString::fromStdString(value));
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid.addWidget(field, row, 1);
    return field;
}

} // namespace

std::string VersionWithDate(const std::array<int32_t, 4>& version, const std::string& date)
{
    std::string text = platform::formatText("%d.%02d.%d.%d", {version[0], version[1], version[2], version[3]});
    if (!date.empty())
        text += platform::formatText("  (%s)", {date});
    return text;
}

std::string AboutHeadline(const AboutInfo& info)
{
    const auto& v = info.programVersion;
    // The numeric date is used only if year, month and day are all nonzero; month 3 is written as
    // "03". Otherwise the compile date text is taken as it is.
    std::string date = info.buildYear && info.buildMonth && info.buildDay
        ? platform::formatText("%d-%02d-%02d", {info.buildYear, info.buildMonth, info.buildDay})
        : info.compileDateText;
    std::string text = platform::formatText(
        "%s v%d.%02d.%d.%d            %s  %s\n\n",
        {info.applicationName, v[0], v[1], v[2], v[3], platform::loadString(ids::BuildDate), date});
    text += platform::loadString(ids::Model) + " ";
    // Without a model the line ends after its label.
    if (info.modelLoaded)
        text += info.modelName;
    return text;
}

CAboutDlg::CAboutDlg(const AboutInfo& info, QWidget* parent)
    : QDialog(parent)
{
    // The strings must be registered before the first text is loaded below.
    RegisterFrameStrings();
    setWindowTitle(frame::TextById(ids::AboutCaption));
    auto* grid = new QGridLayout(this);
    m_headline = new QLabel(QString::fromStdString(AboutHeadline(info)));
    m_headline->setObjectName(QStringLiteral("headline"));
    grid->addWidget(m_headline, 0, 0, 1, 2);
    // Without a loaded model the value is empty, but the row stays, so modelVersionText() has a
    // label to read.
    m_modelVersion = addLine(*grid, 1, platform::loadString(ids::ModelVersionLabel),
                             info.modelLoaded ? VersionWithDate(info.modelVersion, info.modelDate) : "");
    m_editorVersion = addLine(*grid, 2, platform::loadString(ids::EditorVersionLabel),
                              info.editorAccepted ? VersionWithDate(info.editorVersion, info.editorDate) : "");
    // Rows 0 to 2 are taken. Each optional text moves the row on by one, so the button lands in
    // row 3, 4 or 5.
    int row = 3;
    // Lines with nothing to say are left out, so the box ends below the last text.
    if (!isBlank(info.modelInformation))
        grid->addWidget(new QLabel(QString::fromStdString(info.modelInformation)), row++, 0, 1, 2);
    std::string translation = platform::loadString(ids::TranslationInformation);
    if (!isBlank(translation))
        grid->addWidget(new QLabel(QString::fromStdString(translation)), row++, 0, 1, 2);
    auto* ok = new QPushButton(frame::TextById(ids::ButtonOk));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(ok, row, 1, Qt::AlignRight);
    // The layout keeps the dialog at its preferred size, so it fits the rows present and the user
    // cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

QString CAboutDlg::headline() const
{
    return m_headline->text();
}

QString CAboutDlg::modelVersionText() const
{
    return m_modelVersion->text();
}

} // namespace frame
