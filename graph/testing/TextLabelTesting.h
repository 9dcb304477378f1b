#pragma once
// Text labels made as the user makes them: the tool, a click, typed text and
// the end of editing; and a row of a dialog's list clicked.
#include "graph/ui/GraphView.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

// A label typed at `at` through the tool command and a click.
inline CTextBox& TypeLabel(CGraphView& view, PixelPoint at, const QString& text)
{
    view.tools().ChooseTool(DrawingTool::TextLabel);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(at.x, at.y));
    CTextBox* box = view.annotations().labels().textBoxes().back();
    auto* editor = box->findChild<QPlainTextEdit*>();
    EXPECT_TRUE(box->editing() && editor);
    editor->setPlainText(text);
    box->FinishEditing();
    return *box;
}

// Deletes the axis title that a new graph shows, as the user may: tests that
// count the labels they type start without it.
inline void DeleteAxisTitle(CGraphView& view)
{
    ASSERT_FALSE(view.annotations().labels().textBoxes().empty());
    view.annotations().labels().DeleteLabel(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Clicks row `row` of `list` as the user would.
inline void ClickRow(QListWidget& list, int row)
{
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
}
