#pragma once
// The blocks of text labels, lines and object groups on the system
// clipboard, each as MIME data named after its registered format.
#include "core/ClipboardFormats.h"

#include <QString>

#include <cstdint>
#include <vector>

class QWidget;

QString ClipboardFormatMimeType(ClipboardFormat format);
bool ClipboardOffers(ClipboardFormat format);
// The block of `format` on the clipboard, copied; empty when there is none.
std::vector<uint8_t> ClipboardBlock(ClipboardFormat format);
// Puts `block` on the clipboard as `format` alone; memory that cannot be had
// is reported to the user over `owner`.
void PutClipboardBlock(QWidget* owner, ClipboardFormat format, const std::vector<uint8_t>& block);
