#pragma once
#include "frame/ui/SizingDialog.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class CTabStopLabel;

// CSelectFunctionDialog: "Model functions", the choice of the model functions
// a graph shows, from a list of every function of the graph's kind. It only
// collects the choice; the graph applies it (ApplyModelFunctionChoice). The
// dialog is resizable and comes back at the size the user left.
class CSelectFunctionDialog : public frame::CSizingDialog {
public:
    static constexpr uint32_t kDialogId = 130;
    static constexpr uint32_t kListId = 1003;
    static constexpr uint32_t kHeadingId = 1004;
    static constexpr uint32_t kDeselectAllId = 3;
    static constexpr uint32_t kCurveFormatId = 9;
    // The list's context menu item and its command.
    static constexpr uint32_t kCurveFormatItem = 2337;
    static constexpr int kCurveFormatCommand = 1037;

    // Runs the curve format dialog on function f; after OK with a new name
    // the function's new entry text.
    using FormatFunction = std::function<std::optional<std::string>(int32_t function)>;

    // `entries`: the "%d\t%s" texts of every function of the kind; `shown`:
    // the functions the graph shows now, selected at the start;
    // `formatFunction` serves "Curve format and name...", the list's context
    // menu and a double click; `layout` keeps the dialog's size.
    CSelectFunctionDialog(bool timeGraph, const std::vector<std::string>& entries, const std::vector<int32_t>& shown,
                          FormatFunction formatFunction, SIZINGLAYOUT& layout, QWidget* parent = nullptr);

    // The selected functions in ascending order.
    std::vector<int32_t> chosen() const;

    QListWidget& list() const { return *m_list; }
    CTabStopLabel& heading() const { return *m_heading; }
    QPushButton& deselectAllButton() const { return *m_deselectAll; }
    QPushButton& curveFormatButton() const { return *m_curveFormat; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The curve format dialog on the function under the caret.
    void OnCurveFormat();
    // A right press on an entry: the caret goes there and the entry's menu
    // offers its format; beside the entries nothing happens.
    void ShowContextMenu(const QPoint& at);

    FormatFunction m_formatFunction;
    QListWidget* m_list = nullptr;
    CTabStopLabel* m_heading = nullptr;
    QPushButton* m_deselectAll = nullptr;
    QPushButton* m_curveFormat = nullptr;
};
