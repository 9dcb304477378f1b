#pragma once
// The base of the per-layer pages: the layer controls at their top (the
// number of layers, "Add or delete a layer", the layer selector, the layer
// name and where it stands in the function names), and the layer the page
// shows.
#include "editor/ui/ParmPage.h"

class CSelectorCombo;
class QCheckBox;
class QGridLayout;
class QPushButton;

class CLayerParmPage : public CParmPage {
public:
    // Control identifiers of the layer controls.
    static constexpr uint32_t kLayerCount = 1045, kAddOrDeleteLayer = 1205, kSelectedLayerLabel = 1206,
                              kLayerSelector = 1207, kLayerName = 1208, kNameBefore = 1326, kNameAfter = 1214;

    CLayerParmPage(PageSheet& sheet, uint32_t dialogId, const char* className);

    void ShowLayer() override;
    void ShowLayerOptions() override;

    // What the layer controls do.
    void OnLayerSelected(int index);
    void OnLayerNameKillFocus();
    void OnAddOrDeleteLayer();
    void OnNamePlacement(uint32_t box, bool checked);

protected:
    // Asked before the layer controls show or change another layer; a page
    // whose layer may not be left yet says why and returns false.
    virtual bool MayLeaveLayer() { return true; }
    // The shown layer's record.
    int Layer() const { return m_shownLayer; }
    // The first parameter of set `set` of `group` in the shown layer, -1
    // when the layer or the set does not exist.
    int SetFirst(int group, int set);
    // The set's name as lists show it; empty when it does not exist.
    std::string SetName(int group, int set);
    // A carrier's short name printed with its number, for partner lists.
    QString ShortName(int carrier);
    // The page's own controls go below the layer controls.
    QGridLayout* m_body = nullptr;

private:
    QLabel* m_count = nullptr;
    QPushButton* m_addOrDelete = nullptr;
    CSelectorCombo* m_selector = nullptr;
    CParmEdit* m_name = nullptr;
    QCheckBox* m_before = nullptr;
    QCheckBox* m_after = nullptr;
};
