#pragma once
// What the graph windows read of the model data store: the stored times, the
// f(t) values, the node grids and the f(x,t) profiles, and the model's own
// limits. The model host implements it (HostGraphModelData); tests and
// benchmarks use a small fake (graph/testing/FakeModelData.h).
//
// Every read is made under the data lock, because the simulation thread
// appends to the store: a reader enters dataLock(), and the live checks of a
// running simulation only try it.
#include "formula/DatasetViews.h"
#include "platform/RecursiveLock.h"

#include <cstdint>
#include <string>

// The model's own limits: the run's initial and final time, the device's start
// and end coordinate, and the smallest and largest node coordinate the model
// has written.
struct ModelLimits {
    double initialTime = 0.0;
    double finalTime = 1.0;
    double deviceStart = 0.0;
    double deviceEnd = 1.0;
    double gridMin = 0.0;
    double gridMax = 0.0;
};

class GraphModelData {
public:
    virtual ~GraphModelData() = default;

    virtual platform::RecursiveLock& dataLock() = 0;

    // The stored time values, ascending.
    virtual int32_t TimeCount() const = 0;
    virtual const double* Times() const = 0;
    // f(t) function `ft` (global number) at the stored times.
    virtual formula::TimeFunctionData TimeFunction(int ft) const = 0;
    // The node grid of `record` at stored time `timeIndex` (record 0 takes
    // record 1's grid when the model shares it); empty when none is stored.
    virtual formula::NodeProfileData Grid(int record, int32_t timeIndex) const = 0;
    // f(x,t) function `fx` (global number) at stored time `timeIndex`.
    virtual formula::NodeProfileData Profile(int fx, int32_t timeIndex) const = 0;
    // The smoothing changes stored values in place, under the data lock: the
    // values of f(t) function `ft` (one per stored time), and the profile of
    // f(x,t) function `fx` at stored time `timeIndex` (double or float as
    // Profile gives it); null when none are stored.
    virtual double* TimeFunctionValues(int ft) = 0;
    virtual void* ProfileValues(int fx, int32_t timeIndex) = 0;
    // The record that f(x,t) function `fx` belongs to, -1 for none.
    virtual int FxRecord(int fx) const = 0;
    // Records of the model (record 0 and the layers), and the f(x,t)
    // functions of one record.
    virtual int RecordCount() const = 0;
    // The name `record` gives itself (a layer's name), as the model keeps
    // it; empty for no such record.
    virtual std::string RecordName(int record) const = 0;
    virtual int FxCountOf(int record) const = 0;
    // The smallest and largest node coordinate of `record`'s layer; false
    // for no such record.
    virtual bool LayerRange(int record, double& low, double& high) const = 0;
    virtual bool GridSharing() const = 0;
    virtual bool ModelLoaded() const = 0;
    // An import is filling the store: what it holds is not yet the data.
    virtual bool ImportRunning() const = 0;
    virtual int FtTotal() const = 0;
    virtual int FxTotal() const = 0;
    virtual std::string FtName(int ft) const = 0;
    virtual std::string FxName(int fx) const = 0;
    // A typed name replaces the model's name of f(t) function `f` (else
    // f(x,t) function `f`), under the data lock; false for no such function.
    virtual bool RenameFunction(bool timeFunction, int f, const std::string& name) = 0;
    virtual ModelLimits Limits() const = 0;
    // The range of the stored times, or with `withLimits` and a loaded model
    // of the stored times and the run's limits; never empty. Takes the lock.
    virtual void GetModelTimeRange(double& low, double& high, bool withLimits) = 0;
    // A typed value replaces stored time value `index` (the caller holds the
    // data lock); false for no such value.
    virtual bool ReplaceTime(int32_t index, double t) = 0;
    // A typed value replaces the coordinate of node `node` of `record`'s grid
    // at stored time `timeIndex`, in the grid's precision (the caller holds
    // the data lock); false for no such node.
    virtual bool ReplaceNode(int record, int32_t timeIndex, int32_t node, double x) = 0;

    // The last stored time, or the model's initial time when none is stored.
    double NewestTime() const
    {
        const int32_t n = TimeCount();
        return n > 0 ? Times()[n - 1] : Limits().initialTime;
    }
};
