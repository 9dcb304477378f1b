/*
 * Turns numbers, titles and layer names into table cells and paths, and reads cells and file names
 * back. The text after the last "=" of a file name is found in one place, which serves both the
 * reading of a time and the sorting of files. Sorting first builds one key per path, then orders
 * indices by these keys and moves the paths into that order. Names of layers pass through
 * PathComponent before they become part of a path.
 */
#include "tables/ModelDataText.h"

#include "core/StoreCounts.h"
#include "interface/PluginInterface.h"
#include "platform/NumberText.h"
#include "platform/TextFormat.h"
#include "platform/TextLines.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <numeric>

namespace modeldata {

namespace {

// No comma option here, unlike ReadCell: "x_t=1,5" gives the time 1.5 to TimeFromFileName, but
// sorts by its name.
constexpr platform::DecimalOptions kSortNumber{.exponentD = true};

// The time text of a file name: the last non-empty piece between "=" signs.
std::string_view TimeText(std::string_view stem)
{
    // Trailing signs are dropped first, so "x_t3=1.5=" still gives "1.5". A stem without any sign
    // is returned whole, and one of signs only gives an empty text.
    size_t end = stem.size();
    while (end > 0 && stem[end - 1] == '=')
        --end;
    const size_t sign = stem.substr(0, end).find_last_of('=');
    return sign == std::string_view::npos ? stem.substr(0, end) : stem.substr(sign + 1, end - sign - 1);
}

// How a profile file's name sorts: by its time when the time text is
// exactly a number, else by its lower-case name.
struct SortKey {
    bool numeric = false;
    double time = 0.0;
    std::string name;
};

SortKey KeyOf(std::string_view path)
{
    SortKey key;
    key.name = platform::FileStem(path);
    // The text is a view into key.name, so it must be parsed before the name is changed to lower
    // case below.
    const std::string_view text = TimeText(key.name);
    key.numeric = !text.empty() && platform::parseDecimal(text, key.time, kSortNumber) == text.size();
    std::transform(key.name.begin(), key.name.end(), key.name.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return key;
}

int Compare(const SortKey& a, const SortKey& b)
{
    // One key without a number sends both to the name order. This can form a cycle: "x_t=10"
    // precedes "x_t=5a" and that precedes "x_t=9" by name, yet 9 precedes 10 by number.
    if (!a.numeric || !b.numeric) {
        const int order = a.name.compare(b.name);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    if (a.time < b.time)
        return -1;
    return a.time == b.time ? 0 : 1;
}

} // namespace

void AppendCell(std::string& line, double value, bool single)
{
    static const platform::DoubleFormatter singleCell("%-.6e");
    static const platform::DoubleFormatter doubleCell("%-.14e");
    (single ? singleCell : doubleCell).Append(value, line);
}

std::string HeaderCell(std::string_view name)
{
    if (name.find_first_not_of('\t') == std::string_view::npos)
        return " ";
    return std::string(name);
}

size_t ReadCell(std::string_view cell, bool functionColumn, double& value)
{
    // Suffixes such as "#INF" count only in function columns; in a time or coordinate cell the
    // conversion stops before the cell's end, and the caller sees a length that is too short.
    const platform::DecimalOptions options{.exponentD = true, .commaAsPoint = true, .infNanSuffixes = functionColumn};
    return platform::parseDecimal(cell, value, options);
}

std::string TimeInName(double t)
{
    // The width of 21 pads a positive time with a leading blank, which becomes part of the file
    // name; a minus sign uses that place.
    return platform::formatDouble(t, "%21.13e");
}

std::string PathComponent(std::string_view name)
{
    std::string component(name);
    std::replace(component.begin(), component.end(), '/', '_');
    std::replace(component.begin(), component.end(), '\\', '_');
    // Runs after the slashes are replaced; "" becomes "_" and ".." becomes "_..", so the result is
    // never empty.
    if (component.empty() || component == "." || component == "..")
        component.insert(0, "_");
    return component;
}

std::vector<std::string> LayerFileNames(const MODELRECORD& model)
{
    std::vector<std::string> names(static_cast<size_t>(RecordCount(model)));
    for (size_t r = 1; r < names.size(); ++r) {
        const LAYERRECORD& record = model.records[r];
        // The length is bounded by the field's size, as a name may fill it without a terminating
        // zero.
        const std::string stored(record.name, strnlen(record.name, sizeof record.name));
        std::string name = PathComponent(platform::formatText(stored, {static_cast<int>(r)}));
        // Compares with the names already given to earlier layers: if layers 1 and 2 are both
        // "Sand", they get "Sand" and "Sand (2)".
        if (std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(r), name) !=
            names.begin() + static_cast<std::ptrdiff_t>(r))
            name += " (" + std::to_string(r) + ")";
        names[r] = std::move(name);
    }
    return names;
}

std::vector<std::string> LayerFolders(std::vector<std::string> folders, const std::vector<std::string>& layerNames)
{
    std::vector<std::string> named;
    for (size_t r = 1; r < layerNames.size(); ++r) {
        const auto found = std::find_if(folders.begin(), folders.end(), [&](const std::string& folder) {
            // The folder ends with "/", so its own name is the last part of its parent path.
            return std::filesystem::path(folder).parent_path().filename().string() == layerNames[r];
        });
        // One layer without a folder of its name drops all matches, so named and unnamed folders
        // are never mixed.
        if (found == folders.end())
            return folders;
        named.push_back(*found);
    }
    return named;
}

std::string ProfileFileName(const std::string& folder, const std::string* layer, double t)
{
    const std::string stem = layer ? "x_" + PathComponent(*layer) + "_t=" : std::string("x_t=");
    return folder + stem + TimeInName(t) + ".txt";
}

std::string DefaultProfileFileName(const double* t)
{
    return t ? "x_t=" + TimeInName(*t) + ".txt" : std::string("x.txt");
}

std::string TimeSeriesPrefix(const std::string& folder, const std::string* layer)
{
    if (!layer)
        return folder + "x_t";
    const std::string component = PathComponent(*layer);
    return folder + component + "/x_" + component + "_t";
}

std::string TimeSeriesFileName(const std::string& prefix, int index, double t)
{
    return prefix + std::to_string(index) + "=" + TimeInName(t) + ".txt";
}

std::string ChosenFolder(const std::string& chosen)
{
    std::error_code error;
    // With the error code a missing path does not throw; it is treated as a folder. An empty
    // choice stays empty.
    if (std::filesystem::is_regular_file(chosen, error))
        return std::filesystem::path(chosen).parent_path().string() + "/";
    return chosen.empty() || chosen.back() == '/' ? chosen : chosen + "/";
}

bool TimeFromFileName(std::string_view path, double& t)
{
    const std::string stem = platform::FileStem(path);
    const std::string_view text = TimeText(stem);
    return !text.empty() && ReadCell(text, false, t) == text.size();
}

int CompareTimeFileNames(std::string_view a, std::string_view b)
{
    return Compare(KeyOf(a), KeyOf(b));
}

void SortTimeFileNames(std::vector<std::string>& paths)
{
    std::vector<SortKey> keys;
    keys.reserve(paths.size());
    for (const std::string& path : paths)
        keys.push_back(KeyOf(path));
    std::vector<size_t> order(paths.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // A stable merge sort: the mixed order of numbers and names need not be
    // transitive, and this sort stays within its range whatever it meets.
    std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return Compare(keys[a], keys[b]) < 0; });
    std::vector<std::string> sorted;
    sorted.reserve(paths.size());
    // The indices are a permutation, so each path is moved from exactly once.
    for (size_t i : order)
        sorted.push_back(std::move(paths[i]));
    paths = std::move(sorted);
}

} // namespace modeldata
