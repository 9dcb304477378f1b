#pragma once
// "Photogeneration parameters" (dialog 133): the spectral components of the
// illumination (shared by all layers), the photogeneration processes of the
// shown layer's selected carrier with their stimulating components and
// quantum yields, and the illumination itself: exposed edge, photon flux and
// its time dependence. The rules live in editor/Photogeneration,
// editor/CarrierSets and editor/ExternalParameters; the page shows them.
#include <array>
#include <vector>

#include "editor/ui/LayerParmPage.h"

class CSelectorCombo;
class QRadioButton;

class CPhotoGenerationPage : public CLayerParmPage {
public:
    static constexpr uint32_t kDialogId = 133;
    static constexpr uint32_t kComponentCount = 1466, kAddOrRemoveComponent = 1463, kComponentLabel = 1464,
                              kComponentSelector = 1215, kComponentName = 1465, kWeightLabel = 1472, kWeight = 1456,
                              kAbsorptionLabel = 1436, kAbsorption = 1435, kCarrierSelector = 1213,
                              kProcessCount = 1263, kAddOrRemoveProcess = 1264, kProcessLabel = 1283,
                              kProcessSelector = 1284, kProcessName = 1285, kPartnerLabel = 1165, kPartner = 1265,
                              kYieldLabel = 1437, kYieldModel = 1438, kYield = 1439, kYieldText = 1440, kYields = 1289,
                              kStimulating = 1467, kLeftEdge = 1433, kRightEdge = 1434, kFluxLabel = 1455, kFlux = 1454,
                              kFluxType = 1441;
    struct RowIds {
        uint32_t label, edit, unit;
    };
    static constexpr RowIds kRows[4] = {{1442, 1443, 1444}, {1445, 1446, 1447}, {1448, 1449, 1450}, {1451, 1453, 1452}};

    explicit CPhotoGenerationPage(PageSheet& sheet);

    void ShowValues() override;
    bool OnKillActive() override;

    void ShowSpectralComponents();
    void ShowProcesses();
    void OnComponentSelected(int index);
    void OnAddOrRemoveComponent();
    void OnComponentNameKillFocus();
    void OnCarrierSelected(int index);
    void OnProcessSelected(int position);
    void OnAddOrRemoveProcess();
    void OnProcessNameKillFocus();
    void OnPartnerSelected(int item);
    void OnYieldModelSelected();
    void OnStimulatingComponents();
    void OnQuantumYields();
    void OnEdge(bool left);
    void OnFluxTypeSelected(int type);
    void OnRowKillFocus(int row);

private:
    void ShowFluxParameters(int type);
    bool CheckFluxSettings();
    int ComponentFirst() const;
    int ProcessFirst();
    std::string ComponentName(int component) const;
    std::vector<std::string> ComponentNames() const;

    QLabel* m_componentCount = nullptr;
    CSelectorCombo* m_components = nullptr;
    CParmEdit* m_componentName = nullptr;
    QLabel* m_weightLabel = nullptr;
    CParmEdit* m_weight = nullptr;
    QLabel* m_absorptionLabel = nullptr;
    CParmEdit* m_absorption = nullptr;
    QComboBox* m_carriers = nullptr;
    QLabel* m_processCount = nullptr;
    CSelectorCombo* m_processes = nullptr;
    CParmEdit* m_processName = nullptr;
    CSelectorCombo* m_partner = nullptr;
    QLabel* m_yieldLabel = nullptr;
    QComboBox* m_yieldModel = nullptr;
    CParmEdit* m_yield = nullptr;
    QLabel* m_yieldText = nullptr;
    QPushButton* m_yields = nullptr;
    QPushButton* m_stimulating = nullptr;
    QRadioButton* m_left = nullptr;
    QRadioButton* m_right = nullptr;
    QLabel* m_fluxLabel = nullptr;
    CParmEdit* m_flux = nullptr;
    QComboBox* m_fluxType = nullptr;
    std::array<QLabel*, 4> m_rowLabels{};
    std::array<CParmEdit*, 4> m_rowEdits{};
    std::array<QLabel*, 4> m_rowUnits{};
    std::vector<int> m_listed;   // the process set at each list position
    std::vector<int> m_partners; // the carrier of each partner item, -1 the empty one
    int m_position = -1;
};
