#include "plan_paths.h"

#include "report_engine.h"
#include "velta/abi/letter_case.h"
#include "velta/abi/utf8.h"
#include "velta/text.h"

namespace velta::budget {

namespace {

constexpr size_t kCodeChars = 50;

// The code as the text collation compares it: its first 50 characters, trimmed, in lower case.
std::string CodeKey(const std::string& code) {
    char kept[TextBytes(kCodeChars)] = "";
    rt::XStrCopy(kept, code.c_str(), kCodeChars);
    return letters::LowerText(rt::XStrTrim(kept));
}

}  // namespace

ImportPaths::ImportPaths(CBldBdjTreeAndCrc32& engine) : union_(engine.Union()) {
    for (int32_t level = 1; level <= engine.LevelCount(); ++level) {
        auto& items = levels_.emplace_back();
        for (const UnionItem& item : union_.ItemsOf(level)) items.try_emplace(CodeKey(item.code), &item);
    }
}

uint32_t ImportPaths::Find(std::span<const std::string> codes) const {
    uint32_t path = 0;
    for (size_t at = 0; at < levels_.size(); ++at) {
        // The file gives no code past its last level field: such a path is never found.
        if (at >= codes.size()) return 0;
        const auto found = levels_[at].find(CodeKey(codes[at]));
        if (found == levels_[at].end()) return 0;
        path = union_.PathKey(path, static_cast<int32_t>(at + 1), *found->second);
    }
    return path;
}

}  // namespace velta::budget
