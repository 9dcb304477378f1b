#include "editor/ui/ParmSheet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <mutex>

#include "editor/EditorStrings.h"
#include "frame/ui/LanguageDialog.h"
#include "platform/StringTable.h"

namespace {

struct PageSpec {
    uint32_t dialogId;
    const char* className;
    const char* caption;
};

// The pages in the order the sheet shows them.
constexpr PageSpec kPages[CParmSheet::kPageCount] = {
    {117, "CLayerPage", "Layer thickness and other parameters"},
    {110, "CCarriersPage", "Free carrier parameters"},
    {114, "CTransmissionPage", "Interface transmission"},
    {102, "CBulkTrapsPage", "Bulk trap parameters"},
    {112, "CSurfaceTrapsPage", "Interface trap parameters"},
    {127, "CInitConcPage", "Initial carrier distribution"},
    {103, "CAlgorithmPage", "   Simulation algorithm parameters   "},
    {129, "CExternalParmsPage", "        External parameters        "},
    {133, "CPhotoGenerationPage", "Photogeneration parameters"},
};

void RegisterPageCaptions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        static std::vector<platform::StringEntry> captions;
        for (const PageSpec& page : kPages)
            captions.push_back({frame::DialogTextId(page.dialogId), page.caption});
        platform::addBuiltInStrings(captions);
    });
}

QString Text(uint32_t id)
{
    return QString::fromStdString(platform::loadString(id));
}

} // namespace

CParmSheet::CParmSheet(editor::SheetRecords& records, editor::ChangeSender sender, uint32_t greetingId,
                       EndProcess endProcess, QWidget* parent)
    : QDialog(parent)
    , m_records(records)
    , m_sender(std::move(sender))
    , m_greetingId(greetingId)
    , m_endProcess(std::move(endProcess))
{
    editor::RegisterEditorStrings();
    RegisterPageCaptions();
    setWindowTitle(Text(editor::ids::SheetCaption));
    m_pages = new QTabWidget;
    for (const PageSpec& page : kPages) {
        auto* widget = new QWidget;
        widget->setObjectName(page.className);
        widget->setMinimumSize(560, 380);
        m_pages->addTab(widget, Text(frame::DialogTextId(page.dialogId)));
    }

    m_ok = new QPushButton(Text(editor::ids::ButtonOk));
    m_cancel = new QPushButton(Text(editor::ids::ButtonCancel));
    m_apply = new QPushButton(Text(editor::ids::ButtonApply));
    m_ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_apply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, [this] { ApplyAndClose(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { CancelAndClose(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { SendParameterChanges(); });
    SetModified(false);
}

void CParmSheet::SetModified(bool modified)
{
    m_apply->setEnabled(modified);
}

bool CParmSheet::SendParameterChanges()
{
    if (!m_records.SendParameterChanges(m_sender, m_greetingId))
        return false;
    SetModified(false);
    return true;
}

void CParmSheet::ApplyAndClose()
{
    if (!m_records.SendParameterChanges(m_sender, kOkDwData))
        return;
    done(QDialog::Accepted);
    m_endProcess(0);
}

void CParmSheet::CancelAndClose()
{
    done(QDialog::Rejected);
    m_sender(kOkDwData, {});
    m_endProcess(0);
}

void CParmSheet::reject()
{
    CancelAndClose();
}
