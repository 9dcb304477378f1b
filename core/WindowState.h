#pragma once
// What the windows of the program share through the application: whether
// start-up is complete, the Break flag of long calculations, the stored
// layouts of the resizable dialogs, the switches of the curve updates, the
// information window's text, the registered clipboard formats and the
// message buffers that texts are loaded into before a box.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/ClipboardFormats.h"
#include "core/DialogLayoutSlots.h"
#include "core/MessageText.h"
#include "core/NewWindowRequest.h"
#include "core/SizingLayout.h"
#include "core/ViewRecords.h"

class WindowState {
public:
    static constexpr size_t kDialogLayoutCount = 20;

    WindowState();
    WindowState(const WindowState&) = delete;
    WindowState& operator=(const WindowState&) = delete;

    // Commands that open windows do nothing until start-up is complete.
    bool startupComplete() const { return m_startupComplete != 0; }
    void setStartupComplete() { m_startupComplete = 1; }

    // Set each time the Break dialog of a long calculation is polled; windows
    // that see it skip their next mouse request and clear it. Its address
    // stays valid for the object's life.
    int32_t* breakShown() { return m_pBreakShown.get(); }

    // Stored size and placement of resizable dialog `index`; never captured
    // until that dialog first opens.
    SIZINGLAYOUT& dialogLayout(size_t index) { return m_dialogLayouts.at(index); }
    SIZINGLAYOUT& dialogLayout(DialogLayoutSlot slot) { return dialogLayout(static_cast<size_t>(slot)); }

    // The programming tools window is wanted beside the program windows
    // (the project keeps it).
    bool programmingToolsWanted() const { return m_showProgrammingTools != 0; }
    void setProgrammingToolsWanted(bool wanted) { m_showProgrammingTools = wanted ? 1 : 0; }

    // The information window while it is closed: its text (also what the
    // project stores) and its placement.
    const std::string& infoText() const { return m_infoText; }
    void setInfoText(std::string text) { m_infoText = std::move(text); }
    WINDOWPLACEMENT& infoPlacement() { return m_infoPlacement; }

    // Curve updates: while set, a graph with formulas that rebuilds its
    // curves has the program documents refreshed (a pass over the graphs
    // clears it and refreshes them once at its end); a graph synchronises
    // the time bar with itself.
    bool refreshProgramsOnRedraw() const { return m_refreshProgramsOnRedraw != 0; }
    bool sliderSyncEnabled() const { return m_sliderSyncEnabled != 0; }
    void setRefreshProgramsOnRedraw(bool refresh) { m_refreshProgramsOnRedraw = refresh ? 1 : 0; }
    void setSliderSyncEnabled(bool enabled) { m_sliderSyncEnabled = enabled ? 1 : 0; }
    // While set, formula evaluations mark their curves waiting instead of
    // computing them. What an evaluation does afterwards: 1 or -1 update the
    // formulas that read other formulas (-1 urgently), 2 that ran, 0 and -2
    // stop it while a driver runs.
    bool deferCurveUpdates() const { return m_deferCurveUpdates != 0; }
    void setDeferCurveUpdates(bool defer) { m_deferCurveUpdates = defer ? 1 : 0; }
    int32_t formulaPropagation() const { return m_formulaPropagation; }
    void setFormulaPropagation(int32_t propagation) { m_formulaPropagation = propagation; }

    // What the next window made through a document template shows (see
    // NewWindowRequest).
    NewWindowRequest& newWindowRequest() { return m_newWindowRequest; }

    // The MIME type a registered clipboard format travels under.
    const std::string& clipboardFormat(ClipboardFormat format) const
    {
        return m_clipboardFormats[static_cast<size_t>(format)];
    }

    // Message buffer 0, 1 or 2, and the text `id` loaded into the first one
    // and formatted safely (see FormatMessageText).
    std::span<char> messageBuffer(size_t which) { return m_messageBuffers.at(which); }
    const char* LoadMessage(uint32_t id, std::initializer_list<platform::FormatArgument> arguments = {})
    {
        return FormatMessageText(m_messageBuffers[0], id, arguments);
    }

private:
    int32_t m_startupComplete = 0;
    std::unique_ptr<int32_t> m_pBreakShown;
    std::array<SIZINGLAYOUT, kDialogLayoutCount> m_dialogLayouts;
    int32_t m_refreshProgramsOnRedraw = 1;
    int32_t m_sliderSyncEnabled = 1;
    NewWindowRequest m_newWindowRequest;
    // The state of the graphs and programs that their windows will keep
    // here: the programming tools are shown (stored with the project), curve
    // updates wait, formula changes propagate.
    int32_t m_showProgrammingTools = 0;
    int32_t m_deferCurveUpdates = 0;
    // Armed while no driver runs: the first formula computed hands its
    // change on.
    int32_t m_formulaPropagation = 1;
    // The closed information window.
    std::string m_infoText;
    WINDOWPLACEMENT m_infoPlacement;
    // m_cfCurveFormat ... m_cfArrays, by ClipboardFormat.
    std::array<std::string, kClipboardFormatCount> m_clipboardFormats;
    // m_messageBuffer, m_messageBuffer2, m_messageBuffer3.
    std::array<std::array<char, kMessageBufferSize>, 3> m_messageBuffers = {};
};
