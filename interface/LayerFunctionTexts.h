#pragma once
// The names of the model functions that the model and its parameter editor
// both name: a layer's node interval (its first f(x,t) function), the fixed
// f(t) functions of a layer and two of the system's f(t) functions. The
// editor composes the function lists the model will publish from them, so
// both take them from here; the identifiers are those of both string tables.
#include "platform/StringTable.h"

namespace drift {

inline constexpr platform::StringEntry kLayerFunctionTexts[] = {
    {240, "Interval between nodes (um)"},
    {241, "Number of nodes in the layer"},
    {242, "Right edge surface charge density (e/cm^2)"},
    {243, "Right edge free surface charge density (e/cm^2)"},
    {244, "Average space charge density (e/cm^3)"},
    {245, "Average electric field (V/cm)"},
    {246, "Right edge potential (V)"},
    {247, "Right- and left-edge potential difference (V)"},
    {248, "Average conduction current density (A/cm^2)"},
    {287, "Left edge surface charge density (e/cm^2)"},
    {288, "Left edge free surface charge density (e/cm^2)"},
};

} // namespace drift
