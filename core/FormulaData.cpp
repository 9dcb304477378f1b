/*
 * Keeps the tables of global parameters, subroutines, library functions and arrays, whose entries
 * lie in vectors beside a separate count field. The count is used only as far as the vectors it is
 * checked against reach. Adding an entry first brings the vectors to a common length, so that its
 * parts share one index, and removing a subroutine erases the same index from each vector that has
 * it.
 */
#include "core/FormulaData.h"

#include "formula/ArrayRuntime.h"

#include <algorithm>

namespace {

// The count field, never beyond the entries that exist.
int Bounded(int32_t count, std::initializer_list<size_t> sizes)
{
    // A negative count becomes 0 before it turns unsigned. A count of 5 with sizes 7 and 3 gives
    // 3.
    size_t limit = std::max(count, 0);
    for (size_t size : sizes)
        limit = std::min(limit, size);
    return static_cast<int>(limit);
}

} // namespace

int GlobalParameters::Count() const
{
    return Bounded(count, {parameters.size(), values.size()});
}

int Subroutines::Count() const
{
    return Bounded(count, {texts.size(), equations.size(), codes.size(), arguments.size()});
}

void Subroutines::Remove(int k)
{
    // subDepends is indexed by subroutine, so the remaining codes must lose place k as well, or
    // their later entries would refer to the wrong subroutines.
    if (!RemoveEntry(k))
        return;
    for (formula::OPDATA& code : codes)
        if (k < static_cast<int>(code.subDepends.size()))
            code.subDepends.erase(code.subDepends.begin() + k);
}

bool Subroutines::RemoveEntry(int k)
{
    const int n = Count();
    if (k < 0 || k >= n)
        return false;
    texts.erase(texts.begin() + k);
    equations.erase(equations.begin() + k);
    codes.erase(codes.begin() + k);
    arguments.erase(arguments.begin() + k);
    // Window states can be fewer than the subroutines, since Add does not create them.
    if (k < static_cast<int>(views.size()))
        views.erase(views.begin() + k);
    if (k < static_cast<int>(editStates.size()))
        editStates.erase(editStates.begin() + k);
    count = n - 1;
    // The entries from k on have moved down a place, so the index each one stores must follow.
    for (int j = k; j < static_cast<int>(views.size()); ++j)
        views[j].subroutine = j;
    for (int j = k; j < static_cast<int>(editStates.size()); ++j)
        if (editStates[j])
            editStates[j]->subroutineMoved(j);
    return true;
}

int Subroutines::Add(std::string name, std::string text, formula::FUNCARGINFO formals)
{
    const int index = Count();
    // Cuts off entries beyond the count: with a count of 2 and four texts, the new text still
    // lands at index 2, beside its equation and code.
    texts.resize(index);
    equations.resize(index);
    codes.resize(index);
    arguments.resize(index);
    texts.push_back(std::move(text));
    equations.emplace_back().name = std::move(name);
    codes.emplace_back();
    arguments.push_back(std::move(formals));
    // Its window state comes with its first window (CompleteWindowStates).
    views.resize(std::min(views.size(), static_cast<size_t>(index)));
    editStates.resize(std::min(editStates.size(), static_cast<size_t>(index)));
    count = index + 1;
    return index;
}

void Subroutines::CompleteWindowStates(const PRGVIEWDATA& defaults)
{
    const size_t n = static_cast<size_t>(Count());
    // Existing window states are kept, missing ones start as copies of the defaults, and surplus
    // ones are cut.
    views.resize(std::max(views.size(), n), defaults);
    views.resize(n);
    editStates.resize(n);
    for (size_t j = 0; j < n; ++j) {
        views[j].subroutine = static_cast<int32_t>(j);
        views[j].graph = views[j].formula = -1;
    }
}

int DllFunctions::Count() const
{
    return Bounded(count, {functions.size()});
}

void DllFunctions::Append(const std::string& path, const std::string& exportName, const std::string& programName,
                          int32_t argumentCount, bool load)
{
    // Count() looks at functions alone, so the other three vectors may be lengthened here as well
    // as cut.
    const size_t n = static_cast<size_t>(Count());
    paths.resize(n);
    declarations.resize(n);
    functions.resize(n);
    files.resize(n);
    std::optional<platform::FileIdentity> file;
    // Without load the entry stays unbound but still takes its place in the list.
    formula::UserFunction function{programName, argumentCount, nullptr, nullptr};
    if (load)
        function = BindDllFunction(path, exportName, programName, argumentCount, file);
    paths.push_back(path);
    declarations.push_back(exportName);
    functions.push_back(std::move(function));
    files.push_back(file);
    count = static_cast<int32_t>(n + 1);
}

formula::UserFunction BindDllFunction(const std::string& path, const std::string& exportName,
                                      const std::string& programName, int32_t argumentCount,
                                      std::optional<platform::FileIdentity>& file)
{
    formula::UserFunction function{programName, argumentCount, nullptr, nullptr};
    file.reset();
    // Only an absolute path is loaded; any other gives an unbound function and no file identity.
    if (path.empty() || path.front() != '/')
        return function;
    // The identity is recorded whether or not the library then loads.
    file = platform::IdentifyFile(path);
    if (std::shared_ptr<formula::UserLibrary> library = formula::UserLibrary::load(path))
        formula::BindUserFunction(function, library, exportName, argumentCount);
    // The binding names the function by its export; programs call it by theirs.
    function.name = programName;
    // A function without an address must not keep the library loaded through its shared pointer.
    if (!function.address)
        function.library.reset();
    return function;
}

uint64_t UserArrays::DataBytes() const
{
    uint64_t bytes = 0;
    for (int i = 0; i < Bounded(count, {arrays.size()}); ++i) {
        const formula::ARRAYDATA& array = arrays[static_cast<size_t>(i)];
        if (array.data && array.memorySize > 0)
            bytes += static_cast<uint64_t>(array.memorySize);
    }
    return bytes;
}

void UserArrays::FreeData()
{
    for (int i = 0; i < Bounded(count, {arrays.size()}); ++i)
        formula::FreeArrayData(arrays[static_cast<size_t>(i)]);
}

bool IsSoundTimeSet(const SPECPOINTSET& set)
{
    // A NaN time fails these comparisons, so such a set is refused, as is one whose first and last
    // times are equal.
    return set.count >= 2 && set.count <= kMostSetTimes && set.firstTime >= -1e150 && set.firstTime < set.lastTime &&
        set.lastTime <= 1e150;
}
