#pragma once
// "Interface transmission" (dialog 114): one interface at a time, the layer
// or end on its left (side 0) and on its right (side 1). For the shown
// carrier of each side the user chooses whether the interface blocks it, is
// an ohmic contact, is transparent or a potential barrier, which carrier of
// the other layer it becomes, the barrier height, the injection model and,
// at an electrode, the Schottky effect. The rules live in
// editor::InterfaceTransmission; the page shows them.
#include <array>

#include "editor/InterfaceTransmission.h"
#include "editor/ui/ParmPage.h"

class CSelectorCombo;
class QCheckBox;
class QRadioButton;

class CTransmissionPage : public CParmPage {
public:
    static constexpr uint32_t kDialogId = 114;
    // Control identifiers of side 0 and side 1.
    struct SideIds {
        uint32_t layer, carrierLabel, carrier, blocks, ohmic, transparent, barrier, partnerLabel, partner, barrierLabel,
            barrierEdit, injectionLabel, model, value, modelButton, unitFlux, unitCurrent, schottky, concentrationBox,
            concentrationName, concentration;
    };
    static constexpr SideIds kIds[2] = {
        {1233, 1235, 1236, 1191, 1192, 1204, 1205, 1252, 1237, 1245, 1239,
         1414, 1415, 1416, 1417, 1424, 1418, 1426, 1454, 1455, 1248},
        {1242, 1243, 1244, 1193, 1194, 1206, 1207, 1253, 1249, 1246, 1247,
         1420, 1421, 1419, 1422, 1425, 1423, 1427, 1456, 1457, 1251},
    };

    explicit CTransmissionPage(PageSheet& sheet);

    void ShowValues() override;

    // What the controls of side `side` do.
    void OnLayerChosen(int side, int item);
    void OnCarrierChosen(int side, int item);
    void OnEdgeButton(int side, int value);
    void OnPartnerChosen(int side, int item);
    void OnInjectionModelChosen(int side, int model);
    void OnValueKillFocus(int side);
    void OnBarrierKillFocus(int side);
    void OnConcentrationKillFocus(int side);
    void OnModelParameters(int side);
    void OnSchottky(int side, bool on);
    void OnConcentrationBox(int side, bool on);

    const editor::InterfaceTransmission& rules() const { return m_rules; }

private:
    struct Side {
        CSelectorCombo* layer = nullptr;
        QLabel* carrierLabel = nullptr;
        CSelectorCombo* carrier = nullptr;
        std::array<QRadioButton*, 4> buttons{};
        QLabel* partnerLabel = nullptr;
        QComboBox* partner = nullptr;
        QLabel* barrierLabel = nullptr;
        CParmEdit* barrier = nullptr;
        QLabel* injectionLabel = nullptr;
        QComboBox* model = nullptr;
        CParmEdit* value = nullptr;
        QPushButton* modelButton = nullptr;
        QLabel* unitFlux = nullptr;
        QLabel* unitCurrent = nullptr;
        QCheckBox* schottky = nullptr;
        QCheckBox* concentrationBox = nullptr;
        QLabel* concentrationName = nullptr;
        CParmEdit* concentration = nullptr;
    };
    QWidget* BuildSide(int side);
    void ShowSide(int side);
    void FillLayerCombo(int side);
    void FillCarrierCombo(int side, const editor::TransmissionSide& view);
    void FillPartnerCombo(int side, const editor::TransmissionSide& view);
    void ShowInjection(int side, const editor::TransmissionSide& view);
    // A handler of a layer side makes its layer current with the carrier its
    // combo shows.
    void TakeSide(int side);
    void ReadField(int side, int parm, CParmEdit* edit);
    QString LayerItemText(int layer) const;
    QString CarrierItemText(int layer, int carrier) const;
    QString CarrierShortName(int layer, int carrier) const;

    editor::InterfaceTransmission m_rules;
    std::array<Side, 2> m_sides;
};
