#pragma once
// "External parameters" (dialog 129): temperature, the electrodes, the edge
// coordinates, the electrode potentials, the external circuit with its
// picture, and the time dependence of the voltage source. The rules live in
// editor/ExternalParameters; the page shows them.
#include <array>
#include <map>

#include "editor/ui/ParmPage.h"

class CCircuitPicture;
class QRadioButton;

class CExternalParmsPage : public CParmPage {
public:
    static constexpr uint32_t kDialogId = 129;
    static constexpr uint32_t kTwoElectrodes = 1336, kLeftElectrode = 1337, kRightElectrode = 1338, kX0Entered = 1339,
                              kX1Entered = 1340, kVariedLeft = 1351, kVariedRight = 1352, kSourceFollows = 1372,
                              kSourceValue = 1373, kVoltageType = 1357;
    struct RowIds {
        uint32_t label, edit, unit;
    };
    static constexpr RowIds kRows[4] = {{1354, 1353, 1358}, {1356, 1355, 1359}, {1361, 1360, 1362}, {1364, 1363, 1365}};

    explicit CExternalParmsPage(PageSheet& sheet);

    void ShowValues() override;
    bool OnKillActive() override;

    void OnFieldKillFocus(uint32_t control);
    void OnRowKillFocus(int row);
    void OnButton(uint32_t control);
    void OnVoltageTypeSelected(int type);

    CCircuitPicture* picture() const { return m_picture; }

private:
    void ShowField(uint32_t control, bool activate = false);
    void Clear(uint32_t control);
    void ShowVoltageParameters(int type);
    void ShowSourceTexts();
    void ShowSourceButtons();
    bool CheckVoltageSettings();

    std::map<uint32_t, CParmEdit*> m_fields;
    std::map<uint32_t, QLabel*> m_labels; // by the edit they label
    std::map<uint32_t, QRadioButton*> m_buttons;
    QComboBox* m_voltageType = nullptr;
    std::array<QLabel*, 4> m_rowLabels{};
    std::array<CParmEdit*, 4> m_rowEdits{};
    std::array<QLabel*, 4> m_rowUnits{};
    CCircuitPicture* m_picture = nullptr;
};
