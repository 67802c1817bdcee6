// The SQL rewrite takes statement text from modules and from scenario steps: any text must give
// statements or an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sql/rewrite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velta::sql::Rewrite(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
