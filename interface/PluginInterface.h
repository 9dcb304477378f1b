#pragma once
// The model context that Curvidor and a model plug-in (libDriftKernel.so)
// share in memory: MODELRECORD with its eleven LAYERRECORDs and the
// HOSTSERVICES tail, the parameter descriptor, the host's dynamic array, the
// callback slots and the plug-in's exports. Both sides include this one header.
//
// The fields keep the order and the element counts of the model's original
// 32-bit interface; their sizes follow this machine (pointers of 8 bytes), and
// the static_asserts at the end pin the resulting layout so that a change on
// one side cannot silently break the other. The record is shared in memory
// only: files and the parameter editor's messages carry it field by field.
//
// No Qt here: the plug-in builds against this header and platform/ only.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/RecursiveLock.h"

// Capacities of the records.
constexpr int kModelHeaderSize = 1006;   // MODELRECORD::header
constexpr int kModelRecordCount = 11;    // record 0 + at most 10 layers
constexpr int kLayerNameSize = 1000;     // LAYERRECORD::name
constexpr int kMaxParameters = 5000;     // LAYERRECORD::params
constexpr int kMaxFunctions = 1000;      // f(t) and f(x,t) functions of one record
constexpr int kMaxGroups = 1000;         // fixedEnd holds kMaxGroups + 1 entries
constexpr int kGroupAttrCount = 6;       // LAYERRECORD::groupAttr
constexpr int kParameterTextSize = 2000; // block of a text value, of a plain name
constexpr int kModelIdTextSize = 100;    // least size of each text buffer given to MODEL_ID_DATE

// PARMDESCRIPTOR::type by magnitude; a negative code is the same type marked
// "not used" (the host keeps the sign and never interprets it).
enum ParameterType : int16_t {
    PARM_DOUBLE = 1,
    PARM_INT = 2,
    PARM_TEXT = 3,
    PARM_BYTES = 4, // counted bytes: the first int32 is the whole length, itself included
};

// Meaning of LAYERRECORD::groupAttr[i][g], read by the plug-in and the editor.
enum GroupAttribute {
    GROUP_NAME_KIND = 0,       // how a set is named
    GROUP_FIRST_REF_GROUP = 1, // group whose sets the first reference slot names
    GROUP_SECOND_REF_GROUP = 2,
    GROUP_FIRST_REF_SLOT = 3, // template slot that holds the first reference
    GROUP_SECOND_REF_SLOT = 4,
    GROUP_VALUE_SLOT = 5, // slot whose value is printed in the set's name, -1 none
};

// Values of HOSTSERVICES::restartRequest besides 1..94 (a value-only change).
constexpr int32_t kRestartNone = 0;
constexpr int32_t kRestartParametersChanged = 1;

struct LAYERRECORD;
struct MODELRECORD;

// One parameter. Value, name and description are blocks from the host's
// allocators (the description may be shared with a template, see the host).
struct PARMDESCRIPTOR {
    int16_t type;
    void* value;
    char* name;
    char* description;
};

// The host's dynamic array. The plug-in reads `data` and `count` only; the
// host appends, grows and frees. `header` belongs to the host.
template <typename T> struct DynArray {
    void* header;
    T* data;
    int32_t count;
    int32_t capacity;
    int32_t growBy;
};

// A string table handed across the library boundary: the host's language
// texts for the plug-in, or the plug-in's own built-in English (MODULE_STRINGS).
struct STRINGRESOURCE {
    uint32_t id;
    const char* text; // UTF-8, NUL-terminated
};
struct MODULESTRINGS {
    const STRINGRESOURCE* entries;
    int32_t count;
};

