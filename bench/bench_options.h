// What every benchmark shares: the sizes asked for, the two page cache settings and the check
// that stops a run whose work went wrong.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velta::bench {

struct CacheSetting {
    const char* name;
    int64_t kib;  // PRAGMA cache_size=-kib
};
// 1 GiB holds even the 10^6-row table; 256 KiB holds none of them.
constexpr CacheSetting kCaches[] = {{"holds", 1 << 20}, {"small", 256}};

// 10^4 and 10^5 rows; --large adds 10^6, which is slow, unless a benchmark runs it anyway
// (`withLarge`). Nothing for an unknown argument (reported).
inline std::optional<std::vector<int64_t>> SizesFromArguments(int argc, char** argv, bool withLarge = false) {
    std::vector<int64_t> sizes = {10'000, 100'000};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--large") != 0) {
            std::fprintf(stderr, "unknown argument %s (the only one is --large, adding 10^6 rows)\n", argv[i]);
            return std::nullopt;
        }
        withLarge = true;
    }
    if (withLarge) sizes.push_back(1'000'000);
    return sizes;
}

inline void Expect(bool good, const char* what) {
    if (!good) throw std::runtime_error(std::string("benchmark fault: ") + what);
}

}  // namespace velta::bench
