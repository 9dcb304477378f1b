#pragma once
#include "frame/ui/OptionsPage.h"

class QComboBox;

namespace frame {

// "Number format": the project's three number formats as a digit count and
// when the exponent is written.
class CNumberFormatPage : public COptionsPage {
public:
    static constexpr uint32_t kDialogId = 4118;
    static void RegisterStrings();
    explicit CNumberFormatPage(OptionsPageSheet& sheet);

    QComboBox* digitsList(int format) const { return m_digits[static_cast<size_t>(format)]; }
    QComboBox* exponentList(int format) const { return m_exponents[static_cast<size_t>(format)]; }

protected:
    void ShowValues() override;

private:
    void ShowFormat(int format);

    std::array<QComboBox*, 3> m_digits = {};
    std::array<QComboBox*, 3> m_exponents = {};
};

} // namespace frame
