// Draws the installed icon files from the window icon's own drawing:
// curvidor.svg, curvidor-48.png and curvidor-256.png in the folder given.
// Run by the build.
#include "frame/ui/CommandIcons.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: curvidor_icon_files FOLDER\n");
        return 2;
    }
    // Drawing needs no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));

    QSvgGenerator svg;
    svg.setFileName(folder.filePath(QStringLiteral("curvidor.svg")));
    svg.setTitle(QStringLiteral("Curvidor"));
    svg.setSize(QSize(frame::kCommandImageUnits, frame::kCommandImageUnits));
    svg.setViewBox(QRect(0, 0, frame::kCommandImageUnits, frame::kCommandImageUnits));
    {
        QPainter painter(&svg);
        painter.setRenderHint(QPainter::Antialiasing);
        frame::DrawWindowIcon(painter);
    }
    for (const int pixels : {48, 256}) {
        const QString name = QStringLiteral("curvidor-%1.png").arg(pixels);
        if (!frame::WindowIconImage(pixels).save(folder.filePath(name))) {
            std::fprintf(stderr, "curvidor_icon_files: cannot write %s\n", qPrintable(folder.filePath(name)));
            return 1;
        }
    }
    return 0;
}
