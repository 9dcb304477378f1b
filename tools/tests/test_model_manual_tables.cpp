// The parameter tables of the model's manual, as the build wrote them,
// against the bundled model as the program loads it: every row of the pages
// shows the description, key and default that the plug-in gives, and every
// parameter the plug-in names or describes has its row.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/FormulaData.h"
#include "core/ModelHost.h"
#include "editor/EditorStrings.h"
#include "interface/ParameterAccess.h"
#include "platform/StringTable.h"
#include "platform/SystemInfo.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tools/ModelParameterPages.h"

namespace {

using modelmanual::Place;

std::string ReadFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The cells of a table line as they read: a character escaped with a
// backslash stands for itself (a bar so escaped belongs to its cell), and
// a cell in code quotes reads without them.
std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells;
    std::string cell;
    auto close = [&] {
        std::string text = Trimmed(cell);
        if (text.size() >= 2 && text.front() == '`' && text.back() == '`')
            text = text.substr(1, text.size() - 2);
        cells.push_back(text);
        cell.clear();
    };
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size())
            cell += line[++i];
        else if (line[i] == '|')
            close();
        else
            cell += line[i];
    }
    return cells;
}

// The rows of the parameter tables (those under the parameter tables' header).
std::vector<std::vector<std::string>> ParameterRows(const std::string& text)
{
    static const std::string kHeader = "| Parameter | Key | Unit | Default | Range or choices |";
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    bool inTable = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == kHeader) {
            inTable = true;
            std::getline(lines, line); // the separator
        } else if (line.rfind("| ", 0) != 0) {
            inTable = false;
        } else if (inTable) {
            rows.push_back(Cells(line));
        }
    }
    return rows;
}

class ModelManualTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<ModelHost>(arrays);
        ASSERT_EQ(host->LoadModelLibrary(platform::programFolder() + "/libDriftKernel.so"), 1);
    }

    const PARMDESCRIPTOR& Descriptor(const modelmanual::ShownParameter& p) const
    {
        const MODELRECORD& model = host->model();
        switch (p.place) {
        case Place::System: return model.records[0].params[p.index];
        case Place::Layer: return model.records[1].params[p.index];
        case Place::LayerSet: return model.records[1].setTemplates[p.group][p.index];
        case Place::Spectral: break;
        }
        return model.records[0].setTemplates[0][p.index];
    }

    // The cells the row of `p` must hold, as the plug-in has the parameter:
    // description (or the page's label), key and default.
    std::vector<std::string> Expected(const modelmanual::ShownParameter& p) const
    {
        const PARMDESCRIPTOR& d = Descriptor(p);
        std::string label = Trimmed(d.description ? d.description : "") + (p.model ? ": model" : "");
        if (p.label)
            label = p.label;
        std::string key = d.name ? d.name : "";
        std::string value;
        const int type = d.type < 0 ? -d.type : d.type;
        if (type == PARM_TEXT) {
            value = drift::TextValue(d);
        } else if (type != PARM_BYTES) {
            char number[40];
            std::snprintf(number, sizeof number, "%g", drift::NumberValue(d));
            value = number;
        }
        auto shown = [](std::string text) { return text.empty() ? std::string("-") : text; };
        return {shown(label), shown(key), shown(value)};
    }

    ScriptedMessageBoxes boxes; // outlives the host
    UserArrays arrays;
    std::unique_ptr<ModelHost> host;
};

