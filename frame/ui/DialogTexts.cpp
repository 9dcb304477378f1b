/*
 * Looks up a dialog's texts by an id made from the dialog and control numbers. Each lookup calls
 * Register first, so the shared tables and the dialog's English texts are in place before
 * loadString; the once flag makes repeated calls harmless.
 */
#include "frame/ui/DialogTexts.h"

#include "frame/DialogStrings.h"
#include "frame/FrameStrings.h"

#include <vector>

namespace frame {

void DialogTexts::Register() const
{
    std::call_once(m_once, [this] {
        RegisterFrameStrings();
        RegisterDialogStrings();
        std::vector<platform::StringEntry> entries;
        entries.reserve(m_english.size());
        for (const platform::StringEntry& entry : m_english)
            entries.push_back({platform::DialogTextId(m_dialog, entry.id), entry.text});
        platform::addBuiltInStrings(entries);
    });
}

QString DialogTexts::operator()(uint32_t control) const
{
    return shared(platform::DialogTextId(m_dialog, control));
}

QString DialogTexts::shared(uint32_t id) const
{
    Register();
    return QString::fromStdString(platform::loadString(id));
}

} // namespace frame
