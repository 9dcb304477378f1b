#pragma once
// The model data of a project file: for every stored time its time value,
// the f(t) values of every record, the x nodes of every record with f(x,t)
// functions and the profiles of those functions, the point flag and the
// computing time. They stream between the file and the model data store one
// array at a time, so that reading and writing need no copy of them beside
// the store.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/project/ProjectStreams.h"

// How the model data of a file are laid out: the model records with their
// numbers of functions (from the parameter block), the grid sharing of
// record 0 and the precision of each record's arrays.
struct ModelDataLayout {
    struct Record {
        int32_t ftCount = 0;
        int32_t fxCount = 0;
        bool nodesPrecise = false;   // nodes as doubles, else floats
        std::vector<bool> fxPrecise; // per f(x,t) function

        bool operator==(const Record&) const = default;
    };

    std::vector<Record> records;
    bool gridSharing = false;   // record 0 takes record 1's nodes and holds none of its own
    bool recordOneFirst = true; // f(x,t) records in the order 1, ..., R-1, 0; else 0, 1, ...
    bool pointFlags = true;
    bool computeTimes = true;

    bool operator==(const ModelDataLayout&) const = default;

    int32_t FtTotal() const;
    bool OwnsNodes(size_t record) const { return record != 0 || !gridSharing; }
    // The records with f(x,t) functions in file order.
    std::vector<size_t> ProfileOrder() const;
    // Whether every array's length is known where it is read: record 0 takes
    // its node count from record 1, which must come first and hold nodes.
    bool Readable() const;
};

// One array of a stored time: the x nodes of a record, or the profile of one
// of its f(x,t) functions.
struct ModelArray {
    int32_t time = 0;
    int32_t record = 0;
    int32_t function = -1; // -1: the x nodes
    int32_t count = 0;
    bool precise = false; // doubles, else floats
    uint64_t offset = 0;  // of its values in the source, where it is read

    uint64_t Bytes() const { return static_cast<uint64_t>(count) * (precise ? 8 : 4); }
};

// Takes the model data of a file as they are read. The defaults pass over
// everything, as a check of a file does.
class ModelDataConsumer {
public:
    virtual ~ModelDataConsumer() = default;
    virtual void BeginModelData(const ModelDataLayout& /*layout*/, int32_t /*timeCount*/) { }
    // The time value, then the f(t) values of every record in record order.
    virtual void TimeValues(std::span<const double> /*values*/) { }
    // Where the values of `array` are read to; null passes over them.
    virtual void* ArrayBuffer(const ModelArray& /*array*/) { return nullptr; }
    // Whether `buffer`, which ArrayBuffer just gave for `array`, holds its
    // values already (read before from the array's offset in the same
    // source): the reader then passes over them.
    virtual bool HoldsValues(const ModelArray& /*array*/, const void* /*buffer*/) const { return false; }
    // The values are in `buffer` (null when passed over). Every buffer given
    // comes back here, also when reading failed (the read is then given up).
    virtual void ArrayFilled(const ModelArray& /*array*/, void* /*buffer*/) { }
    virtual void PointEnd(int32_t /*flag*/, double /*computeTime*/) { }
    // True when the consumer cannot take more (reading stops).
    virtual bool Stopped() const { return false; }
};

// Gives the model data to write.
class ModelDataSource {
public:
    virtual ~ModelDataSource() = default;
    virtual ModelDataLayout Layout() const = 0;
    virtual int32_t TimeCount() const = 0;
    // The time value and the f(t) values of every record; false when one is missing.
    virtual bool TimeValues(int32_t time, std::span<double> values) const = 0;
    // The node count of a record that holds its own nodes; negative when missing.
    virtual int32_t NodeCount(int32_t time, int32_t record) const = 0;
    // The values of `array`, null when missing; they stay where they are
    // while the file is written.
    virtual const void* ArrayData(const ModelArray& array) const = 0;
    virtual int32_t PointFlag(int32_t time) const = 0;
    virtual double ComputeTime(int32_t time) const = 0;
};

// Hears how far a pass over the model data has come: after each stored time,
// `done` of `total` times. False stops the pass (the program is closing).
using ModelDataProgress = ProjectProgress;

// The model data section: the count of stored times, then each time. The
// reader checks every count against the bytes left before the consumer is
// asked for room; false for data that do not fit the layout or the file, or
// when the consumer or the progress stops. The writer fails the output when
// the source lacks an array or does not match the layout, and stops it when
// the progress says so.
bool ReadModelData(ProjectInput& input, const ModelDataLayout& layout, ModelDataConsumer& consumer,
                   const ModelDataProgress& progress = {});
void WriteModelData(ProjectOutput& output, const ModelDataLayout& layout, const ModelDataSource& source,
                    const ModelDataProgress& progress = {});