TEST_F(ModelManualTables, EveryRowShowsTheParameterAsTheModelDefinesIt)
{
    const std::string source = ReadFile(CURVIDOR_MODEL_MANUAL_SOURCE);
    const std::string built = ReadFile(CURVIDOR_MODEL_MANUAL_MARKDOWN);
    ASSERT_FALSE(built.empty()) << CURVIDOR_MODEL_MANUAL_MARKDOWN;
    EXPECT_EQ(built.find("[[parameters:"), std::string::npos);
    const std::vector<std::vector<std::string>> rows = ParameterRows(built);
    size_t listed = 0;
    for (const modelmanual::ParameterPage& page : modelmanual::ParameterPages()) {
        EXPECT_NE(source.find("[[parameters: " + std::string(page.id) + "]]"), std::string::npos) << page.id;
        for (const modelmanual::PageSection& section : page.sections)
            for (const modelmanual::ShownParameter& p : section.parameters) {
                ++listed;
                const std::vector<std::string> expected = Expected(p);
                bool found = false;
                for (const std::vector<std::string>& row : rows)
                    found = found ||
                        (row.size() == 5 && row[0] == expected[0] && row[1] == expected[1] && row[3] == expected[2]);
                EXPECT_TRUE(found) << page.id << " / " << section.caption << ": no row \"" << expected[0] << " | "
                                   << expected[1] << " | ... | " << expected[2] << "\"";
            }
    }
    EXPECT_EQ(rows.size(), listed);
}

TEST_F(ModelManualTables, EveryParameterTheModelNamesOrDescribesHasARow)
{
    std::set<int> system, layer, spectral;
    std::set<std::pair<int, int>> sets;
    for (const modelmanual::ParameterPage& page : modelmanual::ParameterPages())
        for (const modelmanual::PageSection& section : page.sections)
            for (const modelmanual::ShownParameter& p : section.parameters) {
                if (p.place == Place::System)
                    system.insert(p.index);
                else if (p.place == Place::Layer)
                    layer.insert(p.index);
                else if (p.place == Place::Spectral)
                    spectral.insert(p.index);
                else
                    sets.insert({p.group, p.index});
            }
    auto named = [](const PARMDESCRIPTOR& d) {
        return (d.name && *d.name) || (d.description && !Trimmed(d.description).empty());
    };
    const LAYERRECORD& record0 = host->model().records[0];
    const LAYERRECORD& record1 = host->model().records[1];
    for (int i = 0; i < record0.fixedEnd[record0.nGroups]; ++i)
        EXPECT_TRUE(!named(record0.params[i]) || system.contains(i)) << "record 0, parameter " << i;
    for (int i = 0; i < record1.fixedEnd[record1.nGroups]; ++i)
        EXPECT_TRUE(!named(record1.params[i]) || layer.contains(i)) << "layer, parameter " << i;
    // The absorption slots 2 to 12 are one row: the coefficient in a layer.
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_TRUE(!named(record0.setTemplates[0][slot]) || spectral.contains(slot == 2 ? 3 : slot))
            << "spectral component, slot " << slot;
    for (int g = 0; g < record1.nGroups; ++g)
        for (int slot = 0; slot < record1.paramsPerSet[g]; ++slot)
            EXPECT_TRUE(!named(record1.setTemplates[g][slot]) || sets.contains({g, slot}))
                << "group " << g << ", slot " << slot << " (" << record1.setTemplates[g][slot].name << ")";
}

// The manual says what each function holds: every name the model gives
// its functions, and every quantity the parameter editor names the
// functions of a set by, stands in its text.
TEST_F(ModelManualTables, EveryOutputFunctionIsExplained)
{
    std::string text = ReadFile(CURVIDOR_MODEL_MANUAL_SOURCE);
    for (size_t at = text.find("\\|"); at != std::string::npos; at = text.find("\\|", at))
        text.erase(at, 1);
    std::vector<std::string> names;
    for (int r = 0; r < 2; ++r) {
        const LAYERRECORD& record = host->model().records[r];
        for (int k = 0; k < record.nFt; ++k)
            names.emplace_back(record.ftNames[k]);
        for (int k = 0; k < record.nFx; ++k)
            names.emplace_back(record.fxNames[k]);
    }
    ASSERT_EQ(names.size(), 31u); // 18 + 4 of the system, 8 + 1 of a layer
    editor::RegisterEditorStrings();
    for (uint32_t id = 249; id <= 273; ++id)
        names.push_back(Trimmed(platform::loadString(id)));
    for (std::string name : names) {
        // A layer's functions begin with its name.
        if (name.rfind("01: ", 0) == 0)
            name.erase(0, 4);
        EXPECT_NE(text.find(name), std::string::npos) << name;
    }
}

} // namespace
