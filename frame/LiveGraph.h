#pragma once
// How new model data reach the graph windows: the main frame hands every
// graph one ModelDataTakeOver, and decides which graphs of a synchronised
// group rescale their X axis (only the first one, the others follow it).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace frame {

struct ModelDataTakeOver {
    int32_t first = -1;       // first stored time the graphs have not shown; -1: all data are new
    int32_t mode = 0;         // X rescaling: 0 none, 1 graphs that rescale automatically, 2 those with waiting formulas
    bool rescale = true;      // rescaling allowed at all
    bool tables = true;       // data tables that show all data are refilled
    bool dataChanged = false; // the stored data changed, not only grew
    bool timerRunning = false;
    double newestTime = 0.0; // the last stored time, or the model's initial time
    // Graphs with "Auto" bring their current time to the newest one; a
    // project just opened keeps the times it was saved with.
    bool followTime = true;
    // Formulas that may give other values on the new data are computed
    // anew; a project just opened has computed each of its formulas once
    // already, on these data.
    bool computeFormulas = true;
};

// A graph window as the main frame's update sees it.
class LiveGraphWindow {
public:
    virtual ~LiveGraphWindow() = default;
    // The graph rescales its X axis after this update when it may.
    virtual bool WantsXRescale(int32_t mode) const = 0;
    virtual bool timeSynced() const = 0;
    virtual bool xSynced() const = 0;
    // Takes the new data: extends or reloads its curves, follows the newest
    // time and redraws or rescales (X only with `rescaleX`).
    virtual void TakeOverModelData(const ModelDataTakeOver& update, bool rescaleX) = 0;
};

struct XRescaleCandidate {
    bool wants = false;
    bool timeSynced = false;
    bool xSynced = false;
};

// Which graphs rescale X: of the x-synchronised ones that want to, only the
// first; else of the t-synchronised ones only the first; every other graph
// that wants to.
std::vector<bool> ChooseXRescales(const std::vector<XRescaleCandidate>& graphs);

} // namespace frame
