#pragma once
// Project files of the bundled model as another writer of the format may
// store them: valid by the file's layout, but laid out as this program's own
// model never writes them (a system grid kept apart, f(x,t) data in single
// and double precision side by side, parameter lists with sets, auxiliary
// names and names of their own, a stored time without nodes, a model without
// records). Built from the model's own default parameters, which the caller
// takes from the bound model, so that they fit it where they are meant to.
#include <algorithm>
#include <string>

#include "blocks/RecordLayout.h"
#include "core/project/OldProjectFiles.h"
#include "core/project/ProjectCapture.h"
#include "core/testing/ProjectFixtures.h"

namespace foreign_projects {

enum class Kind {
    SystemGridApart,   // one layer; record 0 keeps x nodes of its own, the same as layer 1's
    SystemGridDiffers, // the same, but the system's nodes are not the layer's
    MixedPrecision,    // double and float f(x,t) data side by side, a coordinate graph of them
    OwnParameterLists, // a carrier set in the layer, auxiliary names, names and flags of its own, a time graph
    LayerMisfit,       // a layer with fewer parameters than the model defines for it
    LayerExtraGroup,   // a layer with one group more than the model defines
    TimeWithoutNodes,  // a stored time at which the layer has no nodes
    NoModelRecords,    // a parameter block without records: no model
};

// What a project file says of the bundled model.
struct ModelFacts {
    std::string name;
    VersionNumbers version{};
    StoredPath library;
    editor::ParameterBlock defaults; // full form, with the definitions
};

struct ForeignProject {
    const char* file; // its name among the fixtures on disk
    ProjectImage image;
    MemoryModelData data;
};

// Where a fixture on disk finds the model: the program's folder.
inline StoredPath FixtureModelLibrary()
{
    return {"/opt/curvidor/libDriftKernel.so", "libDriftKernel.so", ""};
}

// The x nodes of a stored time: steps of 1/8 from `first`, which floats hold
// exactly.
inline std::vector<uint8_t> Nodes(int32_t count, bool precise, double first = 0.0)
{
    project_fixtures::FileBytes bytes;
    for (int32_t i = 0; i < count; ++i)
        precise ? bytes.f64(first + i / 8.0) : bytes.f32(static_cast<float>(first + i / 8.0));
    return bytes.b;
}

// A graph of the fixture graphs' made-up records, with the project's axes,
// in a window at a place of its own.
inline GRAPHRECORD Graph(int32_t number, bool timeGraph, int32_t family, const ProjectDefaultsSection& defaults)
{
    GRAPHRECORD graph = project_fixtures::Graph(number, timeGraph, family);
    graph.xAxis = defaults.axis[0]; // the project's X and Y axes
    graph.yAxis = defaults.axis[1];
    WINDOWPLACEMENT& place = graph.placement;
    place = WINDOWPLACEMENT();
    place.length = static_cast<int32_t>(WINDOWPLACEMENT::kImageSize);
    place.showCommand = 1; // shown normally
    place.normalLeft = 20 + 40 * number;
    place.normalTop = 20 + 30 * number;
    place.normalRight = place.normalLeft + 600;
    place.normalBottom = place.normalTop + 400;
    return graph;
}

// Model data of `layout`: `counts[t]` nodes at time t; record 0's own nodes,
// when it has them, start at `systemFirst`.
inline MemoryModelData ModelData(const ModelDataLayout& layout, const std::vector<int32_t>& counts, double systemFirst)
{
    MemoryModelData data;
    data.layout = layout;
    for (int32_t t = 0; t < static_cast<int32_t>(counts.size()); ++t) {
        std::vector<double> values = {1e-9 * t};
        for (int32_t j = 0; j < layout.FtTotal(); ++j)
            values.push_back(0.5 * j + t);
        data.timeValues.push_back(values);
        const int32_t k = counts[static_cast<size_t>(t)];
        for (size_t r : layout.ProfileOrder()) {
            const ModelDataLayout::Record& record = layout.records[r];
            const int32_t rec = static_cast<int32_t>(r);
            if (layout.OwnsNodes(r)) {
                data.nodeCounts[{t, rec}] = k;
                data.arrays[{t, rec, -1}] = Nodes(k, record.nodesPrecise, r == 0 ? systemFirst : 0.0);
            }
            for (int32_t j = 0; j < record.fxCount; ++j)
                data.arrays[{t, rec, j}] =
                    project_fixtures::Values(k, record.fxPrecise[static_cast<size_t>(j)], 100.0 * rec + 10.0 * j + t);
        }
        data.pointEnds.emplace_back(t == 2 ? 1 : 0, 0.125 * t);
    }
    return data;
}

// The short block of `block` (full form), as a project file keeps it.
inline std::vector<uint8_t> ShortBlock(const editor::ParameterBlock& block)
{
    return editor::WriteParameterBlock(block, editor::BlockForm::Short);
}

inline ForeignProject Build(Kind kind, const ModelFacts& model)
{
    ForeignProject p{"", NewProjectImage(), {}};
    ProjectImage& image = p.image;
    // The settings of a new project.
    const DefaultSettings settings = BuiltInReadContext().project;
    image.defaults = DefaultsSectionOf(settings);
    image.titles.timeAxisTitle = std::string(FixedTextView(settings.axisTitles[0]));
    image.titles.coordinateAxisTitle = std::string(FixedTextView(settings.axisTitles[1]));
    for (size_t i = 0; i < image.titles.numberFormats.size(); ++i)
        image.titles.numberFormats[i] = std::string(FixedTextView(settings.numberFormats[i]));
    image.header.writer = project_fixtures::CurrentWriter();
    image.header.requiredVersion = {1, 21, 4, 4};
    image.header.modelName = model.name;
    image.header.modelVersion = model.version;
    image.header.modelLibrary = model.library;
    image.modelState = {0, 1, 0, 0, 1};
    image.timeLimits = {2e-9, 0, 0, 3e-9, 0, 1e-6, 0, 1, 0, 1, {0, 0}};
    editor::ParameterBlock block = model.defaults;
    std::vector<int32_t> counts = {5, 7, 7};
    double systemFirst = 0.0;
    auto precision = [&] {
        image.precision.clear();
        for (const editor::ParameterRecord& record : block.records)
            image.precision.push_back({0, std::vector<int32_t>(record.fxNames.size(), 0)});
    };
    precision();
    switch (kind) {
    case Kind::SystemGridApart:
    case Kind::SystemGridDiffers:
        p.file = kind == Kind::SystemGridApart ? "foreign-system-grid.kpf" : "foreign-system-grid-differs.kpf";
        image.modelState.gridSharing = 0;
        image.precision[1].nodes = 1; // the layer's nodes in double, the system's in float: the same values
        systemFirst = kind == Kind::SystemGridApart ? 0.0 : 1.0 / 16;
        break;
    case Kind::MixedPrecision: {
        p.file = "foreign-mixed-precision.kpf";
        std::vector<int32_t>& system = image.precision[0].functions;
        for (size_t j = 0; j < system.size(); ++j)
            system[j] = j % 2 == 0 ? 1 : 0;
        image.precision[0].nodes = image.precision[1].nodes = 1; // record 0 takes the layer's grid
        const auto family = block.records[0].fxNames.size() + block.records[1].fxNames.size();
        image.graphs = {Graph(1, false, static_cast<int32_t>(family), image.defaults)};
        break;
    }
    case Kind::OwnParameterLists: {
        p.file = "foreign-parameter-lists.kpf";
        editor::ParameterRecord& layer = block.records[1];
        layer.name = "Sample %d";
        layer.nameMode = 1;
        // One set of the first group: its parameters follow the fixed ones,
        // named as the model names them.
        editor::ParameterGroup& group = layer.groups[0];
        group.setCount = 1;
        auto at = layer.params.begin() + editor::GroupStart(layer, 0);
        for (const editor::Parameter& parameter : group.templates) {
            editor::Parameter set = parameter;
            set.name = set.name.empty() ? set.name : set.name + "1";
            at = layer.params.insert(at, set) + 1;
        }
        layer.params[1].type = static_cast<int16_t>(-layer.params[1].type);
        block.records[0].auxNames = {"reference", "spare"};
        layer.auxNames = {"probe"};
        block.records[0].ftNames[0] = "Charge in the sample (e/cm^2)";
        layer.fxNames[0] = "Node spacing (um)";
        int32_t family = 0;
        for (const editor::ParameterRecord& record : block.records)
            family += static_cast<int32_t>(record.ftNames.size());
        image.graphs = {Graph(2, true, family, image.defaults)};
        break;
    }
    case Kind::LayerMisfit: {
        p.file = "foreign-layer-parameters.kpf";
        editor::ParameterRecord& layer = block.records[1];
        layer.params.resize(10);
        layer.fixedCount = 10;
        for (editor::ParameterGroup& group : layer.groups)
            group.fixedEnd = std::min<int16_t>(group.fixedEnd, 10);
        break;
    }
    case Kind::LayerExtraGroup: {
        p.file = "foreign-layer-groups.kpf";
        editor::ParameterRecord& layer = block.records[1];
        editor::ParameterGroup extra;
        extra.fixedEnd = layer.fixedCount;
        layer.groups.push_back(extra);
        break;
    }
    case Kind::TimeWithoutNodes:
        p.file = "foreign-time-without-nodes.kpf";
        counts = {5, 0, 6};
        break;
    case Kind::NoModelRecords:
        p.file = "no-model-zero-records.kpf";
        image.header.modelName.clear();
        image.header.modelVersion = {-1, -1, -1, -1};
        image.header.modelLibrary = {};
        image.modelState = {};
        block.records.clear();
        precision();
        counts.clear();
        break;
    }
    image.parameterBlock = ShortBlock(block);
    ModelDataLayout layout;
    ModelDataLayoutOf(image, layout);
    p.data = ModelData(layout, counts, systemFirst);
    return p;
}

inline constexpr Kind kKinds[] = {Kind::SystemGridApart,   Kind::SystemGridDiffers, Kind::MixedPrecision,
                                  Kind::OwnParameterLists, Kind::LayerMisfit,       Kind::LayerExtraGroup,
                                  Kind::TimeWithoutNodes,  Kind::NoModelRecords};

} // namespace foreign_projects
