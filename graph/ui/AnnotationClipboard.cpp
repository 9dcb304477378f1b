/*
 * Carries one block of bytes per clipboard format, with reading and writing going through the same
 * MIME type name so that a block is found again under the format it was put there with.
 */
#include "graph/ui/AnnotationClipboard.h"

#include "core/ClipboardError.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <new>

QString ClipboardFormatMimeType(ClipboardFormat format)
{
    return QString::fromStdString(ClipboardMimeType(ClipboardFormatNames()[static_cast<size_t>(format)]));
}

bool ClipboardOffers(ClipboardFormat format)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // mimeData() may be null.
    return data && data->hasFormat(ClipboardFormatMimeType(format));
}

std::vector<uint8_t> ClipboardBlock(ClipboardFormat format)
{
    if (!ClipboardOffers(format))
        return {};
    const QByteArray bytes = QGuiApplication::clipboard()->mimeData()->data(ClipboardFormatMimeType(format));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void PutClipboardBlock(QWidget* owner, ClipboardFormat format, const std::vector<uint8_t>& block)
{
    try {
        auto* data = new QMimeData;
        data->setData(ClipboardFormatMimeType(format),
                      QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size())));
        // The clipboard takes ownership of `data` and drops its former contents.
        QGuiApplication::clipboard()->setMimeData(data);
    } catch (const std::bad_alloc&) {
        ShowClipboardError(owner, 1);
    }
}
