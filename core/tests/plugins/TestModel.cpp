// A small model plug-in for the host's tests, built in several variants
// (compile definitions) from this one file:
//   TESTMODEL_MINOR        second number of the model version (default 1)
//   TESTMODEL_INTERFACE    fourth number, the interface version (default 4)
//   TESTMODEL_NO_FUNC      no FUNC export
//   TESTMODEL_COMPATIBLE   exports ISCOMPATIBLE (accepts data from x.1 on)
//   TESTMODEL_FIT          layer 1's first f(t) is Width * (1 - exp(-Rate * t))
//                          with the first set's Rate, for model-parameter fits
//   TESTMODEL_LAYERS       the number of layers (default 1); the layers after
//                          the first have its functions and no parameters
// Record 0 has one fixed parameter "Points" (int) and one f(t) and one
// f(x,t) function; layer 1 has a fixed parameter with base name "Width", one
// group with the set template "Rate" (two sets), two f(t) and two f(x,t)
// functions and a grid of five nodes. FUNC stores "Points" output points
// (t = 0, 0.1, ...); with Points < 0 it runs until it is asked to stop.
// Points = -2 also asks the question "Go on?" (type 52, without the data
// lock) after the first point and ends the run when the answer is No.
// Each point leaves the status text "Point N". Points = -3 stores one point
// and then rewrites it in place three times, as a stationary-state sequence
// does: record 0's f(t) value and its f(x,t) profile become 100, 200 and
// 300, each rewrite raising the new-data flag and leaving the status text
// "Rewritten N" once the host has shown the text before; then the run waits
// to be stopped. Points = 999999 asks for a block the host must refuse.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "interface/PluginInterface.h"

#ifndef TESTMODEL_MINOR
#define TESTMODEL_MINOR 1
#endif
#ifndef TESTMODEL_INTERFACE
#define TESTMODEL_INTERFACE 4
#endif
#ifndef TESTMODEL_LAYERS
#define TESTMODEL_LAYERS 1
#endif

#define TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

[[maybe_unused]] constexpr int kNodes = 5; // unused by the variant without FUNC

char* Text(HOSTSERVICES& s, const char* text)
{
    const size_t length = std::strlen(text);
    char* block = s.pfnAllocText(static_cast<int32_t>(length + 1));
    if (block)
        std::memcpy(block, text, length + 1);
    return block;
}

void* IntValue(HOSTSERVICES& s, int32_t value)
{
    int32_t* block = s.pfnAllocInts(1);
    if (block)
        *block = value;
    return block;
}

void* DoubleValue(HOSTSERVICES& s, double value)
{
    double* block = s.pfnAllocDoubles(1);
    if (block)
        *block = value;
    return block;
}

void Copy(char* buffer, const char* text)
{
    if (buffer)
        std::strcpy(buffer, text);
}

#ifndef TESTMODEL_NO_FUNC
bool SharedGrid(const MODELRECORD& m)
{
    return m.services.gridSharingSupported != 0 && m.nRecords == 2;
}

// The parameters the values depend on, read at the start of a run.
struct RunParameters {
    double width = 1.0;
    double rate = 1.0;
};

double TimeFunctionValue(const RunParameters& p, int r, int j, double t)
{
#ifdef TESTMODEL_FIT
    if (r == 1 && j == 0)
        return p.width * (1.0 - std::exp(-p.rate * t));
#endif
    (void)p;
    return t * 10.0 + r * 100.0 + j;
}

void StorePoint(MODELRECORD& m, double t, const RunParameters& p)
{
    HOSTSERVICES& s = m.services;
    s.pfnAppendTimeValue(t);
    for (int r = 0; r < m.nRecords; ++r) {
        LAYERRECORD& record = m.records[r];
        if (!(r == 0 && SharedGrid(m))) {
            s.pfnAppendNodeCount(&record, kNodes);
            float* nodes = s.pfnAllocFloats(kNodes);
            if (nodes)
                for (int i = 0; i < kNodes; ++i)
                    nodes[i] = static_cast<float>(i) * (r + 1.0f);
            s.pfnAppendGridSingle(&record, nodes);
        }
        for (int j = 0; j < record.nFt; ++j)
            s.pfnAppendTimeFunctionValue(&record, j, TimeFunctionValue(p, r, j, t));
        for (int k = 0; k < record.nFx; ++k) {
            float* profile = s.pfnAllocFloats(kNodes);
            if (profile)
                for (int i = 0; i < kNodes; ++i)
                    profile[i] = static_cast<float>(t + k + i);
            s.pfnAppendLayerBlockPrimary(&record, k, profile);
        }
    }
    s.pfnRegisterTimeBlock(1);
    s.pfnAppendTimeDouble(0.5);
    ++s.nTimes;
}
#endif

} // namespace

