#pragma once
// The threshold for hiding new curves as the dialogs that make free curves
// edit it: "Hide all new curves", "Hide new curves when the total
// number of plotted curves reaches" and the number. The value keeps the
// settings' encoding: v >= 0 hides new curves from v plotted curves on, a
// negative v hides all and keeps ~v for the number.
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class QLineEdit;
class QRadioButton;

namespace frame {

class CHideThresholdBox : public QWidget {
public:
    static constexpr uint32_t kDialogId = 4127;
    static void RegisterStrings();

    // The number is read between 0 and `upper` (its text `upperText`), in
    // the alternative wording when asked.
    CHideThresholdBox(QWidget* parent, double upper, std::string upperText, bool alternativeWording);

    // Shows `threshold` (encoded); the edit counts as unchanged.
    void SetThreshold(int32_t threshold);
    int32_t threshold() const { return m_threshold; }
    // Reads the edit when it was changed; false after the number entry told
    // why it refused (the focus back in the edit). The refusal's code goes
    // to `code` when given.
    bool ReadPending(int* code = nullptr);

    QRadioButton* hideAllButton() const { return m_hideAll; }
    QRadioButton* hideFromButton() const { return m_hideFrom; }
    QLineEdit* edit() const { return m_edit; }

    // The user chose a button or typed in the edit.
    std::function<void()> changed;

private:
    void Show();
    void OnHideAll();
    void OnHideFrom();

    double m_upper;
    std::string m_upperText;
    bool m_alternativeWording;
    int32_t m_threshold = 0;
    QRadioButton* m_hideAll;
    QRadioButton* m_hideFrom;
    QLineEdit* m_edit;
};

} // namespace frame
