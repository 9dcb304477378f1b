#pragma once
// "Free carrier parameters" (dialog 110): for the shown layer, its free
// carriers (names, charge, mass, mobility, diffusion and state density with
// their models) and below them the processes the selected carrier leads:
// transmutations, bipolar generation and bipolar recombination, each with its
// secondary carrier and rate coefficient. The rules live in
// editor/CarrierSets; the page shows them.
#include <array>
#include <vector>

#include "editor/ui/LayerParmPage.h"

class CSelectorCombo;
class QComboBox;
class QGroupBox;
class QPushButton;

class CCarriersPage : public CLayerParmPage {
public:
    static constexpr uint32_t kDialogId = 110;
    static constexpr uint32_t kCarrierCount = 1137, kAddOrRemoveCarriers = 1232, kSelectedCarrierLabel = 1212,
                              kCarrierSelector = 1213, kName = 1141, kShortName = 1142, kChargeLabel = 1160,
                              kCharge = 1161, kMassLabel = 1406, kMass = 1405;
    // The three function-model rows of a carrier: mobility, diffusion, state density.
    struct ModelRowIds {
        uint32_t label, combo, value, button, unit;
    };
    static constexpr ModelRowIds kModelRows[3] = {
        {1150, 1151, 1152, 1153, 1372},
        {1156, 1158, 1157, 1159, 1373},
        {1166, 1167, 1162, 1168, 1377},
    };
    // A process section: transmutation, bipolar generation, bipolar recombination.
    struct ProcessIds {
        uint32_t count, addOrRemove, selectorLabel, selector, name, partnerLabel, partner, coefficientLabel, model,
            value, unit, button;
    };
    static constexpr ProcessIds kProcessIds[3] = {
        {1257, 1258, 1269, 1270, 1271, 1163, 1260, 1272, 1273, 1274, 1374, 1275},
        {1263, 1264, 1283, 1284, 1285, 1165, 1265, 1287, 1288, 1286, 1375, 1289},
        {1259, 1261, 1276, 1277, 1278, 1164, 1262, 1280, 1281, 1279, 1376, 1282},
    };

    explicit CCarriersPage(PageSheet& sheet);

    void ShowValues() override;

    // The carrier half.
    void OnCarrierSelected(int index);
    void OnAddOrRemoveCarriers();
    void OnNameKillFocus(bool shortName);
    void OnChargeKillFocus();
    void OnMassKillFocus();
    void OnModelSelected(int row);
    void OnModelValueKillFocus(int row);
    void OnModelParameters(int row);

    // The process sections.
    void ShowProcesses(int kind);
    void OnProcessSelected(int kind, int position);
    void OnAddOrRemoveProcess(int kind);
    void OnProcessNameKillFocus(int kind);
    void OnPartnerSelected(int kind, int item);
    void OnProcessModelSelected(int kind);
    void OnProcessValueKillFocus(int kind);
    void OnProcessModelParameters(int kind);

private:
    // A function-model list: per model its number of parameters, and per
    // parameter of all models its unit and bounds.
    struct ModelTable {
        std::vector<int16_t> counts;
        std::vector<QString> units;
        std::vector<editor::NumberBounds> bounds;
        int following = 10; // parameters after the model parameter that its models use
    };
    struct ModelRow {
        QLabel* label = nullptr;
        QComboBox* combo = nullptr;
        CParmEdit* value = nullptr;
        QPushButton* button = nullptr;
        QLabel* unit = nullptr;
        ModelTable table;
    };
    struct ProcessSection {
        QLabel* count = nullptr;
        CSelectorCombo* selector = nullptr;
        CParmEdit* name = nullptr;
        CSelectorCombo* partner = nullptr;
        ModelRow coefficient;
        std::vector<int> listed;   // the set at each list position
        std::vector<int> partners; // the carrier of each partner item, -1 the empty one
        int position = -1;
    };

    void BuildModelRow(int index, const ModelRowIds& ids, QGridLayout* grid, int gridRow);
    QGroupBox* BuildProcessSection(int kind);
    void FillModels(ModelRow& row, std::initializer_list<uint32_t> models, ModelTable table);
    void ShowModelRow(ModelRow& row, int first, int slot, const std::string& description);
    void InvalidateCarrierPages(bool withInitialDistribution);
    int SelectedCarrier();
    const std::string& TemplateDescription(int group, int position);
    int SelectedProcessFirst(int kind);

    QLabel* m_count = nullptr;
    CSelectorCombo* m_selector = nullptr;
    CParmEdit* m_name = nullptr;
    CParmEdit* m_shortName = nullptr;
    QLabel* m_chargeLabel = nullptr;
    CParmEdit* m_charge = nullptr;
    QLabel* m_massLabel = nullptr;
    CParmEdit* m_mass = nullptr;
    std::array<ModelRow, 3> m_models;
    std::array<ProcessSection, 3> m_processes;
};
