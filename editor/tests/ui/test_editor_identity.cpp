// DriftOptions tells Curvidor the model it edits and its version in a
// section of its file, read without running the program.
#include <gtest/gtest.h>

#include "blocks/EditorIdentity.h"
#include "platform/ElfSection.h"
#include "platform/LanguageTable.h"

TEST(EditorIdentity, TheProgramFileCarriesStringsOneToFiveAsALanguageTable)
{
    const auto section = platform::ReadElfSection(DRIFT_OPTIONS_PROGRAM, editor::kIdentitySection, 4096);
    ASSERT_TRUE(section);
    ASSERT_EQ(section->size(), editor::kIdentityCapacity);
    const std::string text(reinterpret_cast<const char*>(section->data()));
    const auto table = platform::ParseLanguageTable(text);
    ASSERT_TRUE(table);
    EXPECT_EQ(*table->find(1), drift::kModelName);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(*table->find(2 + i), std::to_string(drift::kModelVersion[i]));
    EXPECT_EQ(table->size(), 5u);
}
