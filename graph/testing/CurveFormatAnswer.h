#pragma once
// Answers the next curve format dialog the way a user renames a curve or
// sets its largest number of points.
#include "graph/ui/CurveFormatDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

// Once the dialog is up, types `name` over the curve's name and presses OK.
// The returned flag turns true when the dialog was answered.
inline std::shared_ptr<bool> RenameInNextCurveFormatDialog(const QString& name)
{
    auto answered = std::make_shared<bool>(false);
    QTimer::singleShot(0, [answered, name] {
        auto* dialog = dynamic_cast<CCurveFormatDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        *answered = true;
        dialog->nameEdit().selectAll();
        QTest::keyClicks(&dialog->nameEdit(), name);
        dialog->okButton().click();
    });
    return answered;
}

// Once the dialog is up, types `points` as the largest number of points
// shown and presses OK. The returned flag turns true when the dialog was
// answered.
inline std::shared_ptr<bool> SetPointsInNextCurveFormatDialog(const QString& points)
{
    auto answered = std::make_shared<bool>(false);
    QTimer::singleShot(0, [answered, points] {
        auto* dialog = dynamic_cast<CCurveFormatDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        *answered = true;
        dialog->pointsEdit().selectAll();
        QTest::keyClicks(&dialog->pointsEdit(), points);
        QTest::keyClick(&dialog->pointsEdit(), Qt::Key_Tab);
        dialog->okButton().click();
    });
    return answered;
}
