/*
 * Starts with a cleared Break flag and looks up the clipboard MIME types once.
 */
#include "core/WindowState.h"

WindowState::WindowState()
    : m_pBreakShown(std::make_unique<int32_t>(0))
{
    for (size_t i = 0; i < kClipboardFormatCount; ++i)
        m_clipboardFormats[i] = ClipboardMimeType(ClipboardFormatNames()[i]);
}
