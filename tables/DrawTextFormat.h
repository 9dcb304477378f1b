#pragma once

namespace tables {

// Text formats are kept as the flag words the owners and the stored
// settings use (0x8824 for a plain cell); this is what such a word asks for.
struct DrawTextFormat {
    enum Horizontal { Left, Centre, Right };
    enum Vertical { Top, Middle, Bottom };
    Horizontal horizontal = Left;
    Vertical vertical = Top;
    bool singleLine = false;
    bool wordWrap = false;
    bool endEllipsis = false;
};

namespace dt {
constexpr unsigned Centre = 0x1, Right = 0x2, VCentre = 0x4, Bottom = 0x8, WordBreak = 0x10, SingleLine = 0x20,
                   NoPrefix = 0x800, EndEllipsis = 0x8000;
} // namespace dt

constexpr DrawTextFormat DecodeDrawTextFormat(unsigned flags)
{
    DrawTextFormat format;
    format.horizontal = (flags & dt::Right) ? DrawTextFormat::Right
        : (flags & dt::Centre)              ? DrawTextFormat::Centre
                                            : DrawTextFormat::Left;
    format.singleLine = flags & dt::SingleLine;
    // Vertical placement applies to single lines only.
    format.vertical = !format.singleLine ? DrawTextFormat::Top
        : (flags & dt::Bottom)           ? DrawTextFormat::Bottom
        : (flags & dt::VCentre)          ? DrawTextFormat::Middle
                                         : DrawTextFormat::Top;
    format.wordWrap = !format.singleLine && (flags & dt::WordBreak);
    format.endEllipsis = flags & dt::EndEllipsis;
    return format;
}

} // namespace tables
