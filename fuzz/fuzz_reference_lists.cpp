/*
 * Runs both category list readers over the same bytes, each in a readOrReject of its own,
 * discarding the results.
 */
#include <cstddef>
#include <cstdint>

#include "fuzz_checks.h"
#include "services/documents/category.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    readOrReject([&] { Category::listFromJson(text); });
    readOrReject([&] { ItemWithCategory::listFromJson(text); });
    return 0;
}