TEST_EXPORT void MODEL_ID_DATE(char* name, char* id, int32_t* version, const char*, char*, char* date)
{
    Copy(name, "Test model");
    Copy(id, "TestModel");
    Copy(date, "2026-01-02");
    const int32_t v[4] = {1, TESTMODEL_MINOR, 7, TESTMODEL_INTERFACE};
    if (version)
        std::memcpy(version, v, sizeof v);
}

TEST_EXPORT const MODULESTRINGS* MODULE_STRINGS()
{
    static const STRINGRESOURCE entries[] = {{100, "Test model"}, {2001, "manual.pdf"}, {2002, "The test model"}};
    static const MODULESTRINGS strings = {entries, 3};
    return &strings;
}

#ifdef TESTMODEL_COMPATIBLE
TEST_EXPORT int32_t ISCOMPATIBLE(MODELRECORD* m)
{
    return m && m->services.dataVersion[0] == 1 && m->services.dataVersion[1] >= 1 ? 1 : 0;
}
#endif

TEST_EXPORT void CONSTANTS(MODELRECORD* m)
{
    HOSTSERVICES& s = m->services;
    std::strcpy(m->header, "%02d");
    s.gridSharingSupported = 1;

    LAYERRECORD& r0 = m->records[0];
    r0.nGroups = 0;
    r0.fixedEnd[0] = 1;
    // Definitions only: names and descriptions. The values are DEFAULTCONFIG's.
    if (r0.params[0].name)
        s.pfnFree(reinterpret_cast<void**>(&r0.params[0].name));
    r0.params[0].name = Text(s, "Points");
    r0.params[0].description = Text(s, "Number of output points");

    LAYERRECORD& r1 = m->records[1];
    r1.nGroups = 1;
    r1.fixedEnd[0] = 1;
    r1.fixedEnd[1] = 1;
    r1.fixedBaseNames = reinterpret_cast<char**>(s.pfnAllocPointers(1));
    r1.fixedBaseNames[0] = Text(s, "Width");
    r1.paramsPerSet = s.pfnAllocShorts(1);
    r1.paramsPerSet[0] = 1;
    for (int16_t*& table : r1.groupAttr) {
        table = s.pfnAllocShorts(1);
        table[0] = 0;
    }
    r1.setTemplates = reinterpret_cast<PARMDESCRIPTOR**>(s.pfnAllocPointers(1));
    r1.setTemplates[0] = s.pfnAllocDescriptors(1);
    r1.setTemplates[0][0] = {PARM_DOUBLE, DoubleValue(s, 2.5), Text(s, "Rate"), Text(s, "Rate of the set")};
    if (!r1.setCount) {
        r1.setCount = s.pfnAllocShorts(1);
        r1.setCount[0] = 2;
    }
    r1.params[0].description = Text(s, "Width of the layer");
}

TEST_EXPORT void DEFAULTCONFIG(MODELRECORD* m)
{
    HOSTSERVICES& s = m->services;
    m->nRecords = 1 + TESTMODEL_LAYERS;
    LAYERRECORD& r0 = m->records[0];
    r0.params[0].type = PARM_INT;
    r0.params[0].value = IntValue(s, 3);
    r0.nParams = 1;
    LAYERRECORD& r1 = m->records[1];
    r1.params[0].type = PARM_DOUBLE;
    r1.params[0].value = DoubleValue(s, 1.0);
    for (int set = 0; set < r1.setCount[0]; ++set) {
        r1.params[1 + set].type = PARM_DOUBLE;
        r1.params[1 + set].value = DoubleValue(s, 2.5);
    }
    r1.nParams = static_cast<int16_t>(1 + r1.setCount[0]);
    const char* ft[2][2] = {{"Sum", nullptr}, {"Charge", "Current"}};
    const char* fx[2][2] = {{"Field", nullptr}, {"Density", "Potential"}};
    for (int r = 0; r < m->nRecords; ++r) {
        LAYERRECORD& record = m->records[r];
        const int kind = r == 0 ? 0 : 1;
        if (r > 0) {
            std::strcpy(record.name, "%02d");
            record.nameMode = -1;
        }
        record.nFt = static_cast<int16_t>(kind + 1);
        record.nFx = static_cast<int16_t>(kind + 1);
        for (int j = 0; j < record.nFt; ++j)
            record.ftNames[j] = Text(s, ft[kind][j]);
        for (int k = 0; k < record.nFx; ++k) {
            record.fxNames[k] = Text(s, fx[kind][k]);
            record.fxFloatList[k] = static_cast<int16_t>(k);
        }
        record.nFxFloat = record.nFx;
        record.nFxDouble = 0;
        record.nPrimary = 1;
        record.primaryFx[0] = 0;
    }
    s.tCurrent = 0.0;
    s.tCurrentInc = 0.0;
    s.tFinal = 10.0;
    s.coord1 = 0.0;
    s.coord2 = 1.0;
}

