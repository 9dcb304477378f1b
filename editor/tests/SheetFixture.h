#pragma once
// Sheets over model-shaped records, with short ways to add sets and to read
// and set the parameters of a set.
#include <gtest/gtest.h>

#include "blocks/RecordLayout.h"
#include "blocks/testing/ModelLikeBlock.h"
#include "editor/EditorStrings.h"
#include "editor/SheetRecords.h"

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override { editor::RegisterEditorStrings(); }

    void MakeSheet(int layers) { sheet = std::make_unique<editor::SheetRecords>(testblocks::ModelLikeBlock(layers)); }

    editor::ParameterRecord& Record(int r) { return sheet->m_records[r]; }
    int First(int r, int g, int s) { return editor::SetStart(Record(r), g, s); }
    editor::Parameter& At(int r, int g, int s, int q) { return Record(r).params[First(r, g, s) + q]; }
    int32_t Int(int r, int g, int s, int q) { return At(r, g, s, q).integer; }
    void SetInt(int r, int g, int s, int q, int32_t value) { At(r, g, s, q).integer = value; }
    int Sets(int r, int g) { return Record(r).groups[g].setCount; }

    // Appends a set to group g of record r; references of the new set are
    // then set by hand to `references` (slot, value) pairs.
    void Add(int r, int g, std::initializer_list<std::pair<int, int32_t>> references = {}, int32_t link = 0)
    {
        ASSERT_TRUE(sheet->ChangeParameterSet(r, editor::SetAction::Append, 0, g, link));
        for (auto [slot, value] : references)
            SetInt(r, g, Sets(r, g) - 1, slot, value);
    }

    std::unique_ptr<editor::SheetRecords> sheet;
};
