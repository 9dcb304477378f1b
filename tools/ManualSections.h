#pragma once
// The part of a Markdown text that a manual is made of: the text before its
// first section (the title and the introduction), then the sections named,
// in the order named. A section runs from its heading to the next heading of
// the same or a higher level; its headings move up so that each section
// starts at level 2, as the manual's chapters. Headings are the "#" kind;
// lines inside fenced code blocks are never headings.
#include <string>
#include <vector>

namespace manual {

struct ManualText {
    std::string markdown;       // the text to render
    std::string missingSection; // the first section named that the source lacks; empty when all were found
};

// The whole source when no section is named.
ManualText SelectSections(const std::string& source, const std::vector<std::string>& sections);

// Appends the whole of `source` as chapters of the manual: its headings move
// so that the highest of them stands at level 2.
void AppendChapters(ManualText& manual, const std::string& source);

} // namespace manual
