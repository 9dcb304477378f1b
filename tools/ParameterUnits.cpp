/*
 * Finds the unit of a parameter by a linear search of one of two constant tables, chosen by the
 * record kind. The tables view string literals, so a returned unit stays valid for the whole run.
 */
#include "tools/ParameterUnits.h"

#include <utility>

namespace benchdriver {

namespace {

using Unit = std::pair<std::string_view, std::string_view>;

// Record 0: step control, temperature, geometry, circuit and the time
// dependences of the source potential and of the photon flux.
constexpr Unit kSystemUnits[] = {
    {"dtMax", "s"},   {"dtMax_graph", "s"}, {"interval", "s"},
    {"maxTime", "s"}, {"T", "K"},           {"x0", "um"},
    {"x1", "um"},     {"U0", "V"},          {"U1", "V"},
    {"U2", "V"},      {"S", "cm^2"},        {"R", "Om"},
    {"C", "F"},       {"tU1", "s"},         {"Umax", "V"},
    {"dtU", "s"},     {"TU", "s"},          {"dU/dt", "V/s"},
    {"tU2", "s"},     {"freq", "Hz"},       {"I0", "1/s/cm^2"},
    {"tI1", "s"},     {"Imax", "1/s/cm^2"}, {"dtI", "s"},
    {"TI", "s"},      {"Fmax", "1/cm^2"},   {"dI/dt", "1/s^2/cm^2"},
    {"tI2", "s"},
};

constexpr Unit kLayerUnits[] = {
    {"w", "um"},
};

// The match is exact, case included: in the system table "T" gives "K", while "t" runs through to
// the empty view.
template <size_t N> std::string_view Find(const Unit (&table)[N], std::string_view name)
{
    for (const Unit& unit : table)
        if (unit.first == name)
            return unit.second;
    return {};
}

} // namespace

std::string_view ParameterUnit(bool layerRecord, std::string_view name)
{
    // The same name can answer differently by record kind: "w" gives "um" for a layer record and
    // an empty view for record 0.
    return layerRecord ? Find(kLayerUnits, name) : Find(kSystemUnits, name);
}

} // namespace benchdriver
