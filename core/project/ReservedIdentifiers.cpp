#include "core/project/ReservedIdentifiers.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "core/UniqueIdentifier.h"
#include "platform/NoCase.h"

namespace {

// The first step whose names came after the writer's version: a later a or
// b, or the same version from a build date on (an equal date counts as
// later, a date of 0 as any build).
int FirstReservedEntry(const ReservedSinceTables& tables, const ProjectFileWriter& writer)
{
    const int32_t a = writer.version[0], b = writer.version[1];
    for (const ReservedSinceStep& step : tables.steps) {
        if (step.versionA > a || (step.versionA == a && step.versionB > b) ||
            (step.versionA == a && step.versionB == b && step.buildDate >= writer.buildDate))
            return step.firstEntry;
    }
    return static_cast<int>(tables.names.size());
}

// A name field of the image as a text and how to set it.
struct NameSlot {
    std::string name;
    std::function<void(const std::string&)> set;
};

template <size_t N> NameSlot SlotOf(FixedText<N>& text)
{
    return {std::string(FixedTextView(text)), [&text](const std::string& name) { SetFixedText(text, name); }};
}

// The array's name: the first 1001 bytes of its record.
NameSlot SlotOf(ArrayDataImage& record)
{
    constexpr size_t kNameBytes = 1001;
    const char* bytes = reinterpret_cast<const char*>(record.data());
    return {std::string(bytes, strnlen(bytes, kNameBytes)), [&record](const std::string& name) {
                std::memset(record.data(), 0, kNameBytes);
                std::memcpy(record.data(), name.data(), std::min(name.size(), kNameBytes - 1));
            }};
}

class Renamer {
public:
    explicit Renamer(ProjectImage& image)
    {
        for (SubroutineEntry& s : image.subroutines)
            m_subroutines.push_back(SlotOf(s.eqData.name));
        for (UserArrayEntry& a : image.arrays)
            m_arrays.push_back(SlotOf(a.record));
        for (ParameterImage& p : image.globalParameters)
            m_globals.push_back(SlotOf(p.name));
        for (UserLibraryFunction& f : image.libraries)
            m_libraries.push_back({f.callName, [&f](const std::string& name) { f.callName = name; }});
        for (SubroutineEntry& s : image.subroutines)
            m_programs.push_back(LocalsOf(s.eqData));
        for (GRAPHRECORD& graph : image.graphs)
            for (GraphFormulaRecord& formula : graph.formulas)
                m_programs.push_back(LocalsOf(formula.eqData));
    }

    // Renames the last item of each list that bears `reserved`.
    bool Rename(std::string_view reserved)
    {
        bool renamed = false;
        for (std::vector<NameSlot>* list : {&m_subroutines, &m_arrays, &m_globals, &m_libraries})
            renamed = RenameLast(*list, reserved, nullptr) || renamed;
        for (std::vector<NameSlot>& locals : m_programs)
            renamed = RenameLast(locals, reserved, &locals) || renamed;
        return renamed;
    }

private:
    static std::vector<NameSlot> LocalsOf(EqDataRecord& eq)
    {
        std::vector<NameSlot> locals;
        const int32_t count = std::clamp<int32_t>(eq.localCount, 0, formula::kMaxLocalParameters);
        for (int32_t i = 0; i < count; ++i)
            locals.push_back(SlotOf(eq.locals[i].name));
        return locals;
    }

    bool RenameLast(std::vector<NameSlot>& list, std::string_view reserved, const std::vector<NameSlot>* locals)
    {
        for (auto slot = list.rbegin(); slot != list.rend(); ++slot) {
            if (!platform::EqualNoCase(slot->name, reserved))
                continue;
            const std::string name = MakeUniqueIdentifier(std::string(reserved) + "_", TakenNames(locals));
            slot->set(name);
            slot->name = name;
            return true;
        }
        return false;
    }

    // The names a new name must differ from: the project's objects and the
    // local parameters of the program whose local is renamed.
    std::vector<std::string_view> TakenNames(const std::vector<NameSlot>* locals) const
    {
        std::vector<std::string_view> names;
        for (const std::vector<NameSlot>* list : {&m_subroutines, &m_arrays, &m_globals, &m_libraries, locals})
            if (list)
                for (const NameSlot& slot : *list)
                    names.push_back(slot.name);
        return names;
    }

    std::vector<NameSlot> m_subroutines;
    std::vector<NameSlot> m_arrays;
    std::vector<NameSlot> m_globals;
    std::vector<NameSlot> m_libraries;
    std::vector<std::vector<NameSlot>> m_programs; // the locals of each subroutine and formula
};

} // namespace

std::vector<ReservedName> RenameReservedIdentifiers(ProjectImage& image, const ReservedSinceTables& tables)
{
    std::vector<ReservedName> renamed;
    Renamer renamer(image);
    for (size_t i = static_cast<size_t>(FirstReservedEntry(tables, image.header.writer)); i < tables.names.size(); ++i)
        if (renamer.Rename(ReservedNameText(tables.names[i])))
            renamed.push_back(tables.names[i]);
    return renamed;
}
