#pragma once
// Writing the model data store's contents as text tables: the time-function
// table (stored times and f(t) values) and the profile table of one stored
// time (a record's node coordinates and f(x,t) values), each with its header
// line. Values are written as the store keeps them, in the model's units.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "interface/PluginInterface.h"

class ModelDataStore;

namespace modeldata {

// Where a table's text goes; false when it could not take it.
class TextSink {
public:
    virtual ~TextSink() = default;
    virtual bool Write(std::string_view text) = 0;
};

// The f(x,t) functions of one profile file: they share the node grid of
// `gridRecord`; `record` is the record the file is named after.
struct ProfileGroup {
    int32_t record = 0;
    int32_t gridRecord = 0;
    std::vector<int32_t> functions; // global f(x,t) numbers, in column order

    bool operator==(const ProfileGroup&) const = default;
};

class ModelDataTables {
public:
    ModelDataTables(const MODELRECORD& model, const ModelDataStore& store);

    // Stored time values that every list holds.
    int32_t timeCount() const;
    double time(int32_t index) const;
    // The table of the global f(t) functions `functions` over every stored
    // time; false when the sink failed or the store lacks a value.
    bool WriteTimeFunctions(const std::vector<int32_t>& functions, std::string_view timeTitle, TextSink& out) const;
    // The profile table of `group` at stored time `index`.
    bool WriteProfile(const ProfileGroup& group, int32_t index, std::string_view coordinateTitle, TextSink& out) const;

private:
    const MODELRECORD& m_model;
    const ModelDataStore& m_store;
};

} // namespace modeldata
