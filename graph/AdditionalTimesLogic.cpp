#include "graph/AdditionalTimesLogic.h"

#include "frame/MessageBoxes.h"
#include "graph/CurveSet.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace graph {

namespace {

constexpr uint32_t kChangeTimeSetItem = 2001; // "Change time values..."
constexpr uint32_t kChangeTimeItem = 2002;    // "Change time value..."
constexpr uint32_t kTimeAlreadyThere = 2013;  // "Time t = %s is already in the set of additional times."
constexpr uint32_t kSetNumber = 2631;         // "No. %d"
constexpr size_t kLongestAbscissaText = 2000;

void RegisterStrings()
{
    static const platform::StringEntry strings[] = {
        {2001, "Change time values..."},
        {2002, "Change time value..."},
        {2012, "Additional time"},
        {2013, "Time t = %s is already in the set of additional times."},
        {2631, "No. %d"},
    };
    static std::once_flag once;
    std::call_once(once, [] { platform::addBuiltInStrings(strings); });
}

std::string Shown(double value, const std::string& format)
{
    std::string text = platform::formatDouble(value, format);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

} // namespace

std::string AbscissaSetText(const CurveSet& curves, int32_t dataset)
{
    const XDataset& set = curves.xDataset(dataset);
    std::string text = platform::formatText("X%d (\"%s\")", {dataset + 1, set.name});
    for (size_t i = 0; i < set.members.size(); ++i) {
        const int32_t member = set.members[i];
        const std::string& name = member < 0 ? curves.freeCurve(~member).name : curves.formula(member).eqData.name;
        text += (i == 0 ? ": " : ", ") + name;
        if (text.size() >= kLongestAbscissaText && i + 1 < set.members.size()) {
            text += ", ...";
            break;
        }
    }
    return text;
}

TimeGraphEntry MakeTimeGraphEntry(int32_t window, const std::string& title, const CurveSet& curves)
{
    TimeGraphEntry entry{window, title, {}};
    for (int32_t k = 0; k < curves.xDatasetCount(); ++k)
        entry.datasets.push_back(AbscissaSetText(curves, k));
    return entry;
}

SPECPOINTSET UnsetTimeSet()
{
    return {0, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()};
}

AdditionalTimesLogic::AdditionalTimesLogic(AdditionalTimes times, std::vector<TimeGraphEntry> graphs,
                                           int32_t activeWindow, std::string numberFormat)
    : m_times(std::move(times))
    , m_graphs(std::move(graphs))
    , m_numberFormat(std::move(numberFormat))
{
    RegisterStrings();
    if (!m_graphs.empty())
        m_selectedGraph = 0;
    for (size_t i = 0; i < m_graphs.size(); ++i) {
        if (m_graphs[i].window == activeWindow)
            m_selectedGraph = static_cast<int>(i);
    }
}

std::vector<std::string> AdditionalTimesLogic::GraphTexts() const
{
    std::vector<std::string> texts;
    for (const TimeGraphEntry& graph : m_graphs)
        texts.push_back(platform::formatText("%d:  %s", {graph.window + 1, graph.title}));
    return texts;
}

std::vector<std::string> AdditionalTimesLogic::DatasetTexts() const
{
    if (m_selectedGraph < 0)
        return {};
    return m_graphs[static_cast<size_t>(m_selectedGraph)].datasets;
}

std::vector<int> AdditionalTimesLogic::ChosenDatasets() const
{
    std::vector<int> chosen;
    if (m_selectedGraph < 0)
        return chosen;
    const int32_t window = m_graphs[static_cast<size_t>(m_selectedGraph)].window;
    for (const AdditionalTimes::DatasetTimes& pair : m_times.datasets) {
        if (pair.graph == window)
            chosen.push_back(pair.dataset);
    }
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

void AdditionalTimesLogic::SaveAbscissaSelection(const std::vector<int>& chosen)
{
    if (m_selectedGraph < 0)
        return;
    const int32_t window = m_graphs[static_cast<size_t>(m_selectedGraph)].window;
    std::erase_if(m_times.datasets,
                  [window](const AdditionalTimes::DatasetTimes& pair) { return pair.graph == window; });
    for (int dataset : chosen)
        m_times.datasets.push_back({window, dataset});
}

void AdditionalTimesLogic::SelectGraph(int item, const std::vector<int>& chosenOfPrevious)
{
    SaveAbscissaSelection(chosenOfPrevious);
    m_selectedGraph = item >= 0 && item < static_cast<int>(m_graphs.size()) ? item : -1;
}

std::vector<std::string> AdditionalTimesLogic::TimeSetTexts() const
{
    RegisterStrings();
    const std::string format =
        platform::formatText("%s:  %%s <= t <= %%s, N = %%d", {platform::loadString(kSetNumber)});
    std::vector<std::string> texts;
    for (size_t i = 0; i < m_times.timeSets.size(); ++i) {
        const SPECPOINTSET& set = m_times.timeSets[i];
        const std::string numbered = platform::formatText(format, {static_cast<int>(i + 1)});
        texts.push_back(platform::formatText(
            numbered, {Shown(set.firstTime, m_numberFormat), Shown(set.lastTime, m_numberFormat), set.count}));
    }
    texts.emplace_back();
    return texts;
}

std::vector<std::string> AdditionalTimesLogic::TimeTexts() const
{
    std::vector<std::string> texts;
    for (size_t i = 0; i < m_times.singleTimes.size(); ++i)
        texts.push_back(
            platform::formatText("t%d = %s", {static_cast<int>(i + 1), Shown(m_times.singleTimes[i], m_numberFormat)}));
    texts.emplace_back();
    return texts;
}

std::optional<std::string> AdditionalTimesLogic::ChangeMenuItem(TimeList list, int row) const
{
    const bool sets = list == TimeList::Sets;
    if (sets ? !timeSet(row) : !time(row))
        return std::nullopt;
    RegisterStrings();
    return platform::loadString(sets ? kChangeTimeSetItem : kChangeTimeItem);
}

int AdditionalTimesLogic::AddTimeSet(int position, const SPECPOINTSET& set)
{
    const int count = static_cast<int>(m_times.timeSets.size());
    const int at = position < 0 || position > count ? count : position;
    m_times.timeSets.insert(m_times.timeSets.begin() + at, set);
    return at;
}

const SPECPOINTSET* AdditionalTimesLogic::timeSet(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_times.timeSets.size()))
        return nullptr;
    return &m_times.timeSets[static_cast<size_t>(index)];
}

