/*
 * Reaches a model's parameters by name or list position and converts their values from and to
 * text. The name lookups rest on AllParameters, which flattens the records into one list whose
 * entries point into the model itself, so a change made through them reaches the model.
 * SetParameter and SetChecked both end in SetValue, which alone writes to a parameter's storage.
 */
#include "tools/ModelDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "editor/ParameterBounds.h"
#include "platform/NoCase.h"
#include "platform/NumberText.h"
#include "platform/TextFormat.h"

namespace benchdriver {

bool ParseNumber(const std::string& text, double& value)
{
    // The count from parseDouble has to cover the whole text, so "12x" is refused, as are
    // infinities and NaN.
    return !text.empty() && platform::parseDouble(text, value) == text.size() && std::isfinite(value);
}

std::vector<ParameterRef> AllParameters(MODELRECORD& model)
{
    std::vector<ParameterRef> all;
    // Clamping keeps a negative or oversized count in the model from leading the loops outside the
    // fixed limits.
    for (int r = 0; r < std::clamp<int>(model.nRecords, 0, kModelRecordCount); ++r) {
        LAYERRECORD& record = model.records[r];
        // An entry's number is the list's size before it is added: with 3 parameters in record 0,
        // the first of record 1 gets 3.
        for (int i = 0; i < std::clamp<int>(record.nParams, 0, kMaxParameters); ++i)
            all.push_back({r, i, static_cast<int>(all.size()), &record.params[i]});
    }
    return all;
}

std::vector<ParameterRef> FindParameters(MODELRECORD& model, const std::string& name)
{
    std::vector<ParameterRef> found;
    for (const ParameterRef& p : AllParameters(model))
        if (p.descriptor->name && platform::EqualNoCase(p.descriptor->name, name))
            found.push_back(p);
    return found;
}

PARMDESCRIPTOR* FindParameter(MODELRECORD& model, const std::string& name)
{
    const std::vector<ParameterRef> found = FindParameters(model, name);
    return found.empty() ? nullptr : found.front().descriptor;
}

bool SetValue(PARMDESCRIPTOR& parameter, const std::string& label, const std::string& text)
{
    // The sign only marks whether the parameter is in use; its value can be set either way.
    const int type = std::abs(parameter.type);
    double number = 0.0;
    if (parameter.value && type == PARM_TEXT) {
        // Longer text is cut to leave room for the terminating zero, and the call still succeeds.
        const size_t length = std::min(text.size(), size_t(kParameterTextSize - 1));
        std::memcpy(parameter.value, text.data(), length);
        static_cast<char*>(parameter.value)[length] = '\0';
        return true;
    }
    // An int takes whole numbers of magnitude up to INT32_MAX, so 2.5 and -2147483648 are refused.
    // Counted bytes and parameters without storage end here too.
    if (!parameter.value || (type != PARM_DOUBLE && type != PARM_INT) || !ParseNumber(text, number) ||
        (type == PARM_INT && (number != std::floor(number) || std::fabs(number) > INT32_MAX))) {
        std::fprintf(stderr, "simulate: \"%s\" is no value for parameter %s\n", text.c_str(), label.c_str());
        return false;
    }
    if (type == PARM_DOUBLE)
        *static_cast<double*>(parameter.value) = number;
    else
        *static_cast<int32_t*>(parameter.value) = static_cast<int32_t>(number);
    return true;
}

bool SetChecked(const ParameterRef& target, const std::string& label, const std::string& text)
{
    const PARMDESCRIPTOR& parameter = *target.descriptor;
    const int type = std::abs(parameter.type);
    // Texts, counted bytes and parameters without storage skip the editor's check and go straight
    // to SetValue.
    if (parameter.value && (type == PARM_DOUBLE || type == PARM_INT)) {
        // The editor's field rules and bounds, with its message for a refusal.
        const std::string name =
            parameter.name && *parameter.name ? parameter.name : platform::formatText("#%d", {target.number});
        double number = 0.0;
        if (!editor::CheckTypedParameter(target.record > 0, target.index, name, text, number))
            return false;
    }
    return SetValue(*target.descriptor, label, text);
}

bool SetParameter(MODELRECORD& model, const std::string& name, const std::string& text)
{
    PARMDESCRIPTOR* parameter = FindParameter(model, name);
    if (!parameter) {
        std::fprintf(stderr, "simulate: the model has no parameter \"%s\"\n", name.c_str());
        return false;
    }
    return SetValue(*parameter, "\"" + name + "\"", text);
}

std::string TypeText(int16_t type)
{
    // Indexed by the magnitude of the type code, so the order has to follow the PARM_ codes; 0 and
    // codes above PARM_BYTES give "?".
    const char* names[] = {"?", "double", "int", "text", "bytes"};
    const int magnitude = std::abs(type);
    const std::string name = names[magnitude <= PARM_BYTES ? magnitude : 0];
    return type < 0 ? "(" + name + ")" : name;
}

std::string ValueText(const PARMDESCRIPTOR& parameter)
{
    if (!parameter.value)
        return "-";
    switch (std::abs(parameter.type)) {
    case PARM_DOUBLE: return platform::formatText("%.15g", {*static_cast<const double*>(parameter.value)});
    case PARM_INT: return platform::formatText("%d", {*static_cast<const int32_t*>(parameter.value)});
    case PARM_TEXT: return "\"" + std::string(static_cast<const char*>(parameter.value)) + "\"";
    case PARM_BYTES: {
        // The value begins with its length as a 32-bit integer; memcpy reads it whatever its
        // alignment.
        int32_t length = 0;
        std::memcpy(&length, parameter.value, sizeof length);
        return platform::formatText("<%d bytes>", {length});
    }
    default: return "-";
    }
}

int32_t LastNodeCount(const ModelHost& host)
{
    const MODELRECORD& model = host.model();
    // Without stored times last is -1 and the result 0. A record with too few counts adds nothing.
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
