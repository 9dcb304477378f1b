#include "NumberText.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace platform {

namespace {

locale_t classicLocale()
{
    static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

} // namespace

size_t parseDouble(std::string_view text, double& value)
{
    std::string copy(text); // strtod needs a terminated text
    char* end = nullptr;
    value = strtod_l(copy.c_str(), &end, classicLocale());
    size_t used = static_cast<size_t>(end - copy.c_str());
    if (used == 0)
        value = 0;
    return used;
}

} // namespace platform
