#pragma once
// The editor's side of the link with Curvidor: it greets, receives the
// parameter block and Curvidor's dialog notices, runs the parameter sheet
// over the records read from the block, and does what Curvidor's close,
// raise, hide and show frames ask. It has no window of its own.
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/SheetRecords.h"
#include "platform/MessageChannel.h"

class CParmSheet;
class QSocketNotifier;

class CParmsWindow : public QObject {
public:
    using EndProcess = std::function<void(int)>;

    // Takes over the channel's socket. `programPath` is where the editor's
    // language tables are looked for.
    CParmsWindow(int descriptor, std::string programPath, EndProcess endProcess);
    ~CParmsWindow() override;

    // The greeting: the editor's process number as dwData and its build
    // date as "%d-%02d-%02d". False when Curvidor could not be reached.
    bool AnnounceToMainWindow();

    // 1 while a modal dialog of Curvidor is open.
    int32_t dialogState() const { return m_dialogState; }
    CParmSheet* sheet() const { return m_sheet.get(); }
    uint32_t greetingId() const { return m_greetingId; }

private:
    void OnFrame(const platform::ChannelFrame& frame);
    void OnCopyData(const std::vector<uint8_t>& data);
    void ParseParameterBlock();
    void RunSheet();
    void ServeChannel();

    platform::MessageChannel m_channel;
    QSocketNotifier* m_notifier = nullptr;
    std::string m_programPath;
    EndProcess m_endProcess;
    uint32_t m_greetingId = 0;
    int32_t m_dialogState = 0;
    bool m_blockReceived = false;
    bool m_hiddenByCurvidor = false;
    bool m_sheetRunning = false;
    bool m_runAgain = false;
    std::vector<uint8_t> m_block;
    std::unique_ptr<editor::SheetRecords> m_records;
    std::unique_ptr<CParmSheet> m_sheet;
};
