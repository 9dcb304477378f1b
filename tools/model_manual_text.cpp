// model_manual_text: writes the Markdown text of the model's manual, its
// parameter tables filled in from the model's own definitions, for
// make_manual to render.
//
// usage: model_manual_text SOURCE.md OUTPUT.md
#include "tools/ModelParameterPages.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: model_manual_text SOURCE.md OUTPUT.md\n");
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
    // Written beside the output and renamed over it, so that a failed write
    // leaves no half text for the PDF.
    const std::string partial = std::string(argv[2]) + ".part";
    std::ofstream output(partial, std::ios::binary | std::ios::trunc);
    if (!(output << expanded.text) || !output.flush() || std::rename(partial.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "model_manual_text: cannot write \"%s\"\n", argv[2]);
        std::remove(partial.c_str());
        return 1;
    }
    return 0;
}
