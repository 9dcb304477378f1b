#pragma once
// "New graph title" (dialog 145) without its widgets: its caption and the
// name taken from what was typed.
#include <cstdint>
#include <string>

// "Title of graph No. %d" of window number + 1.
std::string GraphTitleCaption(int32_t windowNumber);
// The graph's new name: the first line typed, at most 499 characters (an
// empty name is taken).
std::string GraphTitleFromEntry(const std::string& typed);
