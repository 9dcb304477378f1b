/*
 * Turns the message texts of the formula compiler and of the run time into regular expressions and
 * finds which of them a shown message fits. BuildForms makes one form per message or per pair of
 * head and detail, using Pattern to turn placeholders into wildcards. ProgramMessages builds that
 * list once, and FindMessages compiles it once in the same order, so a position in one is a
 * position in the other.
 */
#include "tools/ReferenceMessages.h"

#include "formula/CompilerMessages.h"
#include "formula/Opcodes.h"
#include "formula/RuntimeErrors.h"

#include <algorithm>
#include <map>
#include <regex>

namespace reference {

std::string MessageText(std::uint32_t id)
{
    for (const auto& list : {formula::compilerMessageTexts(), formula::runtimeMessageTexts()})
        for (const platform::StringEntry& entry : list)
            if (entry.id == id)
                return entry.text;
    return {};
}

namespace {

// Puts a backslash before each character with a meaning in a regular expression, so that the text
// matches only itself: "f(x)" becomes "f\(x\)".
std::string Escaped(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos)
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// The pattern of a message text: its placeholders stand for any name, any
// whole number or any character, except those given in `literal` (by their
// place among the placeholders, from 0), which stand for themselves.
std::string Pattern(const std::string& format, const std::map<int, std::string>& literal = {})
{
    std::string pattern;
    std::string plain;
    int placeholder = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        // A '%' at the very end has no kind character after it and counts as plain text.
        if (format[i] != '%' || i + 1 >= format.size()) {
            plain += format[i];
            continue;
        }
        // The plain text gathered so far has to go out before the placeholder's pattern, or the
        // parts would change order.
        pattern += Escaped(plain);
        plain.clear();
        const char kind = format[++i];
        // A given literal wins over the kind. Without one, "Line %d: %s" becomes "Line -?[0-9]+:
        // .+", and with {1, "Sum"} it becomes "Line -?[0-9]+: Sum".
        if (const auto given = literal.find(placeholder); given != literal.end())
            pattern += Escaped(given->second);
        else if (kind == 'd')
            pattern += "-?[0-9]+";
        else if (kind == 'c')
            pattern += ".";
        else
            pattern += ".+";
        ++placeholder;
    }
    return pattern + Escaped(plain);
}

std::vector<MessageForm> BuildForms()
{
    using namespace formula;
    std::vector<MessageForm> forms;
    for (const platform::StringEntry& entry : compilerMessageTexts())
        forms.push_back({Pattern(entry.text), {entry.id}});

    // The details that complete a head, and the heads they complete.
    std::vector<std::uint32_t> details;
    // The first id of 0 ends the list, so the array details have to be numbered from 1 without a
    // gap.
    for (int detail = 1; std::uint32_t id = ArrayErrorDetailText(detail); ++detail)
        details.push_back(id);
    // The array details fill the front of the list. Their count is taken before the built-ins'
    // details join them, as the array heads below combine with this front part only.
    const size_t arrayDetails = details.size();
    std::vector<std::pair<int, std::uint32_t>> builtInDetails; // the built-in, the text
    for (int opcode = 0; opcode < kBuiltInCount; ++opcode)
        for (int detail = 1; detail <= 32; ++detail)
            if (std::uint32_t id = BuiltInErrorDetailText(opcode, detail)) {
                // Each pair of built-in and text is kept, even when several built-ins share a
                // text, because the built-in's name becomes part of the form. The list of details
                // takes each id just once. Unlike the array loop, this one passes over gaps in the
                // numbering.
                builtInDetails.emplace_back(opcode, id);
                if (std::find(details.begin(), details.end(), id) == details.end())
                    details.push_back(id);
            }
    // Sorting by text and then by built-in puts equal pairs side by side, which std::unique needs
    // in order to drop them, and fixes the order of the forms made from them.
    std::sort(builtInDetails.begin(), builtInDetails.end(), [](const auto& a, const auto& b) {
        return a.second < b.second || (a.second == b.second && a.first < b.first);
    });
    builtInDetails.erase(std::unique(builtInDetails.begin(), builtInDetails.end()), builtInDetails.end());

    for (const platform::StringEntry& entry : runtimeMessageTexts()) {
        const std::uint32_t head = entry.id;
        // A text that serves as a detail gets no form of its own; it appears only behind a head.
        if (std::find(details.begin(), details.end(), head) != details.end())
            continue;
        if (head == MsgRuntimeArrayHead || head == MsgRuntimeArrayHeadInSubroutine) {
            for (size_t d = 0; d < arrayDetails; ++d)
                forms.push_back({Pattern(entry.text) + Escaped(MessageText(details[d])), {head, details[d]}});
        } else if (head == MsgRuntimeBuiltInHead || head == MsgRuntimeBuiltInHeadInSubroutine) {
            // The head names the built-in that gives the detail.
            const int nameAt = head == MsgRuntimeBuiltInHead ? 0 : 1;
            // The literal name applies to the head alone. The detail goes through a separate
            // Pattern call, which counts its placeholders from 0 again and leaves them as
            // wildcards.
            for (const auto& [opcode, detail] : builtInDetails)
                forms.push_back(
                    {Pattern(entry.text, {{nameAt, std::string(opcodeName(opcode))}}) + Pattern(MessageText(detail)),
                     {head, detail}});
        } else {
            forms.push_back({Pattern(entry.text), {head}});
        }
    }
    return forms;
}

} // namespace

const std::vector<MessageForm>& ProgramMessages()
{
    static const std::vector<MessageForm> forms = BuildForms();
    return forms;
}

std::vector<std::uint32_t> ProgramMessageTexts()
{
    std::vector<std::uint32_t> ids;
    for (const auto& list : {formula::compilerMessageTexts(), formula::runtimeMessageTexts()})
        for (const platform::StringEntry& entry : list)
            ids.push_back(entry.id);
    return ids;
}

// The whole of the shown text has to match, not just a part of it. The expressions are compiled on
// the first call and kept, so later calls pay only for the matching.
std::vector<int> FindMessages(const std::string& shown)
{
    static const std::vector<std::regex> patterns = [] {
        std::vector<std::regex> compiled;
        for (const MessageForm& form : ProgramMessages())
            compiled.emplace_back(form.pattern);
        return compiled;
    }();
    std::vector<int> found;
    for (size_t i = 0; i < patterns.size(); ++i)
        if (std::regex_match(shown, patterns[i]))
            found.push_back(static_cast<int>(i));
    return found;
}

} // namespace reference
