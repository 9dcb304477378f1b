// make_manual: renders a Markdown text, or the sections of it named, into a
// PDF manual of A4 pages. The build runs it on README.md, so that the manual
// the Help menu opens says what the README says.
//
// usage: make_manual [--title TITLE] [--section HEADING]... SOURCE.md OUTPUT.pdf
#include "tools/ManualSections.h"

#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Arguments {
    QString title;
    std::vector<std::string> sections;
    QString source;
    QString output;
};

bool ReadArguments(int argc, char* argv[], Arguments& arguments)
{
    std::vector<QString> files;
    for (int i = 1; i < argc; ++i) {
        const bool takesValue = std::strcmp(argv[i], "--title") == 0 || std::strcmp(argv[i], "--section") == 0;
        if (takesValue && i + 1 == argc) {
            std::fprintf(stderr, "make_manual: %s needs a value\n", argv[i]);
            return false;
        }
        if (std::strcmp(argv[i], "--title") == 0)
            arguments.title = QString::fromUtf8(argv[++i]);
        else if (std::strcmp(argv[i], "--section") == 0)
            arguments.sections.emplace_back(argv[++i]);
        else
            files.push_back(QString::fromLocal8Bit(argv[i]));
    }
    if (files.size() != 2)
        return false;
    arguments.source = files[0];
    arguments.output = files[1];
    return true;
}

bool Render(const QString& markdown, const Arguments& arguments)
{
    QSaveFile output(arguments.output);
    if (!output.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "make_manual: cannot write \"%s\": %s\n", qPrintable(arguments.output),
                     qPrintable(output.errorString()));
        return false;
    }
    QPdfWriter writer(&output);
    writer.setTitle(arguments.title);
    writer.setCreator(QStringLiteral("Curvidor"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    // The document keeps margins of its own while it is printed.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));

    QTextDocument document;
    QFont font = document.defaultFont();
    font.setPointSize(10);
    document.setDefaultFont(font);
    // Markup as written shows as text: "<TAB>" in a line of the README is no tag.
    document.setMarkdown(
        markdown,
        QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub | QTextDocument::MarkdownNoHTML));
    document.print(&writer);
    if (!output.commit()) {
        std::fprintf(stderr, "make_manual: cannot write \"%s\": %s\n", qPrintable(arguments.output),
                     qPrintable(output.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    Arguments arguments;
    if (!ReadArguments(argc, argv, arguments)) {
        std::fprintf(stderr, "usage: make_manual [--title TITLE] [--section HEADING]... SOURCE.md OUTPUT.pdf\n");
        return 2;
    }
    // Rendering needs no screen; without fonts the pages keep their layout
    // and lack only the glyphs.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    QFile source(arguments.source);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_manual: cannot read \"%s\": %s\n", qPrintable(arguments.source),
                     qPrintable(source.errorString()));
        return 1;
    }
    const manual::ManualText text = manual::SelectSections(source.readAll().toStdString(), arguments.sections);
    if (!text.missingSection.empty()) {
        std::fprintf(stderr, "make_manual: \"%s\" has no section \"%s\"\n", qPrintable(arguments.source),
                     text.missingSection.c_str());
        return 1;
    }
    return Render(QString::fromStdString(text.markdown), arguments) ? 0 : 1;
}
