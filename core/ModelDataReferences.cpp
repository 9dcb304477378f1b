/*
 * Scans program text for tokens that name the model arrays. The text is split into lines, the
 * lines into tokens, and the start of a token is tested; the first match ends the scan.
 */
#include "core/ModelDataReferences.h"

#include <cctype>

#include "formula/IdentifierCodes.h"

namespace {

// The characters that end a token; "[" is not among them, so an index
// stays with its array name.
constexpr std::string_view kTokenEnds = "+-/*^=,()\t.!?<>;:]{}|\\'%";

std::string_view SkipBlanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return text;
}

// `prefix` must be given in upper case, since only the characters of `text` are converted.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

bool TokenReferencesModelData(std::string_view token)
{
    token = SkipBlanks(token);
    if (token.size() < 2)
        return false;
    // Blanks may stand between name and index: "TA [1]" leaves "[1]" here and counts as indexed.
    const std::string_view rest = SkipBlanks(token.substr(2));
    const bool indexed = !rest.empty() && rest.front() == '[';
    if (StartsWithNoCase(token, "FT") || StartsWithNoCase(token, "FX")) {
        double number = 0.0;
        return indexed || formula::ParseNumberBeforeSeparator(token.substr(2), number).has_value();
    }
    // Unlike FT and FX, these two need the bracket; a number after the name is not enough.
    return (StartsWithNoCase(token, "TA") || StartsWithNoCase(token, "XL")) && indexed;
}

bool LineReferencesModelData(std::string_view line)
{
    while (!line.empty()) {
        const size_t end = line.find_first_of(kTokenEnds);
        if (TokenReferencesModelData(line.substr(0, end)))
            return true;
        if (end == std::string_view::npos)
            break;
        line.remove_prefix(end + 1);
    }
    return false;
}

} // namespace

bool ProgramTextReferencesModelData(std::string_view text)
{
    while (!text.empty()) {
        const size_t end = text.find('\r');
        if (LineReferencesModelData(text.substr(0, end)))
            return true;
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
        // CR LF counts as one line end. A line feed without a carriage return before it does not
        // end a line.
        if (!text.empty() && text.front() == '\n')
            text.remove_prefix(1);
    }
    return false;
}
