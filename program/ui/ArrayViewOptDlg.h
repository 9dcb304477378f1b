#pragma once
// "Array view options" (CArrayViewOptDlg): a thin shell over
// program::ArrayViewOptionsLogic for one array window; Apply hands the
// settings to the window, which rebuilds its grid when the slice changed.
#include "program/ArrayViewOptionsLogic.h"

#include <QDialog>

#include <array>
#include <cstdint>

class ArrayViewOptionsTarget;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace tables {
class CGridCtrl;
}

class CArrayViewOptDlg : public QDialog {
public:
    static constexpr uint32_t kDialogId = 4308;
    CArrayViewOptDlg(ArrayViewOptionsTarget& window, QWidget* parent);

    const program::ArrayViewOptionsLogic& model() const { return m_model; }
    QComboBox* indexBox(int i) const { return m_index[i]; }
    QLineEdit* startEdit(int i) const { return m_start[i]; }
    QLineEdit* endEdit(int i) const { return m_end[i]; }
    QLineEdit* countEdit(int i) const { return m_count[i]; }
    QLineEdit* maximumCellsEdit() const { return m_maximumCells; }
    QCheckBox* transposeBox() const { return m_transpose; }
    tables::CGridCtrl* indexGrid() const { return m_grid; }
    // Apply: the window takes the settings; OK applies and closes.
    void OnApply();
    void accept() override;

private:
    void Show();
    // The index grid's current cell may be edited while its dimension has a
    // fixed value.
    void FollowEditableCell();
    double Number(const QLineEdit* edit) const;

    ArrayViewOptionsTarget& m_window;
    program::ArrayViewOptionsLogic m_model;
    std::array<QComboBox*, 2> m_index{};
    std::array<QLineEdit*, 2> m_start{}, m_end{}, m_count{};
    std::array<QCheckBox*, 2> m_startGiven{}, m_endGiven{}, m_countGiven{}, m_useMaximum{};
    QLineEdit* m_maximumCells = nullptr;
    QLineEdit* m_columnWidth = nullptr;
    QLineEdit* m_rowHeight = nullptr;
    QCheckBox* m_transpose = nullptr;
    QCheckBox* m_recalculate = nullptr;
    tables::CGridCtrl* m_grid = nullptr;
    bool m_showing = false;
};
