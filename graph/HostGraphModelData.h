/*
 * Gives graph code its model data through the GraphModelData interface, so that code need not know
 * ModelHost. The object holds a reference to the host and no copy of the data, so an answer
 * reflects the host at the time of the call.
 */
#pragma once
#include "graph/GraphModelData.h"

// A forward declaration is enough, as the class holds only a reference and its members are defined
// elsewhere.
class ModelHost;

// The graph windows' view of the model host's data store.
class HostGraphModelData : public GraphModelData {
public:
    explicit HostGraphModelData(ModelHost& host)
        : m_host(host)
    {
    }

    platform::RecursiveLock& dataLock() override;
    int32_t TimeCount() const override;
    const double* Times() const override;
    formula::TimeFunctionData TimeFunction(int ft) const override;
    formula::NodeProfileData Grid(int record, int32_t timeIndex) const override;
    formula::NodeProfileData Profile(int fx, int32_t timeIndex) const override;
    // Writing through this pointer changes the host's stored values, not a copy.
    double* TimeFunctionValues(int ft) override;
    void* ProfileValues(int fx, int32_t timeIndex) override;
    // Gives -1 when fx or its record is out of range.
    int FxRecord(int fx) const override;
    int RecordCount() const override;
    std::string RecordName(int record) const override;
    int FxCountOf(int record) const override;
    bool LayerRange(int record, double& low, double& high) const override;
    bool GridSharing() const override;
    bool ModelLoaded() const override;
    bool ImportRunning() const override;
    int FtTotal() const override;
    int FxTotal() const override;
    std::string FtName(int ft) const override;
    std::string FxName(int fx) const override;
    // f counts over the whole model, among the time functions or the profile functions as the flag
    // says.
    bool RenameFunction(bool timeFunction, int f, const std::string& name) override;
    ModelLimits Limits() const override;
    void GetModelTimeRange(double& low, double& high, bool withLimits) override;
    bool ReplaceTime(int32_t index, double t) override;
    bool ReplaceNode(int record, int32_t timeIndex, int32_t node, double x) override;

private:
    // Not owned; the host must outlive this object.
    ModelHost& m_host;
};
