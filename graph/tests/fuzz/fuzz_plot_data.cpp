// The plot data reader against any text: the first byte picks the column
// mode, the order direction, whether a header and a names line are expected
// and the lines to skip; the rest is the text. A text that is read must give
// every curve one value per point and, in mode 0, X values in their order.
#include "graph/PlotDataReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t choice = data[0];
    plotdata::ReadSettings settings;
    settings.mode = static_cast<plotdata::ColumnMode>(choice % 3);
    settings.direction = (choice & 4) ? -1 : 1;
    settings.requireHeader = (choice & 8) != 0;
    settings.namesLine = (choice & 16) != 0;
    settings.skipLines = (choice >> 5) & 1;
    settings.xDatasetSize = (choice & 64) ? 3 : -1;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    plotdata::PlotColumns columns;
    if (plotdata::ReadPlotData(text, settings, columns).error != plotdata::ReadError::None)
        return 0;
    const auto points = static_cast<size_t>(columns.points);
    if (columns.curves.empty() || points == 0)
        abort();
    for (const auto& curve : columns.curves)
        if (curve.size() != points)
            abort();
    if (settings.namesLine && columns.names.size() != columns.curves.size())
        abort();
    if (settings.mode == plotdata::ColumnMode::XAndCurves) {
        if (columns.x.size() != points)
            abort();
        plotdata::MakeAscending(columns);
        for (size_t i = 1; i < points; ++i)
            if (columns.x[i] < columns.x[i - 1])
                abort();
    } else if (settings.xDatasetSize >= 0 && columns.points != settings.xDatasetSize) {
        abort();
    }
    return 0;
}
