#pragma once
// "Simulation algorithm parameters" (dialog 103): the step control, graph
// steps, stationary states, smoothing and threads of the whole system, and
// the node grid of the layer chosen in the page's own layer selector. The
// rules live in editor/AlgorithmSettings; the page shows them.
#include <map>

#include "editor/ui/ParmPage.h"

class CSelectorCombo;
class QAbstractButton;
class QCheckBox;
class QRadioButton;

class CAlgorithmPage : public CParmPage {
public:
    static constexpr uint32_t kDialogId = 103;
    static constexpr uint32_t kLayerLabel = 1206, kLayerSelector = 1207;
    static constexpr uint32_t kGreatest = 1491, kFastest = 1492, kThreePoint = 1509, kFivePoint = 1510,
                              kSmoothRates = 1457, kStopWhenStationary = 1458, kSequence = 1460, kLeftMaximum = 1427,
                              kLeftMinimum = 1428, kRightMaximum = 1429, kRightMinimum = 1430, kOptimise = 1493,
                              kConstantThreads = 1494;

    explicit CAlgorithmPage(PageSheet& sheet);

    void ShowValues() override;
    bool OnKillActive() override;

    void OnLayerSelected(int index);
    void OnFieldKillFocus(uint32_t control);
    void OnButton(uint32_t control, bool checked);

private:
    void ShowField(uint32_t control);
    void ClearFieldOf(uint32_t control);
    void ShowThreadCount();
    void ShowLayerSettings();
    void ShowRadios();
    void Check(uint32_t control, bool checked);

    std::map<uint32_t, CParmEdit*> m_fields;
    std::map<uint32_t, QLabel*> m_labels; // by the edit they label
    std::map<uint32_t, QAbstractButton*> m_buttons;
    CSelectorCombo* m_selector = nullptr;
};
