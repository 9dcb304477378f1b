/*
 * Runs the editor from frames that arrive on one socket. The notifier wakes ServeChannel, the
 * channel hands what it reads to OnFrame, and the first parameter block leads, through a queued
 * call, to the records and to the sheet that edits them. What the user sends goes back over the
 * same channel. Three flags (hidden, running, run again) let a Hide and a Show arrive while the
 * sheet's exec() is still on the stack.
 */
#include "editor/ui/ParmsWindow.h"

#include <QSocketNotifier>
#include <QTabWidget>

#include <algorithm>
#include <unistd.h>

#include "blocks/ChangeBlock.h"
#include "editor/EditorMessages.h"
#include "editor/EditorStrings.h"
#include "editor/ui/EditorLanguage.h"
#include "editor/ui/ParmSheet.h"
#include "interface/ModelIdentity.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace {

// More than this is a parameter block; 0 or 1 byte a dialog notice.
constexpr size_t kLongestNotice = 10;

// One limit serves the whole channel, so it is the larger of the block that comes in and the
// change block that goes out.
size_t ChannelLimit()
{
    return std::max(editor::LargestParameterBlock(), editor::LargestChangeBlock());
}

} // namespace

CParmsWindow::CParmsWindow(int descriptor, std::string programPath, EndProcess endProcess)
    : m_channel(descriptor, ChannelLimit())
    , m_programPath(std::move(programPath))
    , m_endProcess(std::move(endProcess))
{
    editor::RegisterEditorStrings();
    m_channel.setHandler([this](const platform::ChannelFrame& frame) { OnFrame(frame); });
    m_notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { ServeChannel(); });
}

CParmsWindow::~CParmsWindow() = default;

bool CParmsWindow::AnnounceToMainWindow()
{
    // The sheet copies this number when it is built and sends it with Apply, so the greeting has
    // to come before the parameter block is parsed.
    m_greetingId = static_cast<uint32_t>(getpid());
    const std::string date = drift::FormatBuildDate(__DATE__);
    // The terminating zero is sent too: a text of ten characters makes eleven bytes.
    const std::vector<uint8_t> text(date.c_str(), date.c_str() + date.size() + 1);
    return m_channel.send(platform::FrameKind::DataCopy, m_greetingId, text);
}

void CParmsWindow::ServeChannel()
{
    // Curvidor gone: nothing is left to edit for.
    if (m_channel.serveAvailable())
        return;
    // A socket closed at the other end stays readable, so the notifier would go on firing.
    m_notifier->setEnabled(false);
    m_endProcess(0);
}

void CParmsWindow::OnFrame(const platform::ChannelFrame& frame)
{
    switch (frame.kind) {
    case platform::FrameKind::DataCopy: OnCopyData(frame.data); break;
    case platform::FrameKind::Close:
        // Acknowledged first, then the editor ends.
        QMetaObject::invokeMethod(
            this, [this] { m_endProcess(0); }, Qt::QueuedConnection);
        break;
    case platform::FrameKind::Raise:
        if (m_sheet) {
            m_sheet->show();
            m_sheet->raise();
            m_sheet->activateWindow();
        }
        break;
    case platform::FrameKind::Hide:
        if (m_sheet && m_sheet->isVisible()) {
            // RunSheet looks at this flag when exec() returns and destroys the sheet unless it is
            // set.
            m_hiddenByCurvidor = true;
            m_sheet->hide();
        }
        break;
    case platform::FrameKind::Show:
        if (m_sheet && m_hiddenByCurvidor) {
            m_hiddenByCurvidor = false;
            if (m_sheetRunning)
                m_runAgain = true; // its exec() is still unwinding from the hide
            else
                RunSheet();
        }
        break;
    }
}

void CParmsWindow::OnCopyData(const std::vector<uint8_t>& data)
{
    // The length alone decides: no bytes give state 0, one byte gives 1 whatever its value, and 2
    // to 10 bytes are ignored.
    if (data.size() <= 1) {
        m_dialogState = static_cast<int32_t>(data.size());
        if (m_records)
            m_records->m_dialogState = m_dialogState;
        return;
    }
    // Curvidor sends its parameters once; the sheet then owns the records.
    if (data.size() <= kLongestNotice || m_blockReceived)
        return;
    m_blockReceived = true;
    m_block = data;
    // Read after Curvidor's send has returned.
    QMetaObject::invokeMethod(
        this, [this] { ParseParameterBlock(); }, Qt::QueuedConnection);
}

void CParmsWindow::ParseParameterBlock()
{
    editor::BlockError error;
    std::optional<editor::ParameterBlock> block = editor::ReadParameterBlock(m_block, editor::BlockForm::Full, &error);
    m_block.clear();
    m_block.shrink_to_fit();
    if (!block) {
        editor::ShowEditorMessage(
            platform::formatText(platform::loadString(editor::ids::DamagedBlock), {static_cast<long>(error.offset)}),
            platform::mb::Ok | platform::mb::IconStop);
        m_endProcess(1);
        return;
    }
    block->languageCode = editor::LoadEditorLanguage(block->languageCode, m_programPath);
    m_records = std::make_unique<editor::SheetRecords>(std::move(*block));
    m_records->m_dialogState = m_dialogState;
    // The sheet keeps a copy of this function, which uses the window's channel; the window owns
    // the sheet and so outlives it.
    const editor::ChangeSender send = [this](uint32_t dwData, std::span<const uint8_t> bytes) {
        return m_channel.send(platform::FrameKind::DataCopy, dwData, bytes);
    };
    m_sheet = std::make_unique<CParmSheet>(*m_records, send, m_greetingId, m_endProcess);
    m_sheet->pages()->setCurrentIndex(1);
    RunSheet();
}

// Hiding a modal dialog ends its exec(): a sheet that Curvidor hid while it
// asks about a change stays, and runs again on the Show that follows.
void CParmsWindow::RunSheet()
{
    m_sheetRunning = true;
    // If Hide and then Show arrive before exec() has returned, the hidden flag is clear again and
    // m_runAgain is set, so the same sheet is run once more.
    do {
        m_runAgain = false;
        m_sheet->exec();
    } while (m_runAgain);
    m_sheetRunning = false;
    if (!m_hiddenByCurvidor)
        m_sheet.reset();
}
