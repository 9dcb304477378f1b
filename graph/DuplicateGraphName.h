#pragma once
#include <string>
#include <string_view>
#include <vector>

// The name of a copy of the graph named `sourceName`: its base (the name
// without the number that ends it) followed by the smallest number from 1 on
// that no graph named base + number uses. `graphNames` are the names of all
// graph windows. The number that ends a name is what the C library's
// string-to-double conversion reads from the reversed name, so "Curve1e2"
// has the base "Curve" and "Curve 7" the base "Curve ".
std::string DuplicateGraphName(std::string_view sourceName, const std::vector<std::string>& graphNames);
