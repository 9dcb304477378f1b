/*
 * Hashes the bytes with Qt and regroups the 20-byte digest into five words.
 */
#include "core/Sha1Digest.h"

#include <QByteArrayView>
#include <QCryptographicHash>

std::array<uint32_t, 5> Sha1Digest(const void* data, size_t length)
{
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(static_cast<const char*>(data), static_cast<qsizetype>(length)), QCryptographicHash::Sha1);
    std::array<uint32_t, 5> words{};
    for (size_t i = 0; i < words.size(); ++i) {
        // Bytes A9 99 3E 36 give 0xA9993E36; the cast keeps bytes above 7F from sign-extending.
        for (size_t b = 0; b < 4; ++b)
            words[i] = words[i] << 8 | static_cast<uint8_t>(digest[static_cast<qsizetype>(4 * i + b)]);
    }
    return words;
}
