/*
 * Carries local parameter values from a program's record into a new shared array and back, with
 * counts clamped in both directions.
 */
#include "formula/LocalValues.h"

#include "formula/EqData.h"

#include <algorithm>

namespace formula {

LocalValues LocalValues::Zeros(int count)
{
    LocalValues made;
    // A zero or negative count gives the empty handle, whose data() is null.
    if (count <= 0)
        return made;
    made.m_values = std::make_shared<double[]>(static_cast<size_t>(count), 0.0);
    made.m_count = count;
    return made;
}

LocalValues LocalValues::Of(const EQDATA& record)
{
    LocalValues made = Zeros(std::clamp(record.localCount, 0, kMaxLocalParameters));
    for (int i = 0; i < made.m_count; ++i)
        made.m_values[i] = record.locals[static_cast<size_t>(i)].value;
    return made;
}

LocalValues LocalValues::Copy() const
{
    LocalValues made = Zeros(m_count);
    // An empty source copies zero elements, so neither null pointer is read.
    std::copy_n(m_values.get(), m_count, made.m_values.get());
    return made;
}

void TakeLiveValues(EQDATA& record, const LocalValues& values)
{
    // With three parameters in the record and two live values, the third keeps its stored value.
    const int count = std::min(std::clamp(record.localCount, 0, kMaxLocalParameters), values.count());
    for (int i = 0; i < count; ++i)
        record.locals[static_cast<size_t>(i)].value = values[i];
}

} // namespace formula