// Callback slots. Every callback has C linkage types; none throws across the
// library boundary. An allocator returns an uninitialised block, or null when
// the size is refused (it does not fit in 32 bits of bytes, or is negative) or
// the memory cannot be had; the caller checks. The host owns every block.
extern "C" {
typedef double* (*PFN_ALLOCDOUBLES)(uint32_t n);
typedef float* (*PFN_ALLOCFLOATS)(uint32_t n);
typedef int32_t* (*PFN_ALLOCINTS)(uint32_t n);
typedef int16_t* (*PFN_ALLOCSHORTS)(int32_t n);
typedef char* (*PFN_ALLOCBYTES)(int32_t n);
typedef void** (*PFN_ALLOCPOINTERS)(uint32_t n); // n pointer-sized items
typedef PARMDESCRIPTOR* (*PFN_ALLOCDESCRIPTORS)(uint32_t n);
typedef void* (*PFN_ALLOCWORDS)(uint32_t n); // n 4-byte items
// Releases the block *pointer refers to (none when null) and sets *pointer to
// null; a null address is ignored.
typedef void (*PFN_FREE)(void** pointer);
typedef void (*PFN_APPENDTIMEVALUE)(double t);
typedef void (*PFN_APPENDTIMEFUNCTIONVALUE)(LAYERRECORD* record, int32_t j, double value);
typedef void (*PFN_APPENDNODECOUNT)(LAYERRECORD* record, int32_t n);
typedef void (*PFN_APPENDGRIDSINGLE)(LAYERRECORD* record, float* nodes);
typedef void (*PFN_APPENDGRIDDOUBLE)(LAYERRECORD* record, double* nodes);
typedef void (*PFN_APPENDLAYERBLOCKPRIMARY)(LAYERRECORD* record, int32_t k, float* profile);
typedef void (*PFN_APPENDLAYERBLOCKSECONDARY)(LAYERRECORD* record, int32_t k, double* profile);
typedef void (*PFN_REGISTERTIMEBLOCK)(int32_t flag);
typedef void (*PFN_APPENDTIMEDOUBLE)(double seconds);
// (owner window, text, caption or null, style with the platform::mb numbers)
// -> the platform::answer of the button pressed.
typedef int32_t (*PFN_MESSAGEBOX)(void* owner, const char* text, const char* caption, uint32_t style);
}

// One record: record 0 holds the system-wide parameters and functions,
// records 1 to 10 one layer each.
struct LAYERRECORD {
    char name[kLayerNameSize]; // a format of the layer number, "%02d" by default
    int32_t nameMode;          // <0 "%s: %s" (name, function), >0 "%s (%s)" (function, name), 0 function alone
    int16_t nParams;
    int16_t nFt;
    int16_t nFx;
    int16_t nAux;
    PARMDESCRIPTOR params[kMaxParameters]; // fixed parameters and sets in group order
    char* ftNames[kMaxFunctions];
    char* fxNames[kMaxFunctions];
    char** auxNames; // nAux further names
    int16_t nGroups;
    int16_t fixedEnd[kMaxGroups + 1];    // fixed parameters that precede group g; [nGroups]: all of them
    int16_t* setCount;                   // per group: sets present in this record
    int16_t* paramsPerSet;               // per group: descriptors of one set
    int16_t* groupAttr[kGroupAttrCount]; // per group, see GroupAttribute
    PARMDESCRIPTOR** setTemplates;       // per group: paramsPerSet[g] template descriptors
    char** fixedBaseNames;               // fixedEnd[nGroups] base names of the fixed parameters (blocks of 2000 bytes)

    DynArray<double> ftValues[kMaxFunctions]; // per f(t) function, per stored time
    DynArray<int32_t> nodeCounts;             // per stored time
    DynArray<float*> nodesFloat;              // node coordinates per stored time
    DynArray<double*> nodesDouble;
    DynArray<float*> fxFloat[kMaxFunctions]; // per f(x,t) function: one profile per stored time
    DynArray<double*> fxDouble[kMaxFunctions];
    double xMin;
    double xMax;

    int16_t nPrimary; // concentration functions (primary f(x,t) functions)
    int16_t primaryFx[kMaxFunctions];
    int16_t nFxFloat;                         // f(x,t) functions stored as floats
    int16_t fxFloatList[kMaxFunctions];       // 0, 1, ... (nothing reads it)
    int16_t nFxDouble;                        // f(x,t) functions stored as doubles
    int16_t fxDoubleList[kMaxFunctions];      // reserved
    int32_t nodesDoublePrecision;             // nonzero: nodes go to nodesDouble
    int32_t fxDoublePrecision[kMaxFunctions]; // nonzero: function k goes to fxDouble[k]
    DynArray<int32_t> reservedInts[2];
    DynArray<void*> reservedPointers[2];
};

