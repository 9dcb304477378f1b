#pragma once
// CXSetDialog: "X datasets", the X datasets of any graph window with the
// curves linked to each. Names, deletions and unlinks act on the graph at
// once; edited limits and numbers of values are staged until "Apply
// changes" (graph/XDatasetDialogLogic holds the rules).
#include "frame/ui/SizingDialog.h"
#include "graph/XDatasetDialogLogic.h"
#include "tables/ui/XSetProperties.h"

#include <QPointer>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class AppSettings;
class CGraphView;
class QLabel;
class QPushButton;

namespace frame {
class GraphRegistry;
}
namespace tables {
class CGridCtrl;
}

class CXSetDialog : public frame::CSizingDialog, public XSetRows {
public:
    static constexpr uint32_t kDialogId = 4323;
    static constexpr int kGraphGridId = 1341, kSetGridId = 1342, kCurveGridId = 17;
    static constexpr int kPropertiesId = 1343, kRecalculateId = 1216, kApplyId = 1348, kDeleteSetsId = 1350,
                         kUnlinkId = 1340, kDeleteCurvesId = 1349;
    static constexpr int kSetTitleId = 1354, kCurveTitleId = 1428, kFreeCurveCountId = 1345, kFormulaCountId = 1346;

    CXSetDialog(frame::GraphRegistry& graphs, AppSettings& settings, SIZINGLAYOUT& layout, QWidget* parent);

    // Command 32850 over the open graphs, run modally.
    static void Run(frame::GraphRegistry& graphs, AppSettings& settings, SIZINGLAYOUT& layout, QWidget* parent);

    tables::CGridCtrl& graphGrid() const { return *m_graphGrid; }
    tables::CGridCtrl& setGrid() const { return *m_setGrid; }
    tables::CGridCtrl& curveGrid() const { return *m_curveGrid; }
    QPushButton& button(int id) const;
    QLabel& label(int id) const;
    CGraphView* selectedGraph() const;
    int32_t selectedSet() const { return m_selectedSet; }
    const xdatasets::SetTable& table() const override { return m_table; }
    std::string numberFormat() const override;

    void OnGraphSelChanged(int row);
    void OnSetSelChanged(int row);
    void OnSetProperties();
    // Both return false when a row was refused (its message shown).
    bool OnApplyChanges();
    bool OnRecalculate();
    void OnDeleteSets();
    void OnUnlinkCurves();
    void OnDeleteCurves();
    // The end of an edit of the set grid's cell; false refuses it.
    bool OnEndEditSetCell(int row, int col, const std::string& text);

    // The properties dialog's work on a row.
    void StageLimits(int32_t row, const std::optional<std::string>& min, const std::optional<std::string>& max,
                     const std::optional<std::string>& count) override;
    // Regenerates the sets of `plan` and shows them; false (with the
    // message shown) when the memory cannot be had.
    bool RegenerateSets(const std::vector<xdatasets::Regeneration>& plan) override;
    void RefreshSystemSetRow(int32_t row) override;
    void RenameSet(int32_t row, const std::string& name) override;

    void accept() override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillSetGrid();
    void FillCurveGrid();
    void ShowSetRow(int32_t row);
    void UpdateCurveButtons();
    // Asks string 2622 while rows hold staged values; false on Cancel.
    bool AskToApply();
    void ShowError(const std::string& text);
    void SetContextMenu(int row, const QPoint& global);
    void CurveContextMenu(int row, const QPoint& global);
    void RunCommand(int command);
    std::vector<int> SelectedCurveRows() const;

    std::vector<QPointer<CGraphView>> m_views;
    AppSettings& m_settings;
    tables::CGridCtrl* m_graphGrid;
    tables::CGridCtrl* m_setGrid;
    tables::CGridCtrl* m_curveGrid;
    std::vector<QPushButton*> m_buttons;
    std::vector<QLabel*> m_labels;
    int32_t m_graph = -1;
    int32_t m_selectedSet = -1;
    xdatasets::SetTable m_table;
    xdatasets::LinkedList m_linked;
    // Shared by the three grids: the press that ended a refused edit.
    int m_swallow = 0;
    bool m_lastEditRefused = false;
    std::string m_pasteError;
    bool m_refreshAfterPaste = false;
};
