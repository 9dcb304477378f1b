#pragma once
// Answers the next curve format dialog the way a user renames a curve or
// sets its largest number of points.
#include "graph/ui/CurveFormatDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

// Once the dialog is up, `fill` types into it and OK is pressed. The
// returned flag turns true when the dialog was answered.
inline std::shared_ptr<bool> AnswerNextCurveFormatDialog(std::function<void(CCurveFormatDlg&)> fill)
{
    auto answered = std::make_shared<bool>(false);
    QTimer::singleShot(0, [answered, fill = std::move(fill)] {
        auto* dialog = dynamic_cast<CCurveFormatDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        *answered = true;
        fill(*dialog);
        dialog->okButton().click();
    });
    return answered;
}

// Types `name` over the curve's name.
inline std::shared_ptr<bool> RenameInNextCurveFormatDialog(const QString& name)
{
    return AnswerNextCurveFormatDialog([name](CCurveFormatDlg& dialog) {
        dialog.nameEdit().selectAll();
        QTest::keyClicks(&dialog.nameEdit(), name);
    });
}

// Types `points` as the largest number of points shown.
inline std::shared_ptr<bool> SetPointsInNextCurveFormatDialog(const QString& points)
{
    return AnswerNextCurveFormatDialog([points](CCurveFormatDlg& dialog) {
        dialog.pointsEdit().selectAll();
        QTest::keyClicks(&dialog.pointsEdit(), points);
        QTest::keyClick(&dialog.pointsEdit(), Qt::Key_Tab);
    });
}
