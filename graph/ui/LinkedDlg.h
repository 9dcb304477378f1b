#pragma once
// "Curves linked to the current curve" (dialog 233): the list of
// LinkedCurves, closed by OK.
#include "graph/LinkedCurveList.h"

#include <QDialog>

class QListWidget;

class CLinkedDlg : public QDialog {
public:
    static constexpr uint32_t kDialogId = 233;

    CLinkedDlg(const LinkedCurveList& curves, QWidget* parent = nullptr);
    QListWidget& list() const { return *m_list; }

private:
    QListWidget* m_list = nullptr;
};
