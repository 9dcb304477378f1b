/*
 * Plays the host program for the model library: it loads the library, fills in a model record with
 * callbacks, and keeps a registry of each block those callbacks hand out. The callbacks receive no
 * host pointer, so registry, allocation budget, recorded message boxes and scripted answers are
 * shared by the whole process, and only one FakeHost may live at a time. A test usually constructs
 * the host, calls BindNewModel and then adds parameter sets, which are copied from the templates
 * that call defined. ReferencedBlocks and LiveBlocks then let it check who still holds what.
 */
#include "FakeHost.h"
#include "model/testing/ParameterValueBytes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "platform/SystemInfo.h"

namespace testhost {

namespace {

// The mutex guards both members. A negative remaining means no limit, 0 makes every request fail,
// and a positive value counts down by one with each request that reaches it.
struct Blocks {
    std::mutex mutex;
    std::map<const void*, size_t> live;
    long remaining = -1;
};

Blocks& blocks()
{
    static Blocks b;
    return b;
}

// Every block is filled with a pattern, so a plug-in that relied on zeroed
// memory from the host would show it.
void* Allocate(size_t bytes, size_t limitItems, size_t items)
{
    // An oversized request is refused before the budget is looked at and uses none of it. With a
    // budget of 2, two requests succeed and all later ones return null until FailAllocationsAfter
    // is called again. A request for 0 bytes still yields a distinct block that has to be freed.
    Blocks& b = blocks();
    std::lock_guard<std::mutex> guard(b.mutex);
    if (items >= limitItems)
        return nullptr;
    if (b.remaining == 0)
        return nullptr;
    if (b.remaining > 0)
        --b.remaining;
    void* block = std::malloc(bytes ? bytes : 1);
    if (!block)
        return nullptr;
    std::memset(block, 0xA5, bytes ? bytes : 1);
    b.live[block] = bytes;
    return block;
}

extern "C" {
// The item limits of these callbacks cap the block size: 2^29 doubles would be 4 GiB, so 2^29 - 1
// is the most that is granted. The 8ull makes the product 64 bits wide before it is passed on.
double* HostAllocDoubles(uint32_t n)
{
    return static_cast<double*>(Allocate(8ull * n, 1u << 29, n));
}
float* HostAllocFloats(uint32_t n)
{
    return static_cast<float*>(Allocate(4ull * n, 1u << 30, n));
}
int32_t* HostAllocInts(uint32_t n)
{
    return static_cast<int32_t*>(Allocate(4ull * n, 1u << 30, n));
}
// The signed variants turn a negative count away first, since converting it to size_t would make
// it a huge one.
int16_t* HostAllocShorts(int32_t n)
{
    return n < 0 ? nullptr : static_cast<int16_t*>(Allocate(2ull * n, 1u << 30, n));
}
char* HostAllocBytes(int32_t n)
{
    return n < 0 ? nullptr : static_cast<char*>(Allocate(n, 1u << 31, n));
}
void** HostAllocPointers(uint32_t n)
{
    return static_cast<void**>(Allocate(8ull * n, 1u << 28, n));
}
PARMDESCRIPTOR* HostAllocDescriptors(uint32_t n)
{
    return static_cast<PARMDESCRIPTOR*>(Allocate(sizeof(PARMDESCRIPTOR) * uint64_t(n), 1u << 26, n));
}
void* HostAllocWords(uint32_t n)
{
    return Allocate(4ull * n, 1u << 30, n);
}
// Clears the caller's pointer, so freeing through the same variable twice does nothing. A second
// copy of the pointer isn't cleared, and freeing that one is reported by FakeHost::Free.
void HostFree(void** pointer)
{
    if (!pointer)
        return;
    FakeHost::Free(*pointer);
    *pointer = nullptr;
}
int32_t HostMessageBox(void* owner, const char* text, const char* caption, uint32_t style)
{
    bool lockFree = false;
    if (owner) {
        platform::RecursiveLock& lock = static_cast<FakeHost*>(owner)->DataLock();
        // The try runs on a thread of its own because a recursive lock would let the thread that
        // already holds it in again, and so would look free. The join makes lockFree ready to
        // read.
        std::thread probe([&] {
            lockFree = lock.try_lock();
            if (lockFree)
                lock.unlock();
        });
        probe.join();
    }
    // The call is recorded before an answer is chosen, so boxes beyond the scripted answers are
    // seen too. Without an owner no lock was probed, and lockFree is false.
    FakeHost::MessageBoxCalls().push_back({owner, text ? text : "", caption ? caption : "", style, lockFree});
    std::vector<int>& answers = FakeHost::ScriptedAnswers();
    if (answers.empty())
        return 7; // No
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}
}

} // namespace

const KernelLibrary& Kernel()
{
    // Initialised once, at the first call, and kept until the program ends, so the function
    // pointers stay valid. If loading throws, the static remains uninitialised and the next call
    // tries again.
    static const KernelLibrary kernel = [] {
        KernelLibrary k;
        std::string error;
        k.library = platform::DynamicLibrary::open(platform::programFolder() + "/libDriftKernel.so", &error);
        if (!k.library)
            throw std::runtime_error("libDriftKernel.so not loaded: " + error);
        k.modelIdDate = k.library->function<PFN_MODEL_ID_DATE>("MODEL_ID_DATE");
        k.isCompatible = k.library->function<PFN_ISCOMPATIBLE>("ISCOMPATIBLE");
        k.constants = k.library->function<PFN_CONSTANTS>("CONSTANTS");
        k.defaultConfig = k.library->function<PFN_DEFAULTCONFIG>("DEFAULTCONFIG");
        k.func = k.library->function<PFN_FUNC>("FUNC");
        k.moduleStrings = k.library->function<PFN_MODULE_STRINGS>("MODULE_STRINGS");
        return k;
    }();
    return kernel;
}

namespace {
// A second host only reports a test failure and carries on. Its constructor then resets the
// budget, boxes and answers the first one is using, and whichever is destroyed first frees the
// blocks of both.
int g_hostsAlive = 0;
}

FakeHost::FakeHost()
    : m_model(std::make_unique<MODELRECORD>())
{
    // The allocators keep one registry: one host at a time.
    if (g_hostsAlive++ > 0)
        ADD_FAILURE() << "a second fake host while one is alive";
    // These three are process-wide and would otherwise carry over from the previous test.
    FailAllocationsAfter(-1);
    MessageBoxCalls().clear();
    ScriptedAnswers().clear();
    MODELRECORD& m = *m_model;
    for (LAYERRECORD& record : m.records)
        record.fixedEnd[0] = -1;
    HOSTSERVICES& s = m.services;
    s.tFinal = 1.0;
    s.coord2 = 1.0;
    s.pDataLock = &m_lock;
    s.gridSharingSupported = -1;
    const int32_t program[4] = {1, 21, 4, 4};
    std::copy(program, program + 4, s.programVersion);
    std::fill(s.dataVersion, s.dataVersion + 4, -1);
    std::strcpy(s.languageCode, "EN");
    s.pfnMessageBox = HostMessageBox;
    s.questionsAllowed = 1;
    s.fitIteration = -1;
    // HostMessageBox casts its owner back to FakeHost to reach the lock, so the window handle
    // given to the model has to be this object.
    s.hMainWnd = this;
    s.pfnAllocDoubles = HostAllocDoubles;
    s.pfnAllocFloats = HostAllocFloats;
    s.pfnAllocInts = HostAllocInts;
    s.pfnAllocShorts = HostAllocShorts;
    s.pfnAllocData = HostAllocBytes;
    s.pfnAllocText = HostAllocBytes;
    s.pfnAllocPointers = HostAllocPointers;
    s.pfnAllocDescriptors = HostAllocDescriptors;
    s.pfnAllocWords = HostAllocWords;
    s.pfnFree = HostFree;
}

// Leftover blocks are freed without a complaint. A test that looks for leaks must compare
// LiveBlocks with what it expects while the host is still alive.
FakeHost::~FakeHost()
{
    --g_hostsAlive;
    FailAllocationsAfter(-1);
    Blocks& b = blocks();
    std::lock_guard<std::mutex> guard(b.mutex);
    for (auto& [block, size] : b.live)
        std::free(const_cast<void*>(block));
    b.live.clear();
}

void FakeHost::BindNewModel()
{
    Kernel().constants(m_model.get());
    Kernel().defaultConfig(m_model.get());
}

namespace {

// The count of plain parameters that precede the sets, read from the entry at index nGroups.
// Without groups, or with a negative entry, it is 0.
int FixedCount(const LAYERRECORD& definitions)
{
    if (definitions.nGroups <= 0)
        return 0;
    return std::max<int>(0, definitions.fixedEnd[definitions.nGroups]);
}

// Pass false for a set copied by CopySets: its description pointer belongs to the template, and
// freeing it here would free it again with the template.
void FreeDescriptor(PARMDESCRIPTOR& d, bool description)
{
    HostFree(&d.value);
    HostFree(reinterpret_cast<void**>(&d.name));
    if (description)
        HostFree(reinterpret_cast<void**>(&d.description));
}

} // namespace

void FakeHost::FreeModelDefinitions()
{
    for (int r = 0; r < 2; ++r) {
        LAYERRECORD& record = Record(r);
        // Taken first because it depends on nGroups, which is cleared at the end of the loop body.
        const int fixed = FixedCount(record);
        for (int i = 0; i < fixed; ++i) {
            HostFree(reinterpret_cast<void**>(&record.params[i].description));
            // In record 0 a fixed slot at or beyond nParams can already have a name from the
            // definitions; names of slots below nParams stay, as do all values.
            if (r == 0 && i >= record.nParams)
                HostFree(reinterpret_cast<void**>(&record.params[i].name));
        }
        for (int i = fixed; i < std::max<int>(record.nParams, 0); ++i)
            record.params[i].description = nullptr; // shared with a template
        for (auto& table : record.groupAttr)
            HostFree(reinterpret_cast<void**>(&table));
        // Each template's size comes from paramsPerSet, so that table and the array of templates
        // may be freed only after this loop.
        for (int g = 0; g < record.nGroups && record.setTemplates; ++g) {
            for (int j = 0; j < record.paramsPerSet[g]; ++j)
                FreeDescriptor(record.setTemplates[g][j], true);
            HostFree(reinterpret_cast<void**>(&record.setTemplates[g]));
        }
        HostFree(reinterpret_cast<void**>(&record.setTemplates));
        HostFree(reinterpret_cast<void**>(&record.paramsPerSet));
        if (r == 1 && record.fixedBaseNames) {
            for (int i = 0; i < fixed; ++i)
                HostFree(reinterpret_cast<void**>(&record.fixedBaseNames[i]));
            HostFree(reinterpret_cast<void**>(&record.fixedBaseNames));
        }
        // With nGroups at 0, FixedCount gives 0 and a repeated call finds nothing left to free.
        record.nGroups = 0;
        record.fixedEnd[0] = -1;
    }
}

// Goes through the counted allocator, so it uses up the budget of FailAllocationsAfter. Build
// fixtures before limiting allocations, as the text is copied straight into the block.
char* FakeHost::NewText(const std::string& text)
{
    char* block = HostAllocBytes(static_cast<int32_t>(text.size() + 1));
    std::memcpy(block, text.c_str(), text.size() + 1);
    return block;
}

// The result is a block of its own that the caller's descriptor owns; a value of size 0 gives null
// and allocates nothing.
void* FakeHost::CopyValue(const PARMDESCRIPTOR& source)
{
    const size_t bytes = ParameterValueBytes(source);
    if (bytes == 0)
        return nullptr;
    char* block = HostAllocBytes(static_cast<int32_t>(bytes));
    std::memcpy(block, source.value, bytes);
    return block;
}

void FakeHost::Free(void* block)
{
    if (!block)
        return;
    Blocks& b = blocks();
    std::lock_guard<std::mutex> guard(b.mutex);
    auto it = b.live.find(block);
    // An unknown pointer is reported and left alone, so a double free shows up as a failed test
    // and doesn't corrupt the heap.
    if (it == b.live.end()) {
        ADD_FAILURE() << "a block the host never gave (or gave back already) was freed";
        return;
    }
    b.live.erase(it);
    std::free(block);
}

namespace {

// Copies `count` sets of a template to `at`, in order.
void CopySets(PARMDESCRIPTOR* at, const PARMDESCRIPTOR* tmpl, int size, int count)
{
    for (int s = 0; s < count; ++s)
        for (int j = 0; j < size; ++j) {
            // Value and name are fresh copies, while the description is shared with the template.
            // Slots run set by set: with 5 parameters per set, parameter 2 of set 1 lands in
            // at[7].
            PARMDESCRIPTOR& d = at[s * size + j];
            d.type = tmpl[j].type;
            d.value = FakeHost::CopyValue(tmpl[j]);
            d.name = FakeHost::NewText(Text(tmpl[j].name));
            d.description = tmpl[j].description;
        }
}

// Relies on nParams still covering the old sets, and leaves it unchanged; the caller stores the
// new count afterwards.
void DropSets(LAYERRECORD& record, int fixed)
{
    for (int i = fixed; i < record.nParams; ++i) {
        FreeDescriptor(record.params[i], false);
        record.params[i].description = nullptr;
    }
}

} // namespace

void FakeHost::SetLayerSets(int r, const std::vector<int>& counts)
{
    LAYERRECORD& record = Record(r);
    // The templates and set sizes for every layer come from record 1, so that record must hold its
    // definitions before any layer is given sets.
    const LAYERRECORD& definitions = Record(1);
    const int fixed = FixedCount(definitions);
    DropSets(record, fixed);
    if (!record.setCount) {
        record.setCount = HostAllocShorts(definitions.nGroups);
        std::fill(record.setCount, record.setCount + definitions.nGroups, int16_t(0));
    }
    // Example with 14 plain parameters, sets of 5 and 4, and counts {2, 1}: group 0 fills slots 14
    // to 23, group 1 fills 24 to 27, and nParams becomes 28. Groups missing from counts get no
    // sets.
    int position = fixed;
    for (int g = 0; g < definitions.nGroups; ++g) {
        const int count = g < int(counts.size()) ? counts[g] : 0;
        record.setCount[g] = static_cast<int16_t>(count);
        CopySets(&record.params[position], definitions.setTemplates[g], definitions.paramsPerSet[g], count);
        position += count * definitions.paramsPerSet[g];
    }
    record.nParams = static_cast<int16_t>(position);
}

// Replaces all the sets of record 0 with copies of group 0's template. It needs a bound model,
// since unlike SetLayerSets it doesn't allocate setCount.
void FakeHost::SetSpectralComponents(int count)
{
    LAYERRECORD& system = Record(0);
    const int fixed = FixedCount(system);
    DropSets(system, fixed);
    system.setCount[0] = static_cast<int16_t>(count);
    CopySets(&system.params[fixed], system.setTemplates[0], system.paramsPerSet[0], count);
    system.nParams = static_cast<int16_t>(fixed + count * system.paramsPerSet[0]);
}

void FakeHost::SetDataVersion(int major, int minor, int build)
{
    const int32_t version[4] = {major, minor, build, 4};
    std::copy(version, version + 4, Model().services.dataVersion);
}

void FakeHost::CollectRecord(int index, std::set<const void*>& found)
{
    const LAYERRECORD& record = Record(index);
    const LAYERRECORD& definitions = Record(index == 0 ? 0 : 1);
    auto add = [&](const void* p) {
        if (p)
            found.insert(p);
    };
    // In records 0 and 1 the definitions can describe fixed slots beyond nParams, so the larger of
    // the two counts is walked.
    const int described = std::max<int>(record.nParams, index < 2 ? FixedCount(definitions) : 0);
    for (int i = 0; i < described; ++i) {
        add(record.params[i].value);
        add(record.params[i].name);
        add(record.params[i].description);
    }
    for (int j = 0; j < record.nFt; ++j)
        add(record.ftNames[j]);
    for (int k = 0; k < record.nFx; ++k)
        add(record.fxNames[k]);
    add(record.setCount);
    // Layers from 2 on use record 1's definition tables, so only the first two records have tables
    // of their own to collect.
    if (index > 1)
        return;
    add(record.paramsPerSet);
    for (const int16_t* table : record.groupAttr)
        add(table);
    add(record.setTemplates);
    for (int g = 0; g < record.nGroups && record.setTemplates; ++g) {
        add(record.setTemplates[g]);
        for (int j = 0; j < record.paramsPerSet[g]; ++j) {
            add(record.setTemplates[g][j].value);
            add(record.setTemplates[g][j].name);
            add(record.setTemplates[g][j].description);
        }
    }
    add(record.fixedBaseNames);
    for (int i = 0; record.fixedBaseNames && i < FixedCount(record); ++i)
        add(record.fixedBaseNames[i]);
}

// Shared descriptions appear once, as the result is a set. Times, f(t) values and profiles aren't
// collected, so after a run those blocks are live without being listed here.
std::set<const void*> FakeHost::ReferencedBlocks()
{
    std::set<const void*> found;
    for (int r = 0; r < kModelRecordCount; ++r)
        CollectRecord(r, found);
    return found;
}

// Returns a snapshot taken under the mutex; later allocations and frees don't alter it.
std::set<const void*> FakeHost::LiveBlocks()
{
    Blocks& b = blocks();
    std::lock_guard<std::mutex> guard(b.mutex);
    std::set<const void*> live;
    for (auto& [block, size] : b.live)
        live.insert(block);
    return live;
}

bool FakeHost::IsLiveBlock(const void* block)
{
    Blocks& b = blocks();
    std::lock_guard<std::mutex> guard(b.mutex);
    return b.live.count(block) > 0;
}

void FakeHost::FailAllocationsAfter(long remaining)
{
    Blocks& b = blocks();
    std::lock_guard<std::mutex> guard(b.mutex);
    b.remaining = remaining;
}

// This list and the scripted answers aren't guarded by the registry's mutex, so read or change
// them only while no other thread can open a box.
std::vector<MessageBoxCall>& FakeHost::MessageBoxCalls()
{
    static std::vector<MessageBoxCall> calls;
    return calls;
}

std::vector<int>& FakeHost::ScriptedAnswers()
{
    static std::vector<int> answers;
    return answers;
}

std::string Text(const char* text)
{
    return text ? std::string(text) : std::string("<null>");
}

// The sign of the type is ignored. A missing value or a type other than double or int gives
// -999999, which an assertion can't tell from a parameter that really holds that number.
double Number(const PARMDESCRIPTOR& d)
{
    if (!d.value)
        return -999999;
    if (std::abs(d.type) == PARM_DOUBLE)
        return *static_cast<const double*>(d.value);
    if (std::abs(d.type) == PARM_INT)
        return *static_cast<const int32_t*>(d.value);
    return -999999;
}

std::string TextOf(const PARMDESCRIPTOR& d)
{
    return std::abs(d.type) == PARM_TEXT && d.value ? std::string(static_cast<const char*>(d.value)) : "<no text>";
}

} // namespace testhost
