#pragma once
// The check and enable states of a dialog's buttons, kept apart from the
// widgets so that a dialog's rules run in tests; the buttons are named by
// their identifiers.
#include <algorithm>
#include <array>
#include <cstddef>

namespace modeldata {

template <typename Button, size_t N> class ButtonStates {
public:
    struct State {
        bool checked = false;
        bool enabled = true;
    };

    explicit constexpr ButtonStates(const std::array<Button, N>& buttons)
        : m_buttons(buttons)
    {
    }

    const State& state(Button button) const { return m_states[Index(button)]; }
    void Set(Button button, bool checked) { m_states[Index(button)].checked = checked; }
    void Enable(Button button, bool enabled) { m_states[Index(button)].enabled = enabled; }
    const std::array<Button, N>& buttons() const { return m_buttons; }

private:
    size_t Index(Button button) const
    {
        return static_cast<size_t>(std::find(m_buttons.begin(), m_buttons.end(), button) - m_buttons.begin());
    }

    std::array<Button, N> m_buttons;
    std::array<State, N> m_states{};
};

// Shows the states of `choices` in the widgets `buttons` (identifier to
// button), as a dialog does after every click.
template <typename Choices, typename Widgets> void ShowButtonStates(const Choices& choices, const Widgets& buttons)
{
    for (const auto& [id, button] : buttons) {
        button->setChecked(choices.state(id).checked);
        button->setEnabled(choices.state(id).enabled);
    }
}

} // namespace modeldata
