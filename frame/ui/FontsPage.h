#pragma once
#include "frame/ui/OptionsPage.h"

class QCheckBox;
class QComboBox;
class QListWidget;

namespace frame {

// "Graph fonts": the font of tick labels, the legend and text labels. One
// kind is edited at a time; its face, size and border go on Apply into every
// font whose "Apply to ..." box is ticked.
class CFontsPage : public COptionsPage {
public:
    static constexpr uint32_t kDialogId = 4111;
    static void RegisterStrings();
    explicit CFontsPage(OptionsPageSheet& sheet);

    QListWidget* kindList() const { return m_kinds; }
    QComboBox* faceList() const { return m_faces; }
    QComboBox* sizeList() const { return m_sizes; }
    QCheckBox* borderBox() const { return m_border; }
    QCheckBox* fontBox(int kind) const { return m_fontBoxes[static_cast<size_t>(kind)]; }

protected:
    void ShowValues() override;

private:
    GraphFontChoice& selected() const;

    QListWidget* m_kinds;
    QComboBox* m_faces;
    QComboBox* m_sizes;
    QCheckBox* m_border;
    std::array<QCheckBox*, 4> m_fontBoxes = {};
};

} // namespace frame
