/*
 * Decides record by record what a paste does with a checked name. The "to All" answers and the
 * soft conflicts are kept between calls and never reset, so each paste needs its own object.
 */
#include "program/PasteProtocol.h"

#include "platform/StringTable.h"
#include "platform/TextFormat.h"
#include "program/ArrayStrings.h"

namespace program {

PasteProtocol::Step PasteProtocol::Next(const IdentifierCheck& check, int listSize,
                                        const std::function<int()>& askOverwrite)
{
    if (check.accepted) {
        m_conflicts.insert(m_conflicts.end(), check.conflicts.begin(), check.conflicts.end());
        return Step::Insert;
    }
    // A position outside the list means that the name was refused for another reason, with nothing
    // here to replace.
    const bool inList = check.position >= 0 && check.position < listSize;
    if (inList && m_yesToAll)
        return Step::Replace;
    if (m_noToAll)
        return Step::Skip;
    if (!inList)
        return Step::Warn;
    // Reached only while neither "to All" flag is set, so at most one of them ever becomes true.
    switch (askOverwrite()) {
    case OverwriteYesToAll: m_yesToAll = true; return Step::Replace;
    case OverwriteYes: return Step::Replace;
    case OverwriteNoToAll: m_noToAll = true; return Step::Skip;
    case OverwriteCancel: return Step::Stop;
    default: return Step::Skip;
    }
}

std::string PasteProtocol::RefusalMessage(const IdentifierCheck& check, const std::string& name)
{
    RegisterArrayStrings();
    return check.message + platform::formatText(platform::loadString(array_ids::ObjectNotPasted), {name});
}

} // namespace program
