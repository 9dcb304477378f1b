#pragma once
// Answers the next curve format dialog the way a user renames a curve.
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
