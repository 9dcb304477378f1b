// make_manual: renders a Markdown text, or the sections of it named, into a
// PDF manual of A4 pages. The build runs it on README.md, so that the manual
// the Help menu opens says what the README says.
//
// usage: make_manual [--title TITLE] [--section HEADING]... SOURCE.md [CHAPTERS.md]... OUTPUT.pdf
//
// The sections are taken from SOURCE.md; each CHAPTERS.md follows whole.
#include "tools/ManualSections.h"

#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Arguments {
    QString title;
    std::vector<std::string> sections;
    QString source;
    std::vector<QString> chapters;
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
    if (files.size() < 2)
        return false;
    arguments.source = files.front();
    arguments.chapters.assign(files.begin() + 1, files.end() - 1);
    arguments.output = files.back();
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

// The whole of a file, or nothing with the reason told.
std::optional<std::string> ReadSource(const QString& path)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_manual: cannot read \"%s\": %s\n", qPrintable(path),
                     qPrintable(source.errorString()));
        return std::nullopt;
    }
    return source.readAll().toStdString();
}

} // namespace

int main(int argc, char* argv[])
{
    Arguments arguments;
    if (!ReadArguments(argc, argv, arguments)) {
        std::fprintf(
            stderr,
            "usage: make_manual [--title TITLE] [--section HEADING]... SOURCE.md [CHAPTERS.md]... OUTPUT.pdf\n");
        return 2;
    }
    // Rendering needs no screen; without fonts the pages keep their layout
    // and lack only the glyphs.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    const std::optional<std::string> source = ReadSource(arguments.source);
    if (!source)
        return 1;
    manual::ManualText text = manual::SelectSections(*source, arguments.sections);
    if (!text.missingSection.empty()) {
        std::fprintf(stderr, "make_manual: \"%s\" has no section \"%s\"\n", qPrintable(arguments.source),
                     text.missingSection.c_str());
        return 1;
    }
    for (const QString& path : arguments.chapters) {
        const std::optional<std::string> chapters = ReadSource(path);
        if (!chapters)
            return 1;
        manual::AppendChapters(text, *chapters);
    }
    return Render(QString::fromStdString(text.markdown), arguments) ? 0 : 1;
}
