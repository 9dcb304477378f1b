#pragma once
#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

// CSelectFunctionDialog: "Model functions", the choice of the model functions
// a graph shows, from a list of every function of the graph's kind. It only
// collects the choice; the graph applies it (ApplyModelFunctionChoice).
class CSelectFunctionDialog : public QDialog {
public:
    static constexpr uint32_t kDialogId = 130;
    static constexpr uint32_t kListId = 1003;
    static constexpr uint32_t kHeadingId = 1004;
    static constexpr uint32_t kDeselectAllId = 3;
    static constexpr uint32_t kCurveFormatId = 9;

    // Runs the curve format dialog on function f; after OK with a new name
    // the function's new entry text.
    using FormatFunction = std::function<std::optional<std::string>(int32_t function)>;

    // `entries`: the "%d\t%s" texts of every function of the kind; `shown`:
    // the functions the graph shows now, selected at the start;
    // `formatFunction` serves "Curve format and name..." and a double click.
    CSelectFunctionDialog(bool timeGraph, const std::vector<std::string>& entries, const std::vector<int32_t>& shown,
                          FormatFunction formatFunction, QWidget* parent = nullptr);

    // The selected functions in ascending order.
    std::vector<int32_t> chosen() const;

    QListWidget& list() const { return *m_list; }
    QPushButton& deselectAllButton() const { return *m_deselectAll; }
    QPushButton& curveFormatButton() const { return *m_curveFormat; }

private:
    // The curve format dialog on the function under the caret.
    void OnCurveFormat();

    FormatFunction m_formatFunction;
    QListWidget* m_list = nullptr;
    QPushButton* m_deselectAll = nullptr;
    QPushButton* m_curveFormat = nullptr;
};
