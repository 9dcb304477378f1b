#pragma once
// "Initial carrier distribution" (dialog 127): for the shown layer, the
// initial concentration of the selected carrier and the initial filling of
// the selected bulk and interface traps. The layer and the page are not left
// while more than one kind takes its value from the charge density. The
// rules live in editor/InitialDistribution; the page shows them.
#include <array>

#include "editor/ui/LayerParmPage.h"

class QFrame;
class QRadioButton;

class CInitConcPage : public CLayerParmPage {
public:
    static constexpr uint32_t kDialogId = 127;
    struct SectionIds {
        uint32_t set, valueLabel, model, value, unit;
        // Trap sections only (0 for the carriers).
        uint32_t allEqual, allCharge, either, firstCharge, secondCharge, firstSpecified, secondSpecified, firstFrame,
            secondFrame;
    };
    static constexpr SectionIds kIds[3] = {
        {1213, 1331, 1332, 1333, 1370, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {1221, 1121, 1122, 1140, 1371, 1385, 1381, 1386, 1383, 1384, 1327, 1328, 1398, 1399},
        {1226, 1123, 1124, 1141, 1372, 1387, 1382, 1388, 1389, 1390, 1334, 1335, 1400, 1401},
    };
    static constexpr uint32_t kReferenceTraps = 1222, kReferenceLabel = 1411, kTimes = 1412, kAdjacentLayer = 1402;

    explicit CInitConcPage(PageSheet& sheet);

    void ShowValues() override;
    bool OnKillActive() override;

    void ShowSection(int section);
    void OnSetSelected(int section, int index);
    void OnModelSelected(int section, int model);
    void OnValueKillFocus(int section);
    void OnReferenceTrapSelected(int index);
    // The filling radios: 0 all equal, 1 either, 2 first specified, 3 second specified.
    void OnFillingRadio(int section, int radio);
    // The charge edits: 0 all equal, 1 first, 2 second.
    void OnChargeKillFocus(int section, int which);

protected:
    bool MayLeaveLayer() override;

private:
    struct Section {
        QComboBox* set = nullptr;
        QLabel* valueLabel = nullptr;
        QComboBox* model = nullptr;
        CParmEdit* value = nullptr;
        QLabel* unit = nullptr;
        std::array<QRadioButton*, 4> radios{};
        std::array<CParmEdit*, 3> charges{};
        std::array<QFrame*, 2> frames{};
    };
    QWidget* BuildSection(int section);
    void ResetSection(int section);
    const std::string& LastDescription(int group, int position);
    bool ChargeDensityCheck();

    std::array<Section, 3> m_sections;
    QComboBox* m_referenceTraps = nullptr;
    QLabel* m_referenceLabel = nullptr;
    QLabel* m_times = nullptr;
    QLabel* m_adjacentLayer = nullptr;
};
