/*
 * Builds the one-line progress text of a run in the run's own fixed buffer and hands it to the
 * host services. The first text of a pass is put together as a string and then copied. The later
 * ones are printed straight into the buffer with formats that were loaded and checked when the
 * status object was made. That check matters because those formats come from language texts and go
 * to the C formatter with fixed argument types. Both paths start with the computing time and cut
 * text that is too long.
 */
#include "model/StatusText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "model/ModelStrings.h"
#include "platform/TextFormat.h"

namespace drift {

namespace {

constexpr uint32_t kIterationText = 317;
constexpr uint32_t kPointText = 318;
constexpr uint32_t kPointAlphaText = 319;

long long WholeSeconds(double seconds)
{
    // Converting a NaN or a value out of range to an integer is undefined, so non-finite times
    // become 0 and the rest is clamped first.
    return std::isfinite(seconds) ? static_cast<long long>(std::clamp(seconds, 0.0, 1e15)) : 0;
}

std::string Checked(const HOSTSERVICES& services, uint32_t id, const char* kinds)
{
    std::string text = LoadModelString(&services, id);
    return HasConversions(text, kinds) ? text : LoadModelString(nullptr, id);
}

// Appends to a fixed buffer, cutting at its end.
class StatusBuffer {
public:
    // Taking the array by reference keeps its size in the type, so sizeof gives 2000 and not the
    // size of a pointer.
    explicit StatusBuffer(char (&text)[2000])
        : m_text(text)
    {
        m_text[0] = '\0';
    }

    template <typename... Args> void Append(const char* format, Args... args)
    {
        if (m_used >= sizeof m_text - 1)
            return;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
        const int n = std::snprintf(m_text + m_used, sizeof m_text - m_used, format, args...);
#pragma GCC diagnostic pop
        // snprintf returns the length the whole text would have had, so the sum is capped: 1990
        // used plus 50 wanted gives 1999, the place of the terminator. A negative result leaves
        // the position as it was.
        if (n > 0)
            m_used = std::min(sizeof m_text - 1, m_used + static_cast<size_t>(n));
    }

private:
    char (&m_text)[2000];
    size_t m_used = 0;
};

} // namespace

bool HasConversions(const std::string& format, const char* kinds)
{
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        // A doubled percent sign prints one character and takes no argument. A single one at the
        // very end falls through to the length test below and fails.
        if (++i < format.size() && format[i] == '%')
            continue;
        while (i < format.size() && std::strchr("-+ #0", format[i]))
            ++i;
        while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])))
            ++i;
        if (i < format.size() && format[i] == '.')
            for (++i; i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]));)
                ++i;
        // Length modifiers, a star for the width and surplus conversions all end here: "%ld" fails
        // for kind d because l is found where d is expected. Testing for the end of the kinds
        // first keeps the index inside them.
        if (i >= format.size() || kinds[next] == '\0' || format[i] != kinds[next])
            return false;
        ++next;
    }
    // Kinds left over mean that the text has too few conversions.
    return kinds[next] == '\0';
}

// The kinds must match the arguments in Publish in order and type: d takes an int, e and f take a
// double.
StepStatus::StepStatus(const HOSTSERVICES& services)
    : m_iteration(Checked(services, kIterationText, "d"))
    , m_point(Checked(services, kPointText, "de"))
    , m_alpha(Checked(services, kPointAlphaText, "dfe"))
{
}

void StepStatus::Publish(SimulatorState& state, bool stationarityOn, bool recompute) const
{
    HOSTSERVICES& services = state.model->services;
    const long long total = WholeSeconds(services.computeTime);
    StatusBuffer out(state.statusText);
    // 3725 seconds give "[1 : 02 : 05] ".
    out.Append("[%lld : %02lld : %02lld] ", total / 3600, (total / 60) % 60, total % 60);
    if (services.fitIteration >= 0) {
        out.Append(m_iteration.c_str(), static_cast<int>(services.fitIteration));
        if (services.fitRunCount < 2)
            out.Append("(%d). ", static_cast<int>(services.fitRunIndex));
        else
            out.Append("(%d/%d). ", static_cast<int>(services.fitRunIndex), static_cast<int>(services.fitRunCount));
    }
    // The point being computed is one past the stored ones, unless it replaces the last: with 7
    // stored it is 8, or 7 when recomputing.
    const int point = services.nTimes + (recompute ? 0 : 1);
    if (stationarityOn)
        out.Append(m_alpha.c_str(), point, std::abs(state.timing.alpha), state.processTime.sum);
    else
        out.Append(m_point.c_str(), point, state.processTime.sum);
    services.statusText = state.statusText;
}

void PublishInitialStatus(SimulatorState& state)
{
    HOSTSERVICES& services = state.model->services;
    const long long total = WholeSeconds(services.computeTime);
    std::string text = platform::formatText("[%d : %02d : %02d] ", {total / 3600, (total / 60) % 60, total % 60});
    if (services.fitIteration < 0) {
        text += LoadModelString(&services, 316);
    } else {
        text += platform::formatText(LoadModelString(&services, 315), {services.fitIteration});
        if (services.fitRunCount < 2)
            text += platform::formatText(" (%d)", {services.fitRunIndex});
        else
            text += platform::formatText(" (%d/%d)", {services.fitRunIndex, services.fitRunCount});
    }
    // One byte is kept for the terminator, so at most 1999 characters are copied.
    const size_t length = std::min(text.size(), sizeof state.statusText - 1);
    std::memcpy(state.statusText, text.data(), length);
    state.statusText[length] = '\0';
    services.statusText = state.statusText;
}

} // namespace drift
