#pragma once
// "Model f(x=const,t) functions" (dialog 173): the widgets over
// graph::FixedXDialogLogic, with "New X value" (CNewXDialog) and the choice
// of f(x,t) functions for new entries (CSelectFunctionDialog2). The dialog
// edits its own list; the graph applies it after OK.
#include "graph/FixedXDialogLogic.h"
#include "graph/ui/SelectFunctionDialog.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

// "Model f(x,t) functions": the plain choice of f(x,t) functions for new
// entries of the fixed-x list, refused while the current x lies outside a
// chosen function's layer.
class CSelectFunctionDialog2 : public CSelectFunctionDialog {
public:
    // `refusal` gives the message that refuses a choice, none to take it.
    using Refusal = std::function<std::optional<std::string>(const std::vector<int32_t>& chosen)>;

    CSelectFunctionDialog2(const std::vector<std::string>& entries, Refusal refusal, SIZINGLAYOUT& layout,
                           QWidget* parent = nullptr);
    // OK with the choice taken; with nothing chosen the dialog ends as Cancel.
    void accept() override;

private:
    Refusal m_refusal;
};

class CSelectXTimeDialog : public frame::CSizingDialog {
public:
    static constexpr uint32_t kDialogId = 173;

    // What the dialog needs of the program besides its list.
    struct Services {
        std::string numberFormat;
        graph::NumberBounds newXBounds;
        // "%d\t%s" entries of every model f(x,t) function.
        std::vector<std::string> functionEntries;
        // The curve format dialog on a stroke of the graph; the curve's new
        // name when OK renamed it.
        std::function<std::optional<std::string>(int32_t stroke)> formatCurve;
        // Runs a nested dialog, modal over `parent`; true after its OK. Tests
        // answer in the dialog's place.
        std::function<bool(QDialog& dialog)> run = [](QDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
        // Where the choice of f(x,t) functions keeps its size; the dialog's
        // own while null.
        SIZINGLAYOUT* functionChoiceLayout = nullptr;
    };

    // `layout` keeps the dialog's size while the program runs.
    CSelectXTimeDialog(graph::FixedXDialogLogic& logic, const GraphViewState& graph, Services services,
                       SIZINGLAYOUT& layout, QWidget* parent = nullptr);

    // The buttons' commands.
    void OnNew();
    void OnInsertBefore();
    void OnDuplicate();
    void OnDelete();
    void OnDeleteAll();
    void OnChangeX();
    void OnCurveFormat();

    QListWidget& list() const { return *m_list; }
    QLabel& xLabel() const { return *m_x; }
    QPushButton& button(uint32_t id) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // "New X value", then the function choice for entries at `position`.
    void AddEntries(bool atSelection);
    // The list, the static and the buttons from the logic.
    void Refill();
    void OnSelectionChanged();
    void ShowContextMenu(const QPoint& at);

    graph::FixedXDialogLogic& m_logic;
    const GraphViewState& m_graph;
    Services m_services;
    QListWidget* m_list = nullptr;
    QLabel* m_x = nullptr;
    std::vector<std::pair<uint32_t, QPushButton*>> m_buttons;
    bool m_refilling = false;
    SIZINGLAYOUT m_ownFunctionChoiceLayout;
};
