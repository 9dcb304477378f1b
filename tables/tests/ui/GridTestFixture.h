/*
 * Places a real grid in an active window and drives it with synthetic clicks and keys, while a
 * scripted owner logs its notices. SetUp builds a default grid, and a derived fixture can hand its
 * own to Place, which must finish before any input is sent because keys need the focus. Tests then
 * set answers, send input and read back cells, notices and the open editor.
 */
#pragma once
#include "tables/ui/GridCtrl2.h"
#include "tables/ui/InPlaceEdit2.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <vector>

// Records what a grid tells its owner and answers with the scripted values.
class RecordingOwner : public tables::GridOwner {
public:
    struct Notice {
        int code;
        int row;
        int col;
        friend bool operator==(const Notice&, const Notice&) = default;
    };
    std::vector<Notice> notices;
    std::map<int, int> answers; // code -> answer
    int commands = 0;

    // A code without a scripted answer gets 0, which lets the grid go on; tests script -1 to
    // refuse.
    int OnGridNotify(tables::CGridCtrl2&, int code, int row, int col) override
    {
        notices.push_back({code, row, col});
        const auto answer = answers.find(code);
        return answer == answers.end() ? 0 : answer->second;
    }
    void OnGridCommand(tables::CGridCtrl2&) override { ++commands; }
    int Count(int code) const
    {
        int count = 0;
        for (const Notice& notice : notices)
            count += notice.code == code;
        return count;
    }
};

// A shown, focused 10 x 5 grid with one fixed row and column, cells "r:c".
class GridFixture : public ::testing::Test {
protected:
    void SetUp() override { Place(new tables::CGridCtrl2(10, 5, 1, 1)); }

    // A failed ASSERT here leaves only Place, so a derived SetUp runs on, but gtest then skips the
    // test body.
    void Place(tables::CGridCtrl2* grid)
    {
        grid_ = grid;
        window_.resize(800, 400);
        grid_->SetOwner(&owner_);
        grid_->Create(QRect(0, 0, 760, 380), &window_, 100);
        for (int row = 0; row < grid_->GetRowCount(); ++row)
            for (int col = 0; col < grid_->GetColumnCount(); ++col)
                grid_->SetItemText(row, col, std::to_string(row) + ":" + std::to_string(col));
        window_.show();
        QApplication::setActiveWindow(&window_);
        grid_->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
        ASSERT_TRUE(QTest::qWaitFor([this] { return grid_->hasFocus(); }));
    }

    // The point is in viewport coordinates, as mouseClick on the viewport expects.
    QPoint CentreOf(int row, int col) const
    {
        QRect rect;
        EXPECT_TRUE(grid_->GetCellRect(row, col, rect)) << row << "," << col;
        return rect.center();
    }
    void Click(int row, int col, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(grid_->viewport(), Qt::LeftButton, modifiers, CentreOf(row, col));
    }
    // Keys go to the editor while one is open.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = grid_->InPlaceEditor() ? static_cast<QWidget*>(grid_->InPlaceEditor()) : grid_;
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }
    void Type(const char* text)
    {
        // The target is picked once for the whole text: without an open editor, all letters go to
        // the grid, even if the first one opens an editor.
        QWidget* target = grid_->InPlaceEditor() ? static_cast<QWidget*>(grid_->InPlaceEditor()) : grid_;
        QTest::keyClicks(target, text);
    }
    // Lets the editor that ended leave.
    void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    RecordingOwner owner_; // outlives the window, which tells it of the lost focus
    QWidget window_;
    tables::CGridCtrl2* grid_ = nullptr;
};