#ifndef TESTMODEL_NO_FUNC
namespace {

constexpr int32_t kAskingRun = -2;
constexpr int32_t kRewritingRun = -3;
constexpr uint32_t kQuestionStyle = 52;
constexpr int32_t kAnswerNo = 7;
char g_statusText[64];

// Under the data lock: the status text the host shows once.
void SetStatus(HOSTSERVICES& s, int32_t stored)
{
    std::snprintf(g_statusText, sizeof g_statusText, "Point %d", static_cast<int>(stored));
    s.statusText = g_statusText;
}

// Waits until the host has shown the last status text (it clears the
// pointer); false when the run is asked to stop first.
bool StatusShown(HOSTSERVICES& s)
{
    for (;;) {
        if (s.stopRequest.load())
            return false;
        {
            std::lock_guard<platform::RecursiveLock> guard(*s.pDataLock);
            if (!s.statusText)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int32_t RewriteInPlace(MODELRECORD& m, const RunParameters& parameters)
{
    HOSTSERVICES& s = m.services;
    {
        std::lock_guard<platform::RecursiveLock> guard(*s.pDataLock);
        StorePoint(m, s.nTimes * 0.1, parameters);
        SetStatus(s, s.nTimes);
    }
    for (int pass = 1; pass <= 3; ++pass) {
        if (!StatusShown(s))
            return 0;
        std::lock_guard<platform::RecursiveLock> guard(*s.pDataLock);
        const int32_t last = s.nTimes - 1;
        LAYERRECORD& record = m.records[0];
        record.ftValues[0].data[last] = 100.0 * pass;
        std::fill_n(record.fxFloat[0].data[last], kNodes, 100.0f * static_cast<float>(pass));
        s.newData = 1;
        std::snprintf(g_statusText, sizeof g_statusText, "Rewritten %d", pass);
        s.statusText = g_statusText;
    }
    while (!s.stopRequest.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 0;
}

} // namespace

TEST_EXPORT int32_t FUNC(MODELRECORD* m)
{
    HOSTSERVICES& s = m->services;
    int32_t points = 0;
    RunParameters parameters;
    {
        std::lock_guard<platform::RecursiveLock> guard(*s.pDataLock);
        points = *static_cast<int32_t*>(m->records[0].params[0].value);
        parameters.width = *static_cast<double*>(m->records[1].params[0].value);
        parameters.rate = *static_cast<double*>(m->records[1].params[1].value);
    }
    if (points == 999999)
        return s.pfnAllocDoubles(1u << 29) ? 0 : 3;
    if (points == 999998) // the model's own memory ran out
        return kFuncOutOfMemory;
    if (points == kRewritingRun)
        return RewriteInPlace(*m, parameters);
    for (int i = 0; points < 0 || i < points; ++i) {
        if (s.stopRequest.load())
            return 0;
        {
            std::lock_guard<platform::RecursiveLock> guard(*s.pDataLock);
            const double t = s.nTimes * 0.1;
            StorePoint(*m, t, parameters);
            s.tCurrent = t;
            s.tNext = t + 0.1;
            SetStatus(s, s.nTimes);
        }
        if (points == kAskingRun && i == 0 &&
            s.pfnMessageBox(s.hMainWnd, "Go on?", "Test model", kQuestionStyle) == kAnswerNo)
            return 2;
        if (points < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}
#endif
