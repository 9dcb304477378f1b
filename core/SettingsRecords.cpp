#include "core/SettingsRecords.h"

#include <limits>

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

template <size_t Size> void setInt32Run(ByteImage<Size>& image, size_t offset, size_t count, int32_t value)
{
    for (size_t i = 0; i < count; ++i)
        image.setInt32(offset + 4 * i, value);
}

} // namespace

AxisSettingsImage BuiltInAxisSettings(AxisGraphKind kind)
{
    const bool time = kind == AxisGraphKind::TimeFunctions;
    AxisSettingsImage block;
    setInt32Run(block, 0, 8, 1);
    block.setInt32(40, 11);
    block.setInt32(52, 5);
    block.setInt32(60, 10);
    block.setDouble(72, 1.0);
    block.setDouble(80, time ? 0.2 : 0.1);
    block.setDouble(88, time ? 0.08 : 0.15);
    block.setDouble(96, 0.0);
    block.setText(104, time ? "%.7g" : "%.6g", 100);
    block.setText(204, "10 ^ %.10g", 100);
    block.setText(304, "Times New Roman", 220);
    block.setText(524, "%.10g", 120);
    setInt32Run(block, 644, 5, -1);
    return block;
}

FontBlockImage BuiltInGraphFont(GraphFontKind kind)
{
    FontBlockImage font;
    font.setText(0, "Times New Roman", 184);
    font.setInt32(184, 10);
    font.setInt32(188, kind == GraphFontKind::Second ? 1 : 0);
    return font;
}

CalcOptionsImage BuiltInCalcOptions()
{
    CalcOptionsImage options;
    setInt32Run(options, 0, 3, 1);
    setInt32Run(options, 52, 10, 1);
    return options;
}

ImportOptionsImage BuiltInImportOptions()
{
    ImportOptionsImage options;
    options.setInt32(0, -1);
    options.setInt32(16, 13);
    options.setInt32(20, 1);
    options.setInt32(24, 1);
    options.setInt32(72, -1);
    return options;
}

DatasetFitImage FittedDatasetTemplate()
{
    DatasetFitImage dataset;
    dataset.setInt32(0, -1);
    for (size_t offset : {8u, 32u, 88u}) {
        dataset.setDouble(offset, -kLargest);
        dataset.setDouble(offset + 8, kLargest);
    }
    dataset.setInt32(28, -1);
    dataset.setDouble(64, 1.0);
    dataset.setDouble(72, 1.0);
    setInt32Run(dataset, 160, 4, -1);
    dataset.setInt32(176, 1);
    return dataset;
}

AnalysisOptionsImage AnalysisOptionsTemplate()
{
    AnalysisOptionsImage options;
    options.setInt32(0, 1);
    options.setInt32(44, 1);
    return options;
}

SmoothingOptionsImage SmoothingOptionsTemplate()
{
    SmoothingOptionsImage options;
    options.setInt32(0, 1);
    options.setInt32(32, 1);
    options.setInt32(72, 1);
    options.setInt32(40, 3);
    options.setInt32(76, 10);
    options.setInt32(80, 10);
    setInt32Run(options, 84, 7, -1);
    options.setDouble(112, -kLargest);
    options.setDouble(120, 0.1);
    options.setDouble(128, 0.1);
    return options;
}

ArrayViewImage ArrayViewTemplate()
{
    ArrayViewImage view;
    view.setInt32(0, -1);
    view.setInt32(132, 1000000);
    view.setInt16(136, 257);
    view.setInt16(142, 257);
    return view;
}

void SetArrayViewWordFromCalcOptions(ArrayViewImage& view, const CalcOptionsImage& options)
{
    view.setInt16(122, options.int16At(4));
}

SizingLayoutImage UnknownSizingLayout()
{
    SizingLayoutImage layout;
    layout.setInt16(32, -1);
    return layout;
}

FitStateImage BuiltInFitState()
{
    FitStateImage state;
    setInt32Run(state, 168, 5, -1);
    state.setInt16(198, 256);
    state.setDouble(208, kLargest);
    state.setDouble(216, -1.0);
    state.setDouble(224, -1.0);
    state.setDouble(248, 0.001);
    state.setDouble(256, 1e-9);
    state.setDouble(264, 1e-7);
    state.setDouble(280, 1e-11);
    state.setDouble(296, 1e-6);
    state.setInt32(580, -1);
    state.setInt32(584, -1);
    return state;
}