void AdditionalTimesLogic::ChangeTimeSet(int index, const SPECPOINTSET& set)
{
    if (timeSet(index))
        m_times.timeSets[static_cast<size_t>(index)] = set;
}

void AdditionalTimesLogic::DeleteTimeSet(int index)
{
    if (timeSet(index))
        m_times.timeSets.erase(m_times.timeSets.begin() + index);
}

void AdditionalTimesLogic::ReportDuplicate(double value, void* owner) const
{
    RegisterStrings();
    frame::ShowMessageBox(platform::languageStrings().get(), owner,
                          platform::formatText(platform::loadString(kTimeAlreadyThere), {Shown(value, m_numberFormat)}),
                          nullptr, platform::mb::Ok | platform::mb::IconInformation);
}

AdditionalTimesLogic::TimeEdit AdditionalTimesLogic::AddTime(double value)
{
    std::vector<double>& times = m_times.singleTimes;
    const auto place = std::lower_bound(times.begin(), times.end(), value);
    const int index = static_cast<int>(place - times.begin());
    if (place != times.end() && *place == value)
        return {index, true};
    times.insert(place, value);
    return {index, false};
}

const double* AdditionalTimesLogic::time(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_times.singleTimes.size()))
        return nullptr;
    return &m_times.singleTimes[static_cast<size_t>(index)];
}

AdditionalTimesLogic::TimeEdit AdditionalTimesLogic::ChangeTime(int index, double value)
{
    if (!time(index) || *time(index) == value)
        return {index, false};
    std::vector<double> others = m_times.singleTimes;
    others.erase(others.begin() + index);
    if (std::find(others.begin(), others.end(), value) != others.end())
        return {index, true};
    const auto place = std::lower_bound(others.begin(), others.end(), value);
    const int moved = static_cast<int>(place - others.begin());
    others.insert(place, value);
    m_times.singleTimes = std::move(others);
    return {moved, false};
}

void AdditionalTimesLogic::DeleteTime(int index)
{
    if (time(index))
        m_times.singleTimes.erase(m_times.singleTimes.begin() + index);
}

TimeSetLogic::TimeSetLogic(SPECPOINTSET set, std::string numberFormat, TimeSetView& view)
    : m_set(set)
    , m_numberFormat(std::move(numberFormat))
    , m_view(view)
{
}

void TimeSetLogic::Fill()
{
    const bool noMinimum = !(m_set.firstTime > std::numeric_limits<double>::lowest());
    const bool noMaximum = !(m_set.lastTime < std::numeric_limits<double>::max());
    m_view.field(TimeSetField::Minimum).setText(noMinimum ? "" : Shown(m_set.firstTime, m_numberFormat));
    m_view.field(TimeSetField::Maximum).setText(noMaximum ? "" : Shown(m_set.lastTime, m_numberFormat));
    m_view.field(TimeSetField::Count).setText(std::to_string(m_set.count));
    m_changed = {noMinimum, noMaximum, m_set.count < 2};
}

bool TimeSetLogic::Read()
{
    const platform::StringTable* strings = platform::languageStrings().get();
    void* owner = m_view.owner();
    double minimum = m_set.firstTime;
    double maximum = m_set.lastTime;
    double count = m_set.count;
    // A new tMin is checked against tMax too, so that no set ends before it starts.
    if (m_changed[0])
        m_changed[1] = true;
    if (m_changed[0] &&
        frame::ReadNumberFromEdit(owner, &m_view.field(TimeSetField::Minimum), minimum, "tMin", 0, -1e150, "-1e150", 0,
                                  1e150, "1e150", strings, 1, 1, 0, 1, nullptr) != frame::entry::Ok)
        return false;
    if (m_changed[1] &&
        frame::ReadNumberFromEdit(owner, &m_view.field(TimeSetField::Maximum), maximum, "tMax", 1, minimum, "tMin", 0,
                                  1e150, "1e150", strings, 1, 1, 0, 1, nullptr) != frame::entry::Ok)
        return false;
    if (m_changed[2] &&
        frame::ReadNumberFromEdit(owner, &m_view.field(TimeSetField::Count), count, "N", 0, 1.999999, "2", 0,
                                  kMostSetTimes, "1e8", strings, 1, 1, 0, 1, nullptr) != frame::entry::Ok)
        return false;
    m_set = {static_cast<int32_t>(std::floor(count + 0.5)), minimum, maximum};
    return true;
}

} // namespace graph
