#pragma once

#include <cstddef>
#include <string>

// A monthly operator breakdown document of at least `targetBytes` bytes, in the shape the back office
// sends: items → weeks (with stats) → operators → machines → days. Deterministic for a given size.
std::string generateOperatorDocument(std::size_t targetBytes);
