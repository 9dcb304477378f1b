/*
 * Finds parameters by name across the model's records and writes values through the pointer each
 * descriptor holds. SetParameter gets the descriptor from FindParameter and number text through
 * ParseNumber, and stores nothing unless both succeed. LastNodeCount only reads the host's model
 * and store.
 */
#include "bench/ModelDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/NoCase.h"
#include "platform/NumberText.h"

namespace benchdriver {

bool ParseNumber(const std::string& text, double& value)
{
    // The parse must use up the whole text, so "1.5x" fails. The finite test comes last because it
    // needs the parsed value.
    return !text.empty() && platform::parseDouble(text, value) == text.size() && std::isfinite(value);
}

PARMDESCRIPTOR* FindParameter(MODELRECORD& model, const std::string& name)
{
    for (int r = 0; r < std::min<int>(model.nRecords, kModelRecordCount); ++r) {
        LAYERRECORD& record = model.records[r];
        // Both counts are limited to the array sizes, so a count out of range cannot index past
        // the records or parameters.
        for (int i = 0; i < std::clamp<int>(record.nParams, 0, kMaxParameters); ++i)
            if (record.params[i].name && EqualNoCase(record.params[i].name, name))
                return &record.params[i];
    }
    return nullptr;
}

bool SetParameter(MODELRECORD& model, const std::string& name, const std::string& text)
{
    PARMDESCRIPTOR* parameter = FindParameter(model, name);
    if (!parameter || !parameter->value) {
        std::fprintf(stderr, "simulate: the model has no parameter \"%s\"\n", name.c_str());
        return false;
    }
    // The sign of the type is dropped: a negative type is handled like its positive counterpart.
    const int type = std::abs(parameter->type);
    double number = 0.0;
    if (type == PARM_TEXT) {
        // Longer text is cut, not refused, leaving one byte for the terminator.
        const size_t length = std::min(text.size(), size_t(kParameterTextSize - 1));
        std::memcpy(parameter->value, text.data(), length);
        static_cast<char*>(parameter->value)[length] = '\0';
        return true;
    }
    // An integer parameter takes "1e3" as 1000 but refuses "2.5". The range test keeps the later
    // cast defined; being symmetric, it also refuses -2147483648.
    if ((type != PARM_DOUBLE && type != PARM_INT) || !ParseNumber(text, number) ||
        (type == PARM_INT && (number != std::floor(number) || std::fabs(number) > INT32_MAX))) {
        std::fprintf(stderr, "simulate: \"%s\" is no value for parameter \"%s\"\n", text.c_str(), name.c_str());
        return false;
    }
    if (type == PARM_DOUBLE)
        *static_cast<double*>(parameter->value) = number;
    else
        *static_cast<int32_t*>(parameter->value) = static_cast<int32_t>(number);
    return true;
}

int32_t LastNodeCount(const ModelHost& host)
{
    const MODELRECORD& model = host.model();
    // With no stored times this is -1, and the loop below never runs.
    const int32_t last = model.services.nTimes - 1;
    int32_t nodes = 0;
    for (int r = 0; r < std::min<int>(model.nRecords, kModelRecordCount) && last >= 0; ++r) {
        const DynArray<int32_t>& counts = model.records[r].nodeCounts;
        if (last < counts.count && !(r == 0 && host.store().gridSharing()))
            nodes += counts.data[last];
    }
    return nodes;
}

} // namespace benchdriver
