// The part of a Markdown text that a manual is made of.
#include "tools/ManualSections.h"

#include <gtest/gtest.h>

namespace {

// Checks how chapters are picked out of a Markdown text and how whole texts are appended to them.
// The tests share this one sample, which holds the awkward cases: heading-like lines inside a code
// fence, a section with subsections, a heading closed with hashes, and sections without text.
const char* const kReadme = "# Program\n"
                            "\n"
                            "What it is.\n"
                            "\n"
                            "## Building\n"
                            "\n"
                            "```sh\n"
                            "# not a heading\n"
                            "## nor this\n"
                            "```\n"
                            "\n"
                            "### First steps\n"
                            "\n"
                            "Open a file.\n"
                            "\n"
                            "### Installing\n"
                            "\n"
                            "## Using it ##\n"
                            "\n"
                            "### Settings\n"
                            "\n"
                            "Kept beside it.\n"
                            "\n"
                            "## Layout\n";

TEST(ManualSections, TakeTheIntroductionAndTheNamedSectionsAsChapters)
{
    // Chapters come in the order of the names, not of the text, so "Using it" precedes "First
    // steps". The latter rises from level 3 to 2 and ends at "### Installing", the next heading of
    // its own level.
    const manual::ManualText text = manual::SelectSections(kReadme, {"Using it", "First steps"});
    EXPECT_TRUE(text.missingSection.empty());
    EXPECT_EQ(text.markdown,
              "# Program\n"
              "\n"
              "What it is.\n"
              "\n"
              "## Using it\n"
              "\n"
              "### Settings\n"
              "\n"
              "Kept beside it.\n"
              "\n"
              "## First steps\n"
              "\n"
              "Open a file.\n"
              "\n");
}

TEST(ManualSections, HeadingsInCodeBlocksAreText)
{
    // "## nor this" inside the fence neither ends "Building" nor is found.
    const manual::ManualText building = manual::SelectSections(kReadme, {"Building"});
    // The string runs across the closing fence into the next heading, which shows that the section
    // goes on past the block and keeps its subsections.
    EXPECT_NE(building.markdown.find("## nor this\n```\n\n### First steps"), std::string::npos);
    EXPECT_EQ(building.markdown.find("## Using it"), std::string::npos);
    EXPECT_EQ(manual::SelectSections(kReadme, {"nor this"}).missingSection, "nor this");
}

TEST(ManualSections, NameTheFirstSectionMissingOrTakeTheWholeText)
{
    EXPECT_EQ(manual::SelectSections(kReadme, {"Layout", "Usage", "Gone"}).missingSection, "Usage");
    const manual::ManualText whole = manual::SelectSections(kReadme, {});
    // With no names the text comes back unchanged, even the closing hashes of "## Using it ##".
    EXPECT_EQ(whole.markdown, kReadme);
    EXPECT_TRUE(whole.missingSection.empty());
}

// A text appended whole becomes chapters of the manual: its highest headings
// stand at level 2, the others below them, and code blocks stay as written.
TEST(ManualSections, AppendedTextsBecomeChapters)
{
    manual::ManualText text = manual::SelectSections(kReadme, {"Layout"});
    // The shift is worked out for each text by itself: here level 1 becomes 2 and level 2 becomes
    // 3, while the next text's level 3 rises to 2.
    manual::AppendChapters(text, "# Language\n\nIntro.\n\n## Names\n\n```\n# a comment\n```\n");
    manual::AppendChapters(text, "### Messages\nText.\n");
    EXPECT_NE(text.markdown.find("## Layout"), std::string::npos);
    EXPECT_NE(
        text.markdown.find("\n\n## Language\n\nIntro.\n\n### Names\n\n```\n# a comment\n```\n\n## Messages\nText.\n"),
        std::string::npos)
        << text.markdown;
}

} // namespace
