#include "editor/ParameterBounds.h"

#include <limits>

#include "editor/AlgorithmSettings.h"
#include "editor/ExternalParameters.h"

namespace editor {

namespace {

const NumberBounds kFromZero{false, 0.0, "0", false, 1e150, "1e150"};
// A parameter no page bounds: any number the fields read.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
const NumberBounds kUnbounded{false, -kInfinity, "", false, kInfinity, ""};

// A layer's thickness and high-frequency permittivity (layer page).
constexpr int kThickness = 8, kPermittivity = 9;

// A typed text as a field of the sheet holds it.
class TextField : public ParameterField {
public:
    explicit TextField(std::string text)
        : m_text(std::move(text))
    {
    }
    std::string Text() const override { return m_text; }
    void SetText(const std::string& text) override { m_text = text; }
    bool IsModified() const override { return true; }
    void SetModified(bool) override { }
    void SelectAllAndFocus() override { }

private:
    std::string m_text;
};

const NumberBounds* TimeDependenceBounds(int parm)
{
    for (int type = 0; type < kVoltageTypes; ++type)
        for (const VoltageParameter& parameter : VoltageParameters(type))
            if (parameter.parm == parm)
                return &parameter.bounds;
    for (int type = 0; type < kFluxTypes; ++type)
        for (const VoltageParameter& parameter : FluxParameters(type))
            if (parameter.parm == parm)
                return &parameter.bounds;
    return nullptr;
}

} // namespace

const NumberBounds* ParameterBoundsOf(bool layer, int parm)
{
    for (const AlgorithmField& field : AlgorithmFields())
        if (field.layer == layer && field.parm == parm)
            return &field.bounds;
    if (layer)
        return parm == kThickness || parm == kPermittivity ? &kFromZero : nullptr;
    if (const ExternalField* field = ExternalFieldOfParameter(parm))
        return &field->bounds;
    if (parm == illumination::Flux)
        return &kFromZero;
    if (const NumberBounds* bounds = TimeDependenceBounds(parm))
        return bounds;
    return nullptr;
}

namespace {

// The page shows a thread count's magnitude; its sign is the page's
// "optimise" box (negative: optimised), so a stored -4 is a valid count.
std::string ShownText(bool layer, int parm, const std::string& text)
{
    const size_t sign = text.find_first_not_of(" \t");
    if (layer || parm != algorithm::Threads || sign == std::string::npos || text[sign] != '-')
        return text;
    return text.substr(0, sign) + text.substr(sign + 1);
}

} // namespace

bool CheckTypedParameter(bool layer, int parm, const std::string& name, const std::string& text, double& value)
{
    const NumberBounds* bounds = ParameterBoundsOf(layer, parm);
    const std::string shown = ShownText(layer, parm, text);
    TextField field(shown);
    if (ValidateNumberField(nullptr, field, value, name, bounds ? *bounds : kUnbounded) != validation::Ok)
        return false;
    if (shown != text)
        value = -value;
    return true;
}

} // namespace editor
