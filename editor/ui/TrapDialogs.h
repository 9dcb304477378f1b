#pragma once
// The two questions before a new interface trap: which primary trap of a
// neighbouring layer it coincides with ("Selection of primary interface
// traps", dialog 131), or else at which edge of its layer it lies ("Position
// of the new interface traps", dialog 132).
#include <QDialog>

#include <array>
#include <vector>

#include "editor/SheetRecords.h"

class QComboBox;
class QLabel;
class QRadioButton;

class CPrimaryTrapsDialog : public QDialog {
public:
    static constexpr int kLayerCombo = 1360, kTrapCombo = 1361, kSideLabel = 1367;

    // `candidates`: the traps of the previous [0] and the next [1] layer.
    CPrimaryTrapsDialog(const editor::SheetRecords& records, int layer, int trapGroup,
                        std::array<std::vector<int>, 2> candidates, QWidget* parent = nullptr);

    QComboBox* layerCombo() const { return m_layers; }
    QComboBox* trapCombo() const { return m_traps; }
    QLabel* sideLabel() const { return m_side; }
    // The edge code of the chosen trap (OK); Cancel gives 0.
    int EdgeCodeOfChoice() const;

private:
    int Side() const;
    void ShowSide();

    const editor::SheetRecords& m_records;
    int m_layer;
    int m_trapGroup;
    std::array<std::vector<int>, 2> m_candidates;
    QComboBox* m_layers = nullptr;
    QComboBox* m_traps = nullptr;
    QLabel* m_side = nullptr;
};

class CSurfaceTrapPosDialog : public QDialog {
public:
    static constexpr int kLeft = 1368, kRight = 1369, kBoth = 1370;
    // Results: 1 left edge, 2 right edge, 3 both edges; Cancel gives 0.
    explicit CSurfaceTrapPosDialog(QWidget* parent = nullptr);

    QRadioButton* button(int id) const;

private:
    std::array<QRadioButton*, 3> m_buttons{};
};
