#pragma once
// The two trap pages: "Bulk trap parameters" (dialog 102) and "Interface trap
// parameters" (dialog 112). For the shown layer a page lists the traps of its
// group, edits the selected trap's names and density, and below it the
// capture and release processes of that trap; adding, inserting and deleting
// traps and processes keeps the charge states in step. The bulk page adds the
// regions of a trap; the interface page the edges of its traps and the traps
// of the neighbouring layers they coincide with.
#include <array>
#include <vector>

#include "editor/ui/LayerParmPage.h"

class CSelectorCombo;
class QComboBox;
class QGroupBox;
class QPushButton;

class CTrapsPage : public CLayerParmPage {
public:
    // Control identifiers of the trap half.
    static constexpr uint32_t kTrapCount = 1116, kAddOrRemoveTraps = 1210, kSelectedTrapLabel = 1211,
                              kTrapSelector = 1212, kTrapName = 1213, kShortName = 1404, kDensityLabel = 1119,
                              kDensityModel = 1120, kDensity = 1139, kDensityModelButton = 1121, kDensityUnit = 1371;
    // Control identifiers of the process half: [0] captures, [1] releases.
    struct ProcessIds {
        uint32_t addOrRemove, count, selectedLabel, selector, name, carrierLabel, carrier, charge, initialLabel,
            initial, coefficientLabel, model, coefficient, modelButton, unit;
    };
    static constexpr ProcessIds kProcessIds[2] = {
        {1292, 1293, 1294, 1295, 1296, 1297, 1298, 1303, 1377, 1378, 1299, 1300, 1301, 1302, 1372},
        {1305, 1304, 1306, 1307, 1308, 1309, 1310, 1315, 1379, 1380, 1311, 1312, 1313, 1314, 1373},
    };

    CTrapsPage(PageSheet& sheet, int trapGroup, uint32_t dialogId, const char* className);

    void ShowValues() override;
    // The density row of the trap whose set starts at `first`.
    virtual void ShowTrapDensity(int first);

    // The trap half.
    void OnTrapSelected(int index);
    void OnTrapNameKillFocus(bool shortName);
    void OnDensityModelSelected();
    void OnDensityKillFocus();
    void OnDensityModelParameters();
    void AddOrRemoveTraps();
    // 0, or the edge code of a primary trap of a neighbour the new trap coincides with.
    int AskForPrimaryTraps();

    // The process half; kind 0 captures, 1 releases.
    void ShowTrapProcesses(int kind);
    void SelectProcess(int kind, int index);
    void AddOrRemoveProcess(int kind);
    void OnProcessNameKillFocus(int kind);
    void OnProcessCarrierSelected(int kind, int index);
    void OnInitialChargeKillFocus(int kind);
    void OnCoefficientModelSelected(int kind);
    void OnCoefficientKillFocus(int kind);
    void OnCoefficientModelParameters(int kind);

protected:
    // A function-model list: per model its number of parameters, and the unit
    // of each of the ten parameters after the model parameter.
    struct ModelTable {
        std::array<int16_t, 10> counts{};
        std::array<QString, 10> units;
    };
    struct ModelEntry {
        uint32_t text;
        int16_t count;
    };
    void FillModelList(QComboBox* combo, ModelTable& table, std::initializer_list<ModelEntry> models,
                       std::initializer_list<std::pair<int, const char*>> units);

    bool HasEdges() const;
    int SelectedTrap();
    // The first parameter of set `set` of `group` in the shown layer; -1 when none.
    const std::string& TemplateDescription(int group, int position);

    int m_trapGroup;
    ModelTable m_densityModels;
    std::array<ModelTable, 2> m_coefficientModels;

    QGroupBox* m_trapBox = nullptr;
    QGridLayout* m_trapGrid = nullptr;
    QLabel* m_trapCount = nullptr;
    CSelectorCombo* m_trapSelector = nullptr;
    CParmEdit* m_trapName = nullptr;
    CParmEdit* m_shortName = nullptr;
    QLabel* m_densityLabel = nullptr;
    QComboBox* m_densityModel = nullptr;
    CParmEdit* m_density = nullptr;
    QPushButton* m_densityButton = nullptr;
    QLabel* m_densityUnit = nullptr;

    struct ProcessControls {
        QLabel* count = nullptr;
        CSelectorCombo* selector = nullptr;
        CParmEdit* name = nullptr;
        CSelectorCombo* carrier = nullptr;
        QLabel* charge = nullptr;
        QLabel* initialLabel = nullptr;
        CParmEdit* initial = nullptr;
        QLabel* coefficientLabel = nullptr;
        QComboBox* model = nullptr;
        CParmEdit* coefficient = nullptr;
        QPushButton* modelButton = nullptr;
        QLabel* unit = nullptr;
        std::vector<int> listed; // the process set of each list position
        int listSelection = -1;
    };
    std::array<ProcessControls, 2> m_processes;

private:
    void BuildProcessHalf(int kind, QGroupBox* box);
    int ProcessGroup(int kind) const { return m_trapGroup + 1 + kind; }
};

class CBulkTrapsPage : public CTrapsPage {
public:
    static constexpr uint32_t kDialogId = 102;
    static constexpr uint32_t kRegionCount = 1316, kAddOrRemoveRegion = 1317, kRegionSelector = 1319;
    static constexpr uint32_t kRegionLabels[5] = {1497, 1498, 1499, 1500, 1501};
    static constexpr uint32_t kRegionEdits[5] = {1318, 1321, 1320, 1368, 1369};

    explicit CBulkTrapsPage(PageSheet& sheet);

    void ShowValues() override;
    void ShowRegions();
    void ShowRegionValues();
    void SelectRegion(int index);
    void AddOrRemoveRegion();
    void OnRegionValueKillFocus(int position);

private:
    QLabel* m_regionCount = nullptr;
    QComboBox* m_regionSelector = nullptr;
    std::array<QLabel*, 5> m_regionLabels{};
    std::array<CParmEdit*, 5> m_regionEdits{};
    std::vector<int> m_regions; // the region set of each list position
    int m_regionPosition = -1;
};

class CSurfaceTrapsPage : public CTrapsPage {
public:
    static constexpr uint32_t kDialogId = 112;
    static constexpr uint32_t kEdgeLabel = 1367, kCoincideBox = 1364, kLayerLabel = 1362, kTrapsLabel = 1363,
                              kNeighbourLayer = 1360, kPrimaryTrap = 1361;

    explicit CSurfaceTrapsPage(PageSheet& sheet);

    void ShowTrapDensity(int first) override;

private:
    QLabel* m_edge = nullptr;
    QGroupBox* m_coincide = nullptr;
    QLabel* m_neighbourLayer = nullptr;
    QLabel* m_primaryTrap = nullptr;
};