// The tail of MODELRECORD that the host fills: time store, times, lock,
// versions, flags and callbacks.
struct HOSTSERVICES {
    int32_t nTimes; // complete stored time values
    DynArray<double> times;
    DynArray<int32_t> pointFlags;
    DynArray<double> computeTimes;
    double tMin;
    double tCurrent;
    double tCurrentInc;
    double tNext;
    double tNextInc;
    double tFinal;
    double coord1; // x0 of record 0
    double coord2; // x1 of record 0
    double xMin;
    double xMax;
    platform::RecursiveLock* pDataLock; // the data lock; header-only type, shared by both sides
    int32_t gridSharingSupported;       // CONSTANTS sets 1; host -1 without model
    int32_t stateSize;
    void* pState; // continuation state, from the host's allocators
    int32_t programVersion[4];
    int32_t dataVersion[4]; // model version of the parameter data, -1s when none
    double computeTime;
    char languageCode[4]; // user interface language, "EN" for English
    PFN_MESSAGEBOX pfnMessageBox;
    int32_t questionsAllowed;
    const MODULESTRINGS* hStrings; // the plug-in's texts; null: its built-in English
    int32_t fitRunIndex;
    int32_t fitRunCount;
    double* extraTimes;
    int32_t nExtraTimes;
    int32_t extraTimesChanged;
    int32_t fitIteration;
    void* hMainWnd;                   // owner of the plug-in's message boxes
    std::atomic<int32_t> stopRequest; // polled without the lock by the plug-in's threads
    int32_t newData;
    int32_t restartRequest;
    int32_t bytesStored;
    char* statusText; // shown once by the host, which then clears it

    // The nineteen callback slots, in slot order.
    PFN_ALLOCDOUBLES pfnAllocDoubles;
    PFN_ALLOCFLOATS pfnAllocFloats;
    PFN_ALLOCINTS pfnAllocInts;
    PFN_ALLOCSHORTS pfnAllocShorts;
    PFN_ALLOCBYTES pfnAllocData;
    PFN_ALLOCBYTES pfnAllocText;
    PFN_ALLOCPOINTERS pfnAllocPointers;
    PFN_ALLOCDESCRIPTORS pfnAllocDescriptors;
    PFN_ALLOCWORDS pfnAllocWords;
    PFN_FREE pfnFree;
    PFN_APPENDTIMEVALUE pfnAppendTimeValue;
    PFN_APPENDTIMEFUNCTIONVALUE pfnAppendTimeFunctionValue;
    PFN_APPENDNODECOUNT pfnAppendNodeCount;
    PFN_APPENDGRIDSINGLE pfnAppendGridSingle;
    PFN_APPENDGRIDDOUBLE pfnAppendGridDouble;
    PFN_APPENDLAYERBLOCKPRIMARY pfnAppendLayerBlockPrimary;
    PFN_APPENDLAYERBLOCKSECONDARY pfnAppendLayerBlockSecondary;
    PFN_REGISTERTIMEBLOCK pfnRegisterTimeBlock;
    PFN_APPENDTIMEDOUBLE pfnAppendTimeDouble;
    uint8_t reserved[12];
};

// The model context. The host owns it (one block, never moved while a model
// is bound) and zero-initialises it before its own construction.
struct MODELRECORD {
    int16_t nRecords;              // 1 + number of layers; 0 without a model
    char header[kModelHeaderSize]; // written by CONSTANTS, carried by the host
    LAYERRECORD records[kModelRecordCount];
    HOSTSERVICES services;
};

// Index of a record from the address a callback receives; -1 when the address
// is no record of `model`.
inline int ModelRecordIndex(const MODELRECORD& model, const LAYERRECORD* record)
{
    for (int i = 0; i < kModelRecordCount; ++i)
        if (record == &model.records[i])
            return i;
    return -1;
}

// The plug-in's exports, bound by name.
extern "C" {
// Buffers may be null; each non-null one holds at least kModelIdTextSize bytes.
typedef void (*PFN_MODEL_ID_DATE)(char* name, char* id, int32_t* version, const char* languageCode, char* secondName,
                                  char* date);
typedef int32_t (*PFN_ISCOMPATIBLE)(MODELRECORD* model);
typedef void (*PFN_CONSTANTS)(MODELRECORD* model);
typedef void (*PFN_DEFAULTCONFIG)(MODELRECORD* model);
// The simulation thread's procedure; returns its exit code: 0 when the run
// ended (at its final time, on a stop, or refused with the model's own
// message), kFuncOutOfMemory when it ended for want of memory, which the host
// reports, and any other value when it failed after the model said why.
typedef int32_t (*PFN_FUNC)(MODELRECORD* model);
constexpr int32_t kFuncFailed = 1;
constexpr int32_t kFuncOutOfMemory = 3;
// The plug-in's built-in English string table: what the host reads strings
// 100, 2001 and 2002 from, and may place in hStrings, when no language file
// of the model is loaded. Optional for a plug-in.
typedef const MODULESTRINGS* (*PFN_MODULE_STRINGS)();
// Identity exports of older plug-ins, which the host still recognises.
typedef void (*PFN_MODEL_ID)(char* name, char* id, int32_t* version, const char* languageCode, char* secondName);
typedef void (*PFN_MODELVER)(char* localizedName, char* alternativeName, char* name, int32_t* version, char* spare);
typedef void (*PFN_MODELNAME)(char* localizedName, int32_t* version);
typedef void (*PFN_ALTMODELNAME)(char* alternativeName);
}

