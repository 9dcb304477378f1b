#pragma once
// The model's parameters as the parameter block and the change block carry
// them, held by value: one record per layer plus record 0 for the system-wide
// parameters. The parameter editor keeps its copy of the model in these
// records; Curvidor converts its model record to and from them.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "interface/PluginInterface.h"

namespace editor {

// Capacities of the records, which every count and length read from a block
// is checked against.
constexpr int kMaxRecords = kModelRecordCount;       // record 0 and at most ten layers
constexpr int kMaxSets = 1000;                       // parameter sets of all groups of one record together
constexpr size_t kMaxTextBytes = kParameterTextSize; // a text value, a name or a description, its NUL included
constexpr size_t kMaxLayerNameBytes = kLayerNameSize;
constexpr size_t kMaxHeaderBytes = kModelHeaderSize;
constexpr size_t kMaxLanguageCodeBytes = sizeof(HOSTSERVICES::languageCode);
// A counted-bytes value holds at most one double per parameter set, after its length word.
constexpr int32_t kMaxCountedBytes = 4 + 8 * kMaxSets;

// One parameter. The magnitude of `type` says which value it has (1 number,
// 2 integer, 3 text, 4 counted bytes, any other none); a negative type marks
// a parameter that the current settings do not use.
struct Parameter {
    int16_t type = 0;
    double number = 0.0;
    int32_t integer = 0;
    std::string text;
    std::vector<uint8_t> bytes; // the whole counted block, its 4-byte length included
    std::string name;
    std::string description;

    int ValueKind() const { return std::abs(static_cast<int>(type)); }
    bool IsActive() const { return type > 0; }
    bool operator==(const Parameter&) const = default;
};

// One parameter-set group of a record.
struct ParameterGroup {
    int16_t fixedEnd = 0;     // fixed parameters that precede the group's sets
    int16_t setCount = 0;     // sets the record holds
    int16_t paramsPerSet = 0; // parameters of one set (full block only)
    std::array<int16_t, kGroupAttrCount> attributes{-1, -1, -1, -1, -1, -1}; // GroupAttribute order
    std::vector<Parameter> templates;                                        // paramsPerSet templates (full block only)

    int16_t Kind() const { return attributes[GROUP_NAME_KIND]; }
    bool operator==(const ParameterGroup&) const = default;
};

struct ParameterRecord {
    std::string name;     // layers only; a format of the layer number
    int32_t nameMode = 0; // <0 the layer name before the function names, >0 after, 0 not added
    std::vector<Parameter> params;
    std::vector<std::string> ftNames; // f(t) function names
    std::vector<std::string> fxNames; // f(x,t) function names
    std::vector<std::string> auxNames;
    std::vector<ParameterGroup> groups;
    int16_t fixedCount = 0;              // fixed parameters in all
    std::vector<std::string> baseNames;  // layers, full block only: base names of the fixed parameters
    std::vector<int16_t> concentrations; // f(x,t) functions that are concentrations (change block)

    bool operator==(const ParameterRecord&) const = default;
};

} // namespace editor
