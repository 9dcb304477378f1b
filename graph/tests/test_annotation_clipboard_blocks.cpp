/*
 * Checks the bytes of the clipboard blocks for text labels, free-form lines and groups of both.
 * Sample objects are paired with images of the same objects laid out by hand; the writers must
 * produce these images and the readers must turn them back into the objects. Because the label and
 * line images do not come from the writers, a layout change made in writer and reader alike still
 * fails here. The later tests overwrite words or bytes of a good image, so a refused or mended
 * block differs from a valid one in a known place.
 */
#include "graph/AnnotationClipboardBlocks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A block written by hand, field by field at its offset.
class Bytes {
public:
    // All bytes start at zero, so a fixture also demands zero in every field and padding byte that
    // it does not set.
    explicit Bytes(size_t size)
        : m_bytes(size, 0)
    {
    }
    // Stores the value with its low byte first on any host. The cast to unsigned makes negative
    // numbers come out as two's complement: -7 gives F9 FF FF FF. An offset beyond the block
    // throws.
    Bytes& i32(size_t offset, int32_t value)
    {
        for (size_t i = 0; i < 4; ++i)
            m_bytes.at(offset + i) = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
        return *this;
    }
    // Takes the bit pattern of the double, low byte first: 2.5 is 0x4004000000000000, so only the
    // last two bytes, 04 and 40, are not zero.
    Bytes& f64(size_t offset, double value)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, 8);
        for (size_t i = 0; i < 8; ++i)
            m_bytes.at(offset + i) = static_cast<uint8_t>(bits >> (8 * i));
        return *this;
    }
    // Copies no NUL; the zero fill supplies it. Unlike the number setters this one checks no
    // bounds, so the block must have room for the text.
    Bytes& text(size_t offset, const char* value)
    {
        std::memcpy(m_bytes.data() + offset, value, std::strlen(value));
        return *this;
    }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// The record's textLength is left unset on purpose: the writer takes it from the text, and the
// fixture expects 2.
TextLabelBlock sampleLabel()
{
    TextLabelBlock label;
    label.width = 60;
    label.height = 18;
    label.record.x = 40;
    label.record.y = 30;
    label.record.visible = 1;
    SetFixedText(label.record.faceName, "Serif");
    label.record.fontSize = 12;
    label.record.bold = 1;
    label.record.textColor = 3;
    label.record.horizontalMargin = 2;
    label.record.verticalMargin = 2;
    label.record.textLimit = 5000;
    label.record.direction = 1;
    label.record.xReferenceType = 6;
    label.record.xValue = 2.5;
    label.record.yReferenceType = 2;
    label.record.yOffset = -7;
    label.text = "ab";
    return label;
}

// The label above as its writer lays it out: pins every offset it sets.
std::vector<uint8_t> sampleLabelFixture()
{
    // Three words come before the record: the block's size, the width and the height.
    const size_t r = 12; // the record
    // 12 bytes of header, 288 of record, two characters and their NUL make 303.
    return Bytes(303)
        .i32(0, 303)
        .i32(4, 60)
        .i32(8, 18)
        .i32(r + 0, 40)
        .i32(r + 4, 30)
        .i32(r + 8, 2)
        .i32(r + 12, 1)
        .text(r + 16, "Serif")
        .i32(r + 216, 12)
        .i32(r + 220, 1)
        .i32(r + 232, 3)
        .i32(r + 236, 2)
        .i32(r + 240, 2)
        .i32(r + 244, 5000)
        .i32(r + 248, 1)
        .i32(r + 256, 6)
        .i32(r + 260, 2)
        .f64(r + 264, 2.5)
        .i32(r + 284, -7)
        .text(300, "ab")
        .bytes();
}

// The counts of segments and outline points stay unset, as the writer derives them: three vertices
// make 2 segments, and 20 outline numbers make 10 points, five for each segment.
GraphFreeLineRecord sampleLine()
{
    GraphFreeLineRecord line;
    line.record.x = 5;
    line.record.y = 6;
    line.record.boxMaxX = 20;
    line.record.boxMaxY = 10;
    line.record.xReferenceType = 5;
    line.record.xValue = -1.25;
    line.record.yOffset = 9;
    line.record.width = 21;
    line.record.height = 11;
    line.record.visible = 1;
    line.record.penStyle = 2;
    line.record.penWidth = 1;
    line.record.color = 4;
    line.vertices = {0, 0, 10, 10, 20, 0};
    // Every number differs, so a swapped or shifted coordinate shows up in the comparison.
    for (int32_t i = 0; i < 20; ++i)
        line.outline.push_back(100 + i);
    return line;
}

