/*
 * Tags each line of a Markdown source with its heading level and title, then builds a manual from
 * ranges of those lines. SplitLines does the tagging in one pass and carries the fence state from
 * line to line, so that a '#' inside a code block stays plain text. SelectSections and
 * AppendChapters both pick a range of its result, let Shifted rewrite the headings and join the
 * text with AppendPiece.
 */
#include "tools/ManualSections.h"

#include <algorithm>

namespace manual {

namespace {

struct Line {
    std::string text; // with its line end
    int level = 0;    // heading level, 0 for any other line
    std::string title;
};

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

size_t IndentOf(const std::string& text)
{
    size_t indent = 0;
    while (indent < text.size() && text[indent] == ' ')
        ++indent;
    return indent;
}

// Opens or closes a fenced code block: three or more backticks or tildes,
// indented by at most three spaces.
bool IsFence(const std::string& text, char& fenceChar)
{
    const size_t indent = IndentOf(text);
    // The size check also keeps the reads of three characters below inside the text.
    if (indent > 3 || text.size() < indent + 3)
        return false;
    const char c = text[indent];
    if ((c != '`' && c != '~') || text[indent + 1] != c || text[indent + 2] != c)
        return false;
    if (fenceChar != 0 && c != fenceChar)
        return false; // a fence of the other kind inside the block
    // The caller keeps fenceChar between lines: 0 outside a block, else the character that opened
    // it, so "~~~" does not end a block opened with backticks.
    fenceChar = fenceChar == 0 ? c : 0;
    return true;
}

void ReadHeading(Line& line)
{
    std::string text = line.text;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    const size_t indent = IndentOf(text);
    if (indent > 3)
        return;
    size_t hashes = 0;
    while (indent + hashes < text.size() && text[indent + hashes] == '#')
        ++hashes;
    const size_t after = indent + hashes;
    // One to six '#' need a blank or the end of the line after them: "#tag" stays plain text.
    if (hashes == 0 || hashes > 6 || (after < text.size() && text[after] != ' ' && text[after] != '\t'))
        return;
    std::string title = Trimmed(text.substr(after));
    // A closing run of '#' is markup when a space stands before it or it is all there is.
    const size_t kept = title.find_last_not_of('#');
    // "Title ##" leaves kept on the blank and gives "Title"; "C#" leaves it on the C and keeps its
    // '#'.
    if (kept == std::string::npos)
        title.clear();
    else if (kept + 1 < title.size() && (title[kept] == ' ' || title[kept] == '\t'))
        title = Trimmed(title.substr(0, kept));
    line.level = int(hashes);
    line.title = std::move(title);
}

std::vector<Line> SplitLines(const std::string& source)
{
    std::vector<Line> lines;
    char fenceChar = 0;
    for (size_t start = 0; start < source.size();) {
        const size_t end = source.find('\n', start);
        const size_t next = end == std::string::npos ? source.size() : end + 1;
        Line line;
        line.text = source.substr(start, next - start);
        // IsFence has to run first and on every line because it updates fenceChar. A closing fence
        // has already set it back to 0, but the true result still keeps that line from being read
        // as a heading.
        if (!IsFence(line.text, fenceChar) && fenceChar == 0)
            ReadHeading(line);
        lines.push_back(std::move(line));
        start = next;
    }
    return lines;
}

// Pieces stand apart by a blank line.
void AppendPiece(std::string& markdown, const std::string& piece)
{
    while (!markdown.empty() && !markdown.ends_with("\n\n"))
        markdown += '\n';
    markdown += piece;
}

// The lines with their headings `shift` levels higher.
std::string Shifted(std::vector<Line>::const_iterator begin, std::vector<Line>::const_iterator end, int shift)
{
    // Headings are rebuilt from level and title, which drops a closing run of '#'; a negative
    // shift moves them down.
    std::string piece;
    for (auto line = begin; line != end; ++line)
        piece +=
            line->level > 0 ? std::string(size_t(line->level - shift), '#') + " " + line->title + "\n" : line->text;
    return piece;
}

} // namespace

ManualText SelectSections(const std::string& source, const std::vector<std::string>& sections)
{
    if (sections.empty())
        return {source, {}};
    const std::vector<Line> lines = SplitLines(source);
    ManualText manual;
    std::string introduction;
    for (const Line& line : lines) {
        if (line.level >= 2)
            break;
        introduction += line.text;
    }
    manual.markdown = introduction;
    for (const std::string& name : sections) {
        const auto heading = std::find_if(lines.begin(), lines.end(),
                                          [&](const Line& line) { return line.level > 0 && line.title == name; });
        if (heading == lines.end()) {
            // The sections before the missing one are already in the markdown; the names after it
            // are not looked up.
            manual.missingSection = name;
            return manual;
        }
        // A level 3 section ends at the next heading of level 1 to 3, and its shift of 1 turns
        // "###" into "##" and "####" into "###".
        const auto end = std::find_if(heading + 1, lines.end(),
                                      [&](const Line& line) { return line.level > 0 && line.level <= heading->level; });
        AppendPiece(manual.markdown, Shifted(heading, end, std::max(heading->level - 2, 0)));
    }
    return manual;
}

void AppendChapters(ManualText& manual, const std::string& source)
{
    const std::vector<Line> lines = SplitLines(source);
    int highest = 0;
    for (const Line& line : lines)
        if (line.level > 0 && (highest == 0 || line.level < highest))
            highest = line.level;
    // Without a heading the shift comes to 0. With a highest level of 1 it is -1, so "#" becomes
    // "##".
    if (highest == 0)
        highest = 2;
    AppendPiece(manual.markdown, Shifted(lines.begin(), lines.end(), highest - 2));
}

} // namespace manual
