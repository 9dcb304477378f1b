#pragma once
// "Shockley-Read-Hall recombination parameters" (dialog 143): the capture
// process that opens the recombination's cycle and the trap-charge switch of
// one bipolar recombination set, with the other three processes of the cycle
// or the conditions it fails. The carrier page opens it from its
// recombination model's "Model param." button.
#include <QDialog>

#include <array>
#include <span>

#include "editor/SrhRecombination.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QStackedWidget;

class CSRHRecombDialog : public QDialog {
public:
    static constexpr int kCaptureCombo = 1473, kCaptureLabel = 1477, kConditions = 1487, kIncludeCharge = 1482;
    static constexpr int kProcessLabels[3] = {1478, 1479, 1480}; // primary release, secondary capture and release
    static constexpr int kProcessNames[3] = {1481, 1484, 1485};

    // The arguments of SrhRecombinationChoice. Ends with the number of
    // parameters written (OK) or -1 (Cancel).
    CSRHRecombDialog(editor::SheetRecords& sheet, int layer, int primary, int secondary, int constantValue,
                     std::span<const int16_t> counts, int model, QWidget* parent = nullptr);

    const editor::SrhRecombinationChoice& choice() const { return m_choice; }

    void reject() override;

private:
    void ShowCycle();

    editor::SheetRecords& m_sheet;
    int m_layer;
    editor::SrhRecombinationChoice m_choice;
    QComboBox* m_captures = nullptr;
    std::array<QLabel*, 3> m_labels{};
    std::array<QLabel*, 3> m_names{};
    QStackedWidget* m_cycle = nullptr; // the names of the other processes, or the conditions
    QLabel* m_conditions = nullptr;
    QCheckBox* m_include = nullptr;
};
