#include "graph/ui/LinkedDlg.h"

#include "frame/FrameStrings.h"
#include "graph/GraphStrings.h"
#include "graph/ui/TabStops.h"
#include "platform/StringTable.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <mutex>

namespace {

constexpr uint32_t kCaption = platform::DialogTextId(CLinkedDlg::kDialogId);
constexpr uint32_t kHeading = platform::DialogTextId(CLinkedDlg::kDialogId, 1081);

const platform::StringEntry kStrings[] = {
    {kCaption, "Curves linked to the current curve"},
    {kHeading, " ID\t Name"},
};

QString Text(uint32_t id)
{
    static std::once_flag once;
    std::call_once(once, [] {
        frame::RegisterFrameStrings();
        RegisterGraphStrings();
        platform::addBuiltInStrings(kStrings);
    });
    return QString::fromStdString(platform::loadString(id));
}

} // namespace

CLinkedDlg::CLinkedDlg(const LinkedCurveList& curves, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(Text(curves.formulasOnly ? graphString::LinkedFormulasCaption : kCaption));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("1080"));
    for (const std::string& entry : curves.entries)
        m_list->addItem(QString::fromStdString(entry));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new CTabStopLabel(Text(kHeading), this);
    heading->setContentsMargins(ListTextIndent(*m_list), 0, 0, 0);
    layout->addWidget(heading);
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(Text(frame::ids::ButtonOk));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
