#pragma once
#include "frame/ui/OptionsPage.h"

class QLineEdit;

namespace frame {

// "Time (t) multiplier" and "Coordinate (x) multiplier": one number, read
// when the edit loses the focus after a change, above 0 and at most 1e150.
class CMultiplierPage : public COptionsPage {
public:
    static constexpr uint32_t kDialogId = 4112;
    static void RegisterStrings();
    CMultiplierPage(OptionsPageSheet& sheet, bool timeMultiplier);

    QLineEdit* edit() const { return m_edit; }
    bool ValidatePending() override;

protected:
    void ShowValues() override;

private:
    double& value() const;

    bool m_time;
    QLineEdit* m_edit;
};

} // namespace frame
