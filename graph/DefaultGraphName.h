#pragma once
#include <string>
#include <vector>

// The name a graph window gets when its frame first shows a caption and the
// graph has no name yet: "Graph%d" with the smallest number from 1 on that no
// other graph uses. Another graph uses number n when the first word of its
// name (words end at blanks and tabs) is "Graph" followed directly by n,
// without regard to case, and 1 <= n <= graphCount (all graph windows, the
// new one included). `otherNames` are the names of the other graph windows.
std::string FirstFreeGraphName(const std::vector<std::string>& otherNames, int graphCount);
