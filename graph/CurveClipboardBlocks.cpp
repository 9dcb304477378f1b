/*
 * Packs a formula or a curve format into a byte block and reads it back. Lengths are checked
 * before the record is decoded, and its contents are brought into range before the caller's object
 * is written, so a refused block leaves that object unchanged.
 */
#include "graph/CurveClipboardBlocks.h"

#include "core/RecordFields.h"
#include "graph/CurveFormat.h"
#include "platform/RecordIO.h"

#include <algorithm>
#include <cstring>

namespace {

template <size_t N> void endText(FixedText<N>& text)
{
    text.back() = '\0';
}

} // namespace

std::vector<uint8_t> FormulaBlockImage(std::string_view text, const EqDataRecord& record)
{
    std::vector<uint8_t> block(text.begin(), text.end());
    // The reader splits at the first NUL, so the text itself must hold none.
    block.push_back(0);
    const std::vector<uint8_t> image = RecordImage(record);
    block.insert(block.end(), image.begin(), image.end());
    return block;
}

bool ReadFormulaBlock(const uint8_t* data, size_t size, FormulaBlock& block)
{
    if (!data)
        return false;
    const auto* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    if (!nul)
        return false;
    const size_t textLength = static_cast<size_t>(nul - data);
    // The NUL lies within size, so the subtraction cannot wrap; bytes after the record are
    // ignored.
    if (size - textLength - 1 < EqDataRecord::kImageSize)
        return false;
    EqDataRecord record;
    platform::RecordReader in(nul + 1, EqDataRecord::kImageSize);
    if (!ReadRecord(in, record))
        return false;
    endText(record.name);
    endText(record.message);
    record.localCount = std::clamp(record.localCount, 0, formula::kMaxLocalParameters);
    // Runs over the whole array, not just the counted locals, so that unused names are ended too.
    for (EqDataRecord::Parameter& local : record.locals)
        endText(local.name);
    block.text.assign(reinterpret_cast<const char*>(data), textLength);
    block.record = record;
    return true;
}

std::vector<uint8_t> CurveFormatImage(const CURVEFORMAT& format)
{
    return RecordImage(format);
}

bool ReadCurveFormatBlock(const uint8_t* data, size_t size, CURVEFORMAT& format)
{
    if (!data || size < CURVEFORMAT::kImageSize)
        return false;
    CURVEFORMAT read;
    platform::RecordReader in(data, size);
    if (!ReadRecord(in, read))
        return false;
    ClampStyleIndices(read);
    format = read;
    return true;
}
