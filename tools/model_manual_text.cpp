// model_manual_text: writes the Markdown text of the model's manual, its
// parameter tables filled in from the model's own definitions and its
// worked examples' tables and numbers from runs of the model library, for
// make_manual to render.
//
// usage: model_manual_text SOURCE.md MODEL OUTPUT.md
#include "tools/ModelParameterPages.h"
#include "tools/WorkedExamples.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/MessageBox.h"

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: model_manual_text SOURCE.md MODEL OUTPUT.md\n");
        return 2;
    }
    std::ifstream source(argv[1], std::ios::binary);
    std::stringstream text;
    if (!source || !(text << source.rdbuf())) {
        std::fprintf(stderr, "model_manual_text: cannot read \"%s\"\n", argv[1]);
        return 1;
    }
    const modelmanual::ExpandedText expanded = modelmanual::ExpandParameterTables(text.str());
    if (!expanded.unknown.empty()) {
        std::fprintf(stderr, "model_manual_text: \"%s\" names no page \"%s\"\n", argv[1], expanded.unknown.c_str());
        return 1;
    }
    // The model's messages during the examples' runs: any of them is a fault
    // of the manual's examples.
    bool told = false;
    platform::setMessageBoxHandler([&told](const platform::MessageBoxRequest& request) {
        std::fprintf(stderr, "model_manual_text: %s\n", request.text.c_str());
        told = true;
        return platform::defaultAnswer(request.type);
    });
    const modelmanual::ExampleText examples = modelmanual::ExpandWorkedExamples(expanded.text, argv[2]);
    if (!examples.problem.empty() || told) {
        std::fprintf(stderr, "model_manual_text: \"%s\": %s\n", argv[1],
                     examples.problem.empty() ? "the model's runs told of a fault" : examples.problem.c_str());
        return 1;
    }
    // Written beside the output and renamed over it, so that a failed write
    // leaves no half text for the PDF.
    const std::string partial = std::string(argv[3]) + ".part";
    std::ofstream output(partial, std::ios::binary | std::ios::trunc);
    if (!(output << examples.text) || !output.flush() || std::rename(partial.c_str(), argv[3]) != 0) {
        std::fprintf(stderr, "model_manual_text: cannot write \"%s\"\n", argv[3]);
        std::remove(partial.c_str());
        return 1;
    }
    return 0;
}
