/*
 * Builds the text lines of the component dialogs and takes in an edited yield. Column alignment
 * and shortening count UTF-8 characters instead of bytes, through the local helpers.
 * MakeYieldLines first finds the longest name and then has YieldLine pad each name to it. It does
 * not shorten names itself, so long ones widen the column unless the caller has passed them
 * through ShortenComponentName.
 */
#include "editor/SpectralComponents.h"

#include <algorithm>

#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace editor {

void RegisterSpectralStrings()
{
    // Added again on every call, as the other page texts.
    static const platform::StringEntry english[] = {
        {ids::QuantumYield, "Quantum yield"},
        {ids::ChangeQuantumYield, "Change quantum yield..."},
    };
    platform::addBuiltInStrings(english);
}

namespace {

bool StartsCharacter(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// Names are UTF-8; the list aligns characters, not bytes.
size_t Characters(const std::string& text)
{
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), StartsCharacter));
}

// The bytes of the first `count` characters.
size_t BytesOfCharacters(const std::string& text, size_t count)
{
    size_t characters = 0;
    // The start of character number `count`, counted from 0, is where the first `count` characters
    // end. In a text with characters of 1, 2 and 1 bytes, count 2 returns 3; a text with no more
    // than `count` characters returns its full size.
    for (size_t i = 0; i < text.size(); ++i)
        if (StartsCharacter(text[i]) && characters++ == count)
            return i;
    return text.size();
}

} // namespace

std::string ActiveComponentLine(int index, const std::string& name)
{
    return platform::formatText("%2d: %s", {index + 1, name});
}

std::string ShortenComponentName(const std::string& name)
{
    if (Characters(name) <= kLongestYieldName)
        return name;
    return name.substr(0, BytesOfCharacters(name, kLongestYieldName - 3)) + "...";
}

std::string YieldLine(int index, const std::string& name, int blanks, double yield)
{
    // A negative count would turn into a huge length in the string constructor, hence the lower
    // limit of 0.
    return platform::formatText("%3d: %s:  ", {index + 1, name}) + std::string(std::max(blanks, 0), ' ') +
        platform::formatText("%-22.15g", {yield});
}

YieldLines MakeYieldLines(const std::vector<std::string>& names, const std::vector<double>& yields)
{
    YieldLines list;
    size_t longest = 0;
    for (const std::string& name : names)
        longest = std::max(longest, Characters(name));
    // The shorter of the two lists ends the loop. Names of 2 and 5 characters get 3 and 0 blanks.
    for (size_t i = 0; i < names.size() && i < yields.size(); ++i) {
        const int blanks = static_cast<int>(longest - Characters(names[i]));
        list.blanks.push_back(blanks);
        list.lines.push_back(YieldLine(static_cast<int>(i), names[i], blanks, yields[i]));
    }
    return list;
}

std::string YieldValueText(double yield)
{
    const std::string text = platform::formatText("%22.15g", {yield});
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

int ReadNewYield(void* owner, ParameterField& edit, double& yield)
{
    if (!edit.IsModified())
        return yieldentry::Unchanged;
    RegisterSpectralStrings();
    // Validation works on a copy, so a refused entry leaves `yield` as it was.
    double value = yield;
    const NumberBounds bounds{false, 0.0, "0", false, 1e150, "1e150"};
    if (ValidateNumberField(owner, edit, value, platform::loadString(ids::QuantumYield), bounds) != validation::Ok)
        return yieldentry::Refused;
    if (value == yield)
        return yieldentry::Unchanged;
    yield = value;
    return yieldentry::Stored;
}

} // namespace editor
