/*
 * Shows ready-made text rows for linked curves under a tabbed heading, with OK as the one button.
 * The constructor does all the work, and formulasOnly changes the caption but not the way the list
 * is filled.
 */
#include "graph/ui/LinkedDlg.h"

#include "frame/FrameStrings.h"
#include "frame/ui/DialogTexts.h"
#include "graph/GraphStrings.h"
#include "graph/ui/TabStops.h"
#include "platform/StringTable.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr uint32_t kCaption = 0;
constexpr uint32_t kHeading = 1081;

const platform::StringEntry kStrings[] = {
    {kCaption, "Curves linked to the current curve"},
    {kHeading, " ID\t Name"},
};

const frame::DialogTexts LinkedText(CLinkedDlg::kDialogId, kStrings);

} // namespace

CLinkedDlg::CLinkedDlg(const LinkedCurveList& curves, QWidget* parent)
    : QDialog(parent)
{
    // Comes first because the caption may be one of the shared graph strings, looked up by id in
    // the next statement.
    RegisterGraphStrings();
    setWindowTitle(curves.formulasOnly ? LinkedText.shared(graphString::LinkedFormulasCaption) : LinkedText(kCaption));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("1080"));
    for (const std::string& entry : curves.entries)
        m_list->addItem(QString::fromStdString(entry));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new CTabStopLabel(LinkedText(kHeading), this);
    // Moves the heading right by the list's text indent, so that its columns start where those of
    // the rows do.
    heading->setContentsMargins(ListTextIndent(*m_list), 0, 0, 0);
    layout->addWidget(heading);
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(LinkedText.shared(frame::ids::ButtonOk));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