// Three vertices and ten outline points: 108 + 8 (2 + 10) = 204 bytes.
std::vector<uint8_t> sampleLineFixture()
{
    // Only the size word comes before a line's record, which ends at offset 100.
    const size_t r = 4;
    Bytes fixture(204);
    fixture.i32(0, 204)
        .i32(r + 0, 5)
        .i32(r + 4, 6)
        .i32(r + 8, 2)
        .i32(r + 12, 10)
        .i32(r + 20, 20)
        .i32(r + 28, 10)
        .i32(r + 32, 5)
        .f64(r + 40, -1.25)
        .i32(r + 60, 9)
        .i32(r + 64, 21)
        .i32(r + 68, 11)
        .i32(r + 72, 1)
        .i32(r + 80, 2)
        .i32(r + 84, 1)
        .i32(r + 88, 4);
    const int32_t vertices[] = {0, 0, 10, 10, 20, 0};
    // Six vertex numbers fill offsets 100 to 123; the outline follows at 124 and ends at 204.
    for (size_t i = 0; i < 6; ++i)
        fixture.i32(100 + 4 * i, vertices[i]);
    for (size_t i = 0; i < 20; ++i)
        fixture.i32(124 + 4 * i, 100 + static_cast<int32_t>(i));
    return fixture.bytes();
}

} // namespace

TEST(AnnotationBlocks, WritersMatchHandMadeFixtures)
{
    EXPECT_EQ(TextLabelBlockImage(sampleLabel()), sampleLabelFixture());
    EXPECT_EQ(LineBlockImage(sampleLine()), sampleLineFixture());

    // A line created before a label comes first: members keep the order given.
    ObjectGroupBlock group;
    group.referenceX = 70;
    group.referenceY = -3;
    group.items = {sampleLine(), sampleLabel()};
    // The total counts the header and, before each member, a word for its kind: 1 for a line, 0
    // for a label. Here it is 527.
    std::vector<uint8_t> expected = Bytes(12).i32(0, 12 + 4 + 204 + 4 + 303).i32(4, 70).i32(8, -3).bytes();
    for (const std::vector<uint8_t>& part :
         {Bytes(4).i32(0, 1).bytes(), sampleLineFixture(), Bytes(4).i32(0, 0).bytes(), sampleLabelFixture()})
        expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(ObjectGroupBlockImage(group), expected);
    // A group without members is still a valid block, made of its header alone.
    EXPECT_EQ(ObjectGroupBlockImage({}), Bytes(12).i32(0, 12).bytes());
}

TEST(AnnotationBlocks, ReadersGiveBackWhatTheWritersWrote)
{
    TextLabelBlock label = sampleLabel();
    // The reader fills in the length that the sample leaves out, so it is set here before the
    // records are compared.
    label.record.textLength = 2;
    const std::optional<TextLabelBlock> readLabel = ReadTextLabelBlock(sampleLabelFixture());
    ASSERT_TRUE(readLabel);
    EXPECT_EQ(readLabel->record, label.record);
    EXPECT_EQ(readLabel->text, "ab");
    EXPECT_EQ(readLabel->width, 60);
    EXPECT_EQ(readLabel->height, 18);

    GraphFreeLineRecord line = sampleLine();
    line.record.segments = 2;
    line.record.outlinePoints = 10;
    EXPECT_EQ(ReadLineBlock(sampleLineFixture()), line);

    ObjectGroupBlock group;
    group.referenceX = 1;
    group.items = {sampleLabel(), sampleLine(), sampleLabel()};
    const std::optional<ObjectGroupBlock> readGroup = ReadObjectGroupBlock(ObjectGroupBlockImage(group));
    ASSERT_TRUE(readGroup);
    ASSERT_EQ(readGroup->items.size(), 3u);
    EXPECT_EQ(std::get<TextLabelBlock>(readGroup->items[2]).text, "ab");
    EXPECT_EQ(std::get<GraphFreeLineRecord>(readGroup->items[1]), line);
    // Images are compared because the records read back hold counts that the samples lack.
    EXPECT_EQ(ObjectGroupBlockImage(*readGroup), ObjectGroupBlockImage(group));

    // Clipboard memory may be larger than the block it holds.
    std::vector<uint8_t> padded = sampleLabelFixture();
    // The size word, still 303, decides where the block ends, not the length of the data passed
    // in.
    padded.resize(400, 0xCD);
    EXPECT_TRUE(ReadTextLabelBlock(padded));
}

