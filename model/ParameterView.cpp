/*
 * Reads descriptors through one bounds check, At, whose null result each reader turns into a zero
 * or empty value.
 */
#include "model/ParameterView.h"

#include <cstdlib>
#include <cstring>

#include "interface/ParameterAccess.h"

namespace drift {

int32_t ToInt32(double value)
{
    // Casting an unrepresentable double is undefined. The negated test also catches NaN, while
    // 2147483647.9 passes and truncates to 2147483647.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return 0;
    return static_cast<int32_t>(value);
}

const PARMDESCRIPTOR* ParameterView::At(int slot) const
{
    if (slot < 0 || slot >= m_count)
        return nullptr;
    return m_first + slot;
}

int16_t ParameterView::Type(int slot) const
{
    const PARMDESCRIPTOR* d = At(slot);
    return d ? d->type : 0;
}

double ParameterView::Number(int slot) const
{
    const PARMDESCRIPTOR* d = At(slot);
    return d ? NumberValue(*d) : 0.0;
}

int32_t ParameterView::Integer(int slot) const
{
    return ToInt32(Number(slot));
}

std::span<const uint8_t> ParameterView::Bytes(int slot) const
{
    const PARMDESCRIPTOR* d = At(slot);
    if (!d || !d->value || std::abs(d->type) != PARM_BYTES)
        return {};
    int32_t length = 0;
    std::memcpy(&length, d->value, sizeof length);
    // The stored length counts its own 4 bytes: 10 means 6 payload bytes. Smaller lengths would
    // wrap in the unsigned subtraction.
    if (length <= static_cast<int32_t>(sizeof length))
        return {};
    return {static_cast<const uint8_t*>(d->value) + sizeof length, size_t(length) - sizeof length};
}

} // namespace drift
