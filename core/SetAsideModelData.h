#pragma once
// The stored model data of a model context, moved out of it whole: every
// stored time with its flags and computing times, the f(t) values, node
// counts, node arrays and profiles of every record, the records' coordinate
// ranges and grid precision, and the run's time state with its continuation
// state. An import that replaces the data keeps them here, so that a failed
// import can give them back (ModelDataStore::SetDataAside, PutDataBack);
// what is still held when this goes is released.
#include <array>
#include <cstdint>
#include <vector>

#include "interface/PluginInterface.h"

class SetAsideModelData {
public:
    SetAsideModelData();
    ~SetAsideModelData();
    SetAsideModelData(const SetAsideModelData&) = delete;
    SetAsideModelData& operator=(const SetAsideModelData&) = delete;

    // Moves the stored data of `model` here; `model` keeps empty lists, its
    // time values and ranges as they were, and no continuation state.
    void TakeFrom(MODELRECORD& model);
    // Moves them back into `model`, whose blocks must have been released;
    // its empty lists come here and go with this.
    void GiveBack(MODELRECORD& model);

    // Whether record 0 used layer 1's grid when the data were set aside.
    bool gridSharing = false;

private:
    // Swaps every list of `model` with the one held here.
    void SwapLists(MODELRECORD& model);

    struct Record {
        std::array<DynArray<double>, kMaxFunctions> ftValues{};
        DynArray<int32_t> nodeCounts{};
        DynArray<float*> nodesFloat{};
        DynArray<double*> nodesDouble{};
        std::array<DynArray<float*>, kMaxFunctions> fxFloat{};
        std::array<DynArray<double*>, kMaxFunctions> fxDouble{};
        double xMin = 0.0;
        double xMax = 0.0;
        int32_t nodesDoublePrecision = 0;
    };

    std::vector<Record> m_records; // one per record of a model context
    int32_t m_nTimes = 0;
    DynArray<double> m_times{};
    DynArray<int32_t> m_pointFlags{};
    DynArray<double> m_computeTimes{};
    double m_tMin = 0.0;
    double m_tCurrent = 0.0;
    double m_tCurrentInc = 0.0;
    double m_tNext = 0.0;
    double m_tNextInc = 0.0;
    double m_tFinal = 0.0;
    double m_xMin = 0.0;
    double m_xMax = 0.0;
    double m_computeTime = 0.0;
    int32_t m_stateSize = 0;
    void* m_pState = nullptr;
};
