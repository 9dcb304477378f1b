/*
 * Resets a model to a default configuration of two records, the system in record 0 and one layer
 * in record 1. For each record the writer gives back the values and names it replaces, then writes
 * plain parameter values, function names, precision lists and counts. The layer must be written
 * first, because the system takes its right coordinate from the layer's width and the prefix of
 * two function names from the layer's name. Values and texts come from the host's memory, which
 * the writer reaches through the model's services.
 */
#include "model/DefaultConfiguration.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "interface/ParameterAccess.h"
#include "model/FunctionNames.h"
#include "model/HostMemory.h"
#include "model/ModelStrings.h"
#include "model/ParameterTables.h"

namespace drift {

namespace {

constexpr int kLayerTimeFunctions = 8;
constexpr int kSystemOwnTimeFunctions = 16;  // strings 271 to 286
constexpr int kSystemLayerTimeFunctions = 2; // strings 287 and 288, with layer 1's prefix
constexpr int kSystemCoordinateFunctions = 4;

// Keeps a reference to the model, which must outlive the writer.
class DefaultWriter {
public:
    explicit DefaultWriter(MODELRECORD& model)
        : m_model(model)
        , m_memory(model.services)
    {
    }

    std::string String(uint32_t id) const { return LoadModelString(&m_model.services, id); }

    // Gives back the values (and, from `firstOwnName` on, the names) of the
    // parameters the record held, which the defaults replace or drop.
    void ReleaseParameters(LAYERRECORD& record, int firstOwnName)
    {
        // The count comes from the record itself, so it is clamped before it indexes the parameter
        // array.
        const int count = std::clamp<int>(record.nParams, 0, kMaxParameters);
        for (int i = 0; i < count; ++i) {
            m_memory.Release(record.params[i].value);
            if (i >= firstOwnName)
                m_memory.Release(record.params[i].name);
        }
    }

    // Overwrites value pointers without releasing them, so ReleaseParameters must have run first.
    // Names are left alone, and each spec covers the indices first to last inclusive.
    void WritePlainValues(LAYERRECORD& record, std::span<const ParameterSpec> specs)
    {
        for (const ParameterSpec& spec : specs) {
            for (int i = spec.first; i <= spec.last; ++i) {
                PARMDESCRIPTOR& d = record.params[i];
                d.type = spec.type;
                d.value = m_memory.NewValue(spec.type, spec.number, "");
            }
        }
    }

    // The number of groups is taken from the definitions, not from the record being cleared; a
    // record without a set count array is left as it is.
    void ClearSetCounts(LAYERRECORD& record, const LAYERRECORD& definitions)
    {
        if (!record.setCount)
            return;
        const int groups = std::clamp<int>(definitions.nGroups, 0, kMaxGroups);
        std::fill(record.setCount, record.setCount + groups, int16_t(0));
    }

    // The parameter count of a record without sets: all its fixed parameters.
    static int16_t FixedCount(const LAYERRECORD& definitions, int fallback)
    {
        // The entry read is the one at the index equal to the group count: with 3 groups it is
        // fixedEnd[3]. A negative value or one above kMaxParameters gives the fallback instead.
        const int groups = std::clamp<int>(definitions.nGroups, 0, kMaxGroups);
        const int fixed = definitions.fixedEnd[groups];
        return static_cast<int16_t>(fixed >= 0 && fixed <= kMaxParameters ? fixed : fallback);
    }

    void WriteFunctionNames(LAYERRECORD& record, const std::vector<std::string>& ft, const std::vector<std::string>& fx)
    {
        // The old counts say how many names to release, so both loops must finish before the
        // counts are zeroed.
        for (int j = 0; j < std::clamp<int>(record.nFt, 0, kMaxFunctions); ++j)
            m_memory.Release(record.ftNames[j]);
        for (int k = 0; k < std::clamp<int>(record.nFx, 0, kMaxFunctions); ++k)
            m_memory.Release(record.fxNames[k]);
        record.nFt = record.nFx = 0;
        // The count doubles as the next free slot and is not checked against kMaxFunctions, so
        // callers must pass lists that fit.
        for (const std::string& name : ft)
            record.ftNames[record.nFt++] = m_memory.Text(name);
        for (const std::string& name : fx)
            record.fxNames[record.nFx++] = m_memory.Text(name);
    }

