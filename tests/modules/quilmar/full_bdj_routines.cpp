// TestQuilmarRoutines' procedures over the full-budget window.
#include "full_bdj_routines.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "full_bdj.h"

namespace velta::test_quilmar {

namespace {

namespace bdj = budget;

constexpr char kWindowForm[] = "FIN\\wSelvanCObj";

}  // namespace

int32_t FullBdjTree(int32_t structure, int32_t byName, char* out, uint32_t size) {
    bdj::CFullBdj window(0, structure, kWindowForm);
    const bool built = window.BuildTree(byName != 0);
    std::string text;
    for (uint32_t level = 0; level < window.Tree().LevelCount(); ++level) {
        for (const auto& [ordinal, element] : window.Tree().Level(level)) {
            text += std::to_string(element.id) + "[";
            for (size_t i = 1; i < element.ancestry.size(); ++i)
                text += (i > 1 ? "," : "") + std::to_string(element.ancestry[i]);
            text += "] ";
        }
        text += "\n";
    }
    bdj::TAnlStrMap receivers;
    window.FillRcvMap(receivers);
    for (const auto& [level, receiver] : receivers)
        text += "rcv " + std::to_string(level) + " " + std::to_string(receiver.kind) + " " + receiver.name + "\n";
    const size_t bytes = std::min<size_t>(text.size(), size - 1);
    std::memcpy(out, text.data(), bytes);
    out[bytes] = '\0';
    return built ? 1 : 0;
}

int32_t FullBdjQuickView(int32_t structure) {
    bdj::CFullBdj window(0, structure, kWindowForm);
    return window.QuickView(1) ? 1 : 0;
}

int32_t FullBdjPeriod(int32_t type, uint16_t start, uint16_t date, uint16_t* begin, uint16_t* end) {
    bdj::CFullBdj window(0, 0, kWindowForm);
    window.SetPeriodType(bdj::kPeriodMonth);
    window.SetPeriodByDate(start);
    window.SetPeriodType(type);
    window.SetPeriodByDate(date);
    *begin = window.PeriodStart().GetDateNum();
    *end = window.PeriodEnd().GetDateNum();
    return 1;
}

}  // namespace velta::test_quilmar
