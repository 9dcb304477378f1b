#include "analysis/MergedTimeList.h"

#include "analysis/FitSources.h"
#include "core/ModelHost.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace analysis {

std::vector<double> TimeSetValues(const SPECPOINTSET& set)
{
    std::vector<double> values;
    if (set.count < 1)
        return values;
    values.reserve(static_cast<size_t>(set.count));
    const long double first = set.firstTime, span = static_cast<long double>(set.lastTime) - set.firstTime;
    for (int32_t l = 0; l < set.count; ++l)
        values.push_back(set.count == 1 ? set.firstTime : static_cast<double>(first + span * l / (set.count - 1)));
    return values;
}

namespace {

// A source as the merge needs it: ascending, without empty cells (NaN). The
// equidistant sets and the individual times are so already and are taken as
// they are; an X dataset's abscissas come in the user's order.
const std::vector<double>& Ascending(const std::vector<double>& source, std::vector<double>& cleaned)
{
    const bool hasEmpty = std::any_of(source.begin(), source.end(), [](double value) { return std::isnan(value); });
    if (!hasEmpty && std::is_sorted(source.begin(), source.end()))
        return source;
    std::copy_if(source.begin(), source.end(), std::back_inserter(cleaned),
                 [](double value) { return !std::isnan(value); });
    std::sort(cleaned.begin(), cleaned.end());
    return cleaned;
}

} // namespace

std::vector<double> MergeTimeLists(const std::vector<std::vector<double>>& given)
{
    std::vector<std::vector<double>> cleaned(given.size());
    std::vector<const std::vector<double>*> sources;
    for (size_t s = 0; s < given.size(); ++s)
        sources.push_back(&Ascending(given[s], cleaned[s]));
    size_t total = 0;
    for (const std::vector<double>* source : sources)
        total += source->size();
    std::vector<double> merged;
    merged.reserve(total);
    std::vector<size_t> heads(sources.size(), 0);
    while (true) {
        bool any = false;
        double least = 0.0;
        for (size_t s = 0; s < sources.size(); ++s)
            if (heads[s] < sources[s]->size() && (!any || (*sources[s])[heads[s]] < least))
                least = (*sources[s])[heads[s]], any = true;
        if (!any)
            break;
        // Values are told apart as given, not as rounded: two that differ
        // only beyond 14 digits give two entries of the same rounded value
        // (the model passes over a time it has reached, so it takes it once).
        merged.push_back(platform::roundToFourteenDigits(least));
        for (size_t s = 0; s < sources.size(); ++s)
            while (heads[s] < sources[s]->size() && (*sources[s])[heads[s]] == least)
                ++heads[s];
    }
    return merged;
}

void BuildAdditionalTimeList(ModelHost& host, const AdditionalTimes& times, const FitGraphSource& graphs)
{
    std::vector<std::vector<double>> sources;
    for (const SPECPOINTSET& set : times.timeSets)
        sources.push_back(TimeSetValues(set));
    if (!times.singleTimes.empty())
        sources.push_back(times.singleTimes);
    for (const AdditionalTimes::DatasetTimes& dataset : times.datasets) {
        const FitCurveData abscissas = graphs.xDataset(dataset.graph, dataset.dataset);
        sources.emplace_back(abscissas.x, abscissas.x + std::max(abscissas.count, 0));
    }
    host.SetAdditionalTimeList(MergeTimeLists(sources));
}

} // namespace analysis
