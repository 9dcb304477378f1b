#pragma once
// "Function model parameters" (dialog 118): the parameters of the function
// model chosen for a parameter in a page's model combo box, up to six rows.
// A row's entry is checked when it loses the focus and stored by OK.
#include <QDialog>

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "editor/ParameterFields.h"

class CParmEdit;
class QComboBox;
class QLabel;
class QPushButton;

class CModelParmsDialog : public QDialog {
public:
    static constexpr int kRows = 6;
    static constexpr int kFirstLabel = 1254, kFirstEdit = 1255; // + 2 x row
    static constexpr int kUnitIds[kRows] = {1266, 1267, 1269, 1270, 1271, 1272};

    // `firstParm`: the first parameter after the model selector; the models'
    // parameters follow it in model order, counts[k] for model k. The model
    // is the combo's selection (the caption its text), or model 0 with
    // `caption` when there is no combo. `units` per parameter of all models;
    // bounds per parameter, 0 to 1e150 and not strict where none are given.
    CModelParmsDialog(editor::FieldPage page, int record, int firstParm, std::span<const int16_t> counts,
                      const QComboBox* modelCombo, const QString& caption, std::span<const QString> units,
                      std::vector<editor::NumberBounds> bounds = {}, QWidget* parent = nullptr);

    // The rows shown and their edits.
    int rowCount() const { return m_rows; }
    CParmEdit* edit(int row) const { return m_edits[row]; }
    QLabel* label(int row) const { return m_labels[row]; }

    // OK: stores the rows whose entries changed; the dialog ends with their
    // number, or stays on the first refused row. Cancel ends with -1.
    void OnOK();

    // Cancel, Escape and the close box: -1, nothing stored.
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    editor::NumberBounds BoundsOf(int row) const;
    int CheckRow(int row, bool store);

    editor::FieldPage m_page;
    int m_record;
    int m_first = 0;  // the chosen model's first parameter
    int m_offset = 0; // its position among the parameters of all models
    int m_rows = 0;
    bool m_impactIonization = false;
    std::vector<editor::NumberBounds> m_bounds;
    std::array<CParmEdit*, kRows> m_edits{};
    std::array<QLabel*, kRows> m_labels{};
    std::array<int, kRows> m_rowResult{};
};
