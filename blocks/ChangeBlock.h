#pragma once
// PARMDELTA: what the parameter editor sends back on Apply and OK. Its first
// field, the change code, tells how deep the change goes and which form the
// rest of the block has: the keyed form carries only the changed items, the
// full form every record.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "blocks/ParameterBlock.h"
#include "blocks/ParameterRecord.h"

namespace editor {

// Change codes.
namespace change {
constexpr int32_t None = 0;             // nothing changed since the last block
constexpr int32_t Values = -6;          // parameter values changed
constexpr int32_t LightestValues = -99; // -7 to -99: lighter value changes a page marks with its own code
constexpr int32_t Meaning = -1;         // computed model data no longer fit the parameters
constexpr int32_t Structure = 1;        // layers or parameter sets inserted or deleted
constexpr int32_t SetsOffset = -100;    // added to a code when parameter sets were added or removed
} // namespace change

enum class ChangeForm { Keyed, Full };

// Codes 0 and -6 to -99 travel in the keyed form, every other code in the full form.
ChangeForm FormOfChangeCode(int32_t code);
// Codes -2 to -5 and -102 to -105 mean nothing; a receiver ignores them.
bool IsMeaninglessChangeCode(int32_t code);

// One item of the keyed form.
enum class EntryKind { LayerName, Placement, Parameter, TimeName, CoordName };
struct KeyedEntry {
    EntryKind kind = EntryKind::Parameter;
    int16_t key = 0;
    int index = 0;   // the parameter's or the function's number in the record
    Parameter value; // LayerName and the names: text; Placement: integer; Parameter: type and value
    bool operator==(const KeyedEntry&) const = default;
};
struct KeyedRecord {
    int16_t record = 0;
    std::vector<KeyedEntry> entries;
    bool operator==(const KeyedRecord&) const = default;
};

struct ChangeBlock {
    int32_t code = change::None;
    std::vector<KeyedRecord> keyed; // keyed form
    double x0 = 0.0;                // full form: left coordinate of the system (parameter 18 of record 0)
    double x1 = 0.0;                // and the right one (parameter 19)
    // Full form: per record its name and placement (layers), parameters with
    // descriptions, function names, the set count of every group and, for a
    // positive code, the concentration list.
    std::vector<ParameterRecord> records;
    bool operator==(const ChangeBlock&) const = default;
};

// What the receiver knows of its own model, by which it reads a change block:
// the types and function counts of the records it has now (keyed form), and
// the fixed parameters and parameters per set of record 0 and of the layers
// (full form).
struct ReceiverShape {
    struct Record {
        std::vector<int16_t> types;
        int ftCount = 0;
        int fxCount = 0;
    };
    struct Layout {
        int fixedCount = 0;
        std::vector<int16_t> setSizes; // one per group
    };
    std::vector<Record> records;
    Layout system;
    Layout layer;
};

std::vector<uint8_t> WriteChangeBlock(const ChangeBlock& block);

// Reads a whole block into a new ChangeBlock. Every record number, key,
// count and length is checked against the receiver's records, the record
// capacities and the bytes left; the full form's parameters must be the
// fixed ones and the sets of its set counts. Nothing is returned for a block
// that fails, so a caller applies all of a block or nothing.
std::optional<ChangeBlock> ReadChangeBlock(std::span<const uint8_t> bytes, const ReceiverShape& shape,
                                           BlockError* error = nullptr);

// The largest change block the record capacities allow.
size_t LargestChangeBlock();

} // namespace editor
