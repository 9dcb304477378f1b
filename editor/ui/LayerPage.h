#pragma once
// "Layer thickness and other parameters" (dialog 117): the thickness and the
// high-frequency permittivity of the layer chosen in the layer selector. A
// new thickness moves the free end of the system.
#include "editor/ui/LayerParmPage.h"

class CLayerPage : public CLayerParmPage {
public:
    static constexpr uint32_t kDialogId = 117;
    static constexpr uint32_t kThicknessEdit = 1007, kPermittivityEdit = 1009, kThicknessLabel = 1047,
                              kPermittivityLabel = 1048;
    static constexpr int kThickness = 8, kPermittivity = 9;

    explicit CLayerPage(PageSheet& sheet);

    void ShowValues() override;
    void OnThicknessKillFocus();
    void OnPermittivityKillFocus();

private:
    QLabel* m_thicknessLabel = nullptr;
    QLabel* m_permittivityLabel = nullptr;
    CParmEdit* m_thickness = nullptr;
    CParmEdit* m_permittivity = nullptr;
};
