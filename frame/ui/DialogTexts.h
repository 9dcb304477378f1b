#pragma once
// The texts of one dialog by identifier: its English table, numbered by
// control, goes into the module's built-in strings on first use (with the
// frame's shared button texts), and each text is read in the active
// language, so that a language table can replace it.
#include "platform/StringTable.h"

#include <QString>

#include <mutex>
#include <span>

namespace frame {

class DialogTexts {
public:
    // `english` holds control numbers (0: the caption) and their texts; the
    // identifier of each is DialogTextId(dialog, control).
    constexpr DialogTexts(uint32_t dialog, std::span<const platform::StringEntry> english)
        : m_dialog(dialog)
        , m_english(english)
    {
    }
    DialogTexts(const DialogTexts&) = delete;
    DialogTexts& operator=(const DialogTexts&) = delete;

    // The text of `control` of this dialog.
    QString operator()(uint32_t control) const;
    // A text of another table (the frame's "OK", "Cancel"), by its identifier.
    QString shared(uint32_t id) const;
    // Puts the English table into the built-in strings; repeating it is
    // harmless.
    void Register() const;

private:
    uint32_t m_dialog;
    std::span<const platform::StringEntry> m_english;
    mutable std::once_flag m_once;
};

} // namespace frame
