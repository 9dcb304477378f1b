#pragma once
// CFreeCurvesDlg: "Free curves", the graph windows and the free curves of
// the chosen one, which it creates (through the link dialog), formats,
// copies, hides, shows and deletes. It acts on the graph at once; its rules
// are graph/FreeCurvesDialogLogic.
#include "frame/ui/SizingDialog.h"

#include <QPointer>

#include <cstdint>
#include <vector>

class CGraphView;
class QListWidget;
class QPushButton;
class WindowState;

namespace frame {
class GraphRegistry;
}

class CFreeCurvesDlg : public frame::CSizingDialog {
public:
    static constexpr uint32_t kDialogId = 4205;
    static constexpr int kGraphListId = 1263, kCurveListId = 1269;
    static constexpr int kNewId = 3, kFormatId = 12, kCopyId = 1214, kHideId = 7, kShowId = 274, kDeleteId = 6,
                         kDeleteAllId = 4;

    CFreeCurvesDlg(frame::GraphRegistry& graphs, SIZINGLAYOUT& layout, QWidget* parent);

    // Command 32846: the dialog over the open graphs, run modally.
    static void Run(frame::GraphRegistry& graphs, WindowState& windows, QWidget* parent);

    QListWidget& graphList() const { return *m_graphList; }
    QListWidget& curveList() const { return *m_curveList; }
    QPushButton& button(int id) const;
    CGraphView* chosenGraph() const;

    void OnGraphSelChanged();
    void OnNew();
    void OnFormat();
    void OnCopy();
    void OnHide();
    void OnShow();
    void OnDelete();
    void OnDeleteAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillCurveList();
    void UpdateButtons();
    std::vector<int32_t> SelectedCurves() const;
    // Selects entry `row` alone, as anchor and caret.
    void SelectOnly(int row);
    void ShowContextMenu(int row, const QPoint& global);
    bool Confirm(uint32_t question);

    std::vector<QPointer<CGraphView>> m_views;
    QListWidget* m_graphList;
    QListWidget* m_curveList;
    std::vector<QPushButton*> m_buttons;
    int32_t m_chosenGraph = -1;
    int m_anchor = -1;
};
