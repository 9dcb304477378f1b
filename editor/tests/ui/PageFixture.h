#pragma once
// A sheet over model-shaped records whose change blocks are kept, with the
// pages' controls found by their identifiers and the pages' dialogs answered
// by a script.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

#include <deque>
#include <gtest/gtest.h>

#include "blocks/testing/ModelLikeBlock.h"
#include "editor/testing/ChangeReadBack.h"
#include "editor/ui/PageControls.h"
#include "editor/ui/ParmPage.h"
#include "editor/ui/ParmSheet.h"
#include "platform/testing/ScriptedMessageBoxes.h"

class PageTest : public ::testing::Test {
protected:
    struct Sent {
        uint32_t dwData;
        std::vector<uint8_t> bytes;
    };

    void MakeSheet(int layers)
    {
        MakeSheet(testblocks::ModelLikeBlock(layers), [this](uint32_t dwData, std::span<const uint8_t> bytes) {
            sent.push_back({dwData, {bytes.begin(), bytes.end()}});
            return true;
        });
    }
    // A sheet over `block` whose change blocks go to `send`.
    void MakeSheet(editor::ParameterBlock block, editor::ChangeSender send)
    {
        records = std::make_unique<editor::SheetRecords>(std::move(block));
        sheet = std::make_unique<CParmSheet>(*records, std::move(send), kGreetingId,
                                             [this](int code) { endCodes.push_back(code); });
        // Installed once: a second sheet of the same test would otherwise keep
        // this test's own handler as the one to restore, and it would outlive
        // the test.
        if (handlerInstalled)
            return;
        handlerInstalled = true;
        previousHandler = SetModalHandler([this](QDialog& dialog) {
            EXPECT_FALSE(answers.empty()) << "unexpected dialog " << dialog.objectName().toStdString();
            if (answers.empty())
                return 0;
            auto answer = std::move(answers.front());
            answers.pop_front();
            return answer(dialog);
        });
    }
    void TearDown() override
    {
        if (handlerInstalled)
            SetModalHandler(std::move(previousHandler));
    }

    // Shows page `index` as the user would by its tab.
    CParmPage* Show(int index)
    {
        EXPECT_TRUE(sheet->SetActivePage(index));
        return sheet->page(index);
    }
    template <typename T> T* Control(int index, int id)
    {
        T* control = sheet->page(index)->findChild<T*>(QString::number(id));
        EXPECT_TRUE(control) << id;
        return control;
    }
    // Types into an edit and leaves it.
    void Type(CParmEdit* edit, const QString& text)
    {
        edit->setText(text);
        edit->setModified(true);
        edit->onKillFocus();
    }
    // Apply, and the block it sent as Curvidor reads it.
    editor::ChangeBlock Apply()
    {
        const size_t before = sent.size();
        EXPECT_TRUE(sheet->SendParameterChanges());
        EXPECT_EQ(sent.size(), before + 1);
        auto block = testblocks::ReadBack(*records, sent.back().bytes);
        EXPECT_TRUE(block);
        return block.value_or(editor::ChangeBlock{});
    }
    // A dialog answered with a fixed result.
    void Answer(int result)
    {
        answers.push_back([result](QDialog&) { return result; });
    }

    static constexpr uint32_t kGreetingId = 4321;
    std::unique_ptr<editor::SheetRecords> records;
    std::unique_ptr<CParmSheet> sheet;
    std::vector<Sent> sent;
    std::vector<int> endCodes;
    std::deque<std::function<int(QDialog&)>> answers;
    ModalHandler previousHandler;
    bool handlerInstalled = false;
};