// The layout both sides are built against (x86-64 / AArch64 Linux, LP64).
static_assert(sizeof(void*) == 8, "the model interface is laid out for 64-bit pointers");
static_assert(sizeof(std::atomic<int32_t>) == 4 && std::atomic<int32_t>::is_always_lock_free);
static_assert(sizeof(PARMDESCRIPTOR) == 32);
static_assert(offsetof(PARMDESCRIPTOR, value) == 8 && offsetof(PARMDESCRIPTOR, description) == 24);
static_assert(sizeof(DynArray<double>) == 32 && offsetof(DynArray<double>, count) == 16);
static_assert(sizeof(STRINGRESOURCE) == 16 && sizeof(MODULESTRINGS) == 16);
static_assert(offsetof(LAYERRECORD, nameMode) == 1000);
static_assert(offsetof(LAYERRECORD, nAux) == 1010);
static_assert(offsetof(LAYERRECORD, params) == 1016);
static_assert(offsetof(LAYERRECORD, ftNames) == 161016);
static_assert(offsetof(LAYERRECORD, auxNames) == 177016);
static_assert(offsetof(LAYERRECORD, nGroups) == 177024);
static_assert(offsetof(LAYERRECORD, fixedEnd) == 177026);
static_assert(offsetof(LAYERRECORD, setCount) == 179032);
static_assert(offsetof(LAYERRECORD, groupAttr) == 179048);
static_assert(offsetof(LAYERRECORD, fixedBaseNames) == 179104);
static_assert(offsetof(LAYERRECORD, ftValues) == 179112);
static_assert(offsetof(LAYERRECORD, nodeCounts) == 211112);
static_assert(offsetof(LAYERRECORD, fxFloat) == 211208);
static_assert(offsetof(LAYERRECORD, fxDouble) == 243208);
static_assert(offsetof(LAYERRECORD, xMin) == 275208);
static_assert(offsetof(LAYERRECORD, nPrimary) == 275224);
static_assert(offsetof(LAYERRECORD, nFxFloat) == 277226);
static_assert(offsetof(LAYERRECORD, nFxDouble) == 279228);
static_assert(offsetof(LAYERRECORD, nodesDoublePrecision) == 281232);
static_assert(offsetof(LAYERRECORD, reservedInts) == 285240);
static_assert(sizeof(LAYERRECORD) == 285368);
static_assert(offsetof(HOSTSERVICES, times) == 8);
static_assert(offsetof(HOSTSERVICES, tMin) == 104);
static_assert(offsetof(HOSTSERVICES, pDataLock) == 184);
static_assert(offsetof(HOSTSERVICES, pState) == 200);
static_assert(offsetof(HOSTSERVICES, dataVersion) == 224);
static_assert(offsetof(HOSTSERVICES, computeTime) == 240);
static_assert(offsetof(HOSTSERVICES, languageCode) == 248);
static_assert(offsetof(HOSTSERVICES, hStrings) == 272);
static_assert(offsetof(HOSTSERVICES, stopRequest) == 320);
static_assert(offsetof(HOSTSERVICES, statusText) == 336);
static_assert(offsetof(HOSTSERVICES, pfnAllocDoubles) == 344);
static_assert(offsetof(HOSTSERVICES, pfnAppendTimeDouble) == 488);
static_assert(sizeof(HOSTSERVICES) == 512);
static_assert(offsetof(MODELRECORD, records) == 1008);
static_assert(offsetof(MODELRECORD, services) == 1008 + kModelRecordCount * sizeof(LAYERRECORD));