namespace {

void putWord(std::vector<uint8_t>& block, size_t offset, int32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        block.at(offset + i) = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// One word to overwrite in a good block; the offset counts from the start of the block, not of the
// record.
struct Breakage {
    const char* what;
    size_t offset;
    int32_t value;
};

} // namespace

TEST(AnnotationBlocks, MalformedBlocksAreRefused)
{
    // The smallest label has 301 bytes, an empty text with its NUL, so 300 is refused. A text
    // length of 3 would need 304 bytes where 303 exist.
    const Breakage labelCases[] = {
        {"size word beyond the data", 0, 304}, {"size word below the minimum", 0, 300},
        {"negative size word", 0, -1},         {"text length beyond the block", 20, 3},
        {"negative text length", 20, -2},      {"no NUL after the counted text", 20, 1}, // "b" follows "a"
    };
    for (const Breakage& c : labelCases) {
        std::vector<uint8_t> broken = sampleLabelFixture();
        putWord(broken, c.offset, c.value);
        EXPECT_FALSE(ReadTextLabelBlock(broken)) << c.what;
    }

    // The record ends at 100, so a size of 99 cuts it. With 2 segments the outline must have 10
    // points, not 9. Five times the huge count does not fit into 32 bits.
    const Breakage lineCases[] = {
        {"size word beyond the data", 0, 208},
        {"size word below the record", 0, 99},
        {"no segment", 12, 0},
        {"negative segments", 12, -1},
        {"outline not five points per segment", 16, 9},
        {"huge counts", 12, 0x7fffffff},
    };
    for (const Breakage& c : lineCases) {
        std::vector<uint8_t> broken = sampleLineFixture();
        putWord(broken, c.offset, c.value);
        EXPECT_FALSE(ReadLineBlock(broken)) << c.what;
    }
    // Five points per segment, but more than the size word holds.
    std::vector<uint8_t> tooMany = sampleLineFixture();
    // Both counts change together so that only the size can be the reason to refuse: 100 + 8 (4 +
    // 15) = 252 bytes against 204.
    putWord(tooMany, 12, 3);
    putWord(tooMany, 16, 15);
    EXPECT_FALSE(ReadLineBlock(tooMany));

    const std::vector<uint8_t> group = ObjectGroupBlockImage({0, 0, {sampleLabel(), sampleLine()}});
    // The label's kind word is at 12 and its size word at 16. The line's size word follows at 16 +
    // 303 + 4 = 323, with its segment count 12 bytes further on.
    const Breakage groupCases[] = {
        {"total beyond the data", 0, static_cast<int32_t>(group.size()) + 1},
        {"total below the header", 0, 11},
        {"a member cut by the total", 0, static_cast<int32_t>(group.size()) - 2},
        {"a member's size word beyond the total", 16, 600},
        {"a broken line member", 16 + 303 + 4 + 12, 0},
    };
    for (const Breakage& c : groupCases) {
        std::vector<uint8_t> broken = group;
        putWord(broken, c.offset, c.value);
        EXPECT_FALSE(ReadObjectGroupBlock(broken)) << c.what;
    }

    // Two bytes after the last member, inside the total, hold no member.
    std::vector<uint8_t> leftOver = group;
    // Two bytes are too few even for a kind word. The total is raised to include them, since bytes
    // after it would be ignored.
    leftOver.resize(group.size() + 2, 0);
    putWord(leftOver, 0, static_cast<int32_t>(leftOver.size()));
    EXPECT_FALSE(ReadObjectGroupBlock(leftOver));

    // No data at all, less than a size word, and a label without its final NUL.
    for (size_t cut : {size_t{0}, size_t{3}, size_t{302}}) {
        const std::vector<uint8_t> label = sampleLabelFixture();
        EXPECT_FALSE(ReadTextLabelBlock(std::span(label).first(cut))) << cut;
    }
}

TEST(AnnotationBlocks, ReadRecordsAreMended)
{
    std::vector<uint8_t> label = sampleLabelFixture();
    // Values out of range do not refuse the block but move to the nearest limit: colour 99 becomes
    // 12 and direction 7 becomes 2.
    putWord(label, 12 + 232, 99); // colour index
    putWord(label, 12 + 248, 7);  // direction
    for (size_t i = 0; i < 184; ++i)
        label[12 + 16 + i] = 'F'; // a face without its NUL
    const std::optional<TextLabelBlock> readLabel = ReadTextLabelBlock(label);
    ASSERT_TRUE(readLabel);
    EXPECT_EQ(readLabel->record.textColor, 12);
    EXPECT_EQ(readLabel->record.direction, 2);
    // The last of the 184 characters gives way to the NUL.
    EXPECT_EQ(FixedTextView(readLabel->record.faceName).size(), 183u);

    std::vector<uint8_t> line = sampleLineFixture();
    putWord(line, 4 + 80, -3);         // style
    putWord(line, 4 + 84, 40);         // width
    putWord(line, 4 + 88, 13);         // colour
    putWord(line, 4 + 76, 1);          // kind: a block holds a free-form line
    putWord(line, 4 + 92, 0x55555555); // padding
    const std::optional<GraphFreeLineRecord> readLine = ReadLineBlock(line);
    ASSERT_TRUE(readLine);
    EXPECT_EQ(readLine->record.penStyle, 0);
    EXPECT_EQ(readLine->record.penWidth, 9);
    EXPECT_EQ(readLine->record.color, 12);
    EXPECT_EQ(readLine->record.kind, 0);
    // Offset 99 is the last byte of the padding word filled above; it is written as zero, so
    // foreign bytes are not passed on.
    EXPECT_EQ(LineBlockImage(*readLine).at(99), 0);

    // A NUL inside the counted text ends it.
    std::vector<uint8_t> early = sampleLabelFixture();
    // The count still says 2 and a NUL still follows at 302, so the block is accepted, unlike one
    // whose count ends before a character other than NUL.
    early[301] = 0;
    ASSERT_TRUE(ReadTextLabelBlock(early));
    EXPECT_EQ(ReadTextLabelBlock(early)->text, "a");
}