    // Every f(x,t) function in single precision, nodes too; no concentrations.
    static void WriteSinglePrecision(LAYERRECORD& record)
    {
        // Must follow WriteFunctionNames, whose nFx it reads: with four functions the
        // single-precision list becomes 0, 1, 2, 3.
        record.nPrimary = 0;
        record.nFxFloat = record.nFx;
        for (int16_t k = 0; k < record.nFx; ++k)
            record.fxFloatList[k] = k;
        record.nFxDouble = 0;
        record.nodesDoublePrecision = 0;
        std::fill(std::begin(record.fxDoublePrecision), std::end(record.fxDoublePrecision), 0);
        record.nAux = 0;
    }

    void WriteLayer(int layerNumber)
    {
        LAYERRECORD& layer = m_model.records[layerNumber];
        const LAYERRECORD& definitions = m_model.records[1];
        // From index 0 on, the names are released too, since every plain parameter gets a new one
        // below.
        ReleaseParameters(layer, 0);
        // The name is a number pattern, not finished text. It and nameMode are set before
        // FunctionNamePrefix is handed the record.
        std::strncpy(layer.name, "%02d", kLayerNameSize);
        layer.nameMode = -1;
        WritePlainValues(layer, LayerPlainParameters());
        for (int i = 0; i < kLayerPlainCount; ++i) {
            const char* key = definitions.fixedBaseNames ? definitions.fixedBaseNames[i] : nullptr;
            // strnlen bounds the read for a key that fills its field without a terminator; a
            // missing key gives an empty name.
            layer.params[i].name = m_memory.Text(key ? std::string(key, strnlen(key, kParameterTextSize)) : "");
        }

        const std::string prefix = FunctionNamePrefix(layer, layerNumber);
        std::vector<std::string> ft;
        for (int j = 0; j < kLayerTimeFunctions; ++j)
            ft.push_back(ComposeFunctionName(prefix, layer.nameMode, String(sid::FirstLayerTimeFunction + j)));
        WriteFunctionNames(layer, ft, {ComposeFunctionName(prefix, layer.nameMode, String(sid::LayerNodeInterval))});
        WriteSinglePrecision(layer);

        ClearSetCounts(layer, definitions);
        // The old nParams was needed to release the parameters, so the new count is stored only
        // after that.
        layer.nParams = FixedCount(definitions, kLayerPlainCount);
    }

    void WriteSystem()
    {
        LAYERRECORD& system = m_model.records[0];
        ClearSetCounts(system, system);
        // Plain parameters of the system keep their names, as only their values are rewritten;
        // names beyond them are released.
        ReleaseParameters(system, kSystemPlainCount);
        WritePlainValues(system, SystemPlainParameters());
        system.nParams = kSystemPlainCount;

        const double x0 = NumberValue(system.params[sys::X0]);
        // The right edge follows from the left edge and layer 1's width: x0 = 5 and W = 100 would
        // give 105. The services receive the same two coordinates.
        SetNumberValue(system.params[sys::X1], x0 + NumberValue(m_model.records[1].params[layer::W]));
        m_model.services.coord1 = x0;
        m_model.services.coord2 = NumberValue(system.params[sys::X1]);

        const std::string layerPrefix = FunctionNamePrefix(m_model.records[1], 1);
        std::vector<std::string> ft, fx;
        for (int j = 0; j < kSystemOwnTimeFunctions; ++j)
            ft.push_back(String(sid::FirstSystemTimeFunction + j));
        // Numbering continues after the system's own functions, so j = 0 gives string 271 + 16 =
        // 287. The mode -1 matches the nameMode that WriteLayer sets.
        for (int j = 0; j < kSystemLayerTimeFunctions; ++j)
            ft.push_back(ComposeFunctionName(layerPrefix, -1,
                                             String(sid::FirstSystemTimeFunction + kSystemOwnTimeFunctions + j)));
        for (int k = 0; k < kSystemCoordinateFunctions; ++k)
            fx.push_back(String(sid::FirstSystemCoordinateFunction + k));
        WriteFunctionNames(system, ft, fx);
        WriteSinglePrecision(system);
    }

private:
    MODELRECORD& m_model;
    HostMemory m_memory;
};

} // namespace

void WriteDefaultConfiguration(MODELRECORD& model)
{
    // Comes before the writer, which loads function names from the model strings.
    EnsureModelStrings();
    HOSTSERVICES& services = model.services;
    model.nRecords = 2;
    // The time range is reset only when no times are stored; otherwise the present times stay.
    if (services.nTimes == 0) {
        services.tCurrent = 0.0;
        services.tCurrentInc = 0.0;
        services.tFinal = 10.0;
    }
    DefaultWriter writer(model);
    writer.WriteLayer(1);
    writer.WriteSystem();
}

} // namespace drift
