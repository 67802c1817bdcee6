/*
 * Turns a budget number into one line of text. Requisites looks the number up in a map shared by
 * all callers and runs Build on a miss, which reads the placements and resolves the item of each
 * row it keeps. A failed statement and a budget without items both give an empty text, which is
 * not stored, so the next call queries again.
 */
#include "requisites_cache.h"

#include <map>

#include "Quilmar_statements.h"
#include "named_query.h"
#include "velta/abi/procs/hadrel.h"
#include "velta/proxies.h"
#include "velta/text.h"

namespace velta::budget {

namespace {

constexpr obligations::Statement kPlacements = sql::Under("pQwr", "pQwrPlaceSel");
constexpr uint16_t kItemTextLength = 255;

std::string Build(int32_t budget) {
    static rt::Proxy<decl::hadrel::f_XReadAnlNm_> f_XReadAnlNm_;
    int32_t budgetId = budget;
    int16_t receiver = 0;
    int8_t place = 0;
    int32_t item = 0;
    MeroFD budgetField = DataField("Bdj_Rcd", &budgetId, kTypeLongNumber);
    MeroFD receiverField = DataField("BdjSR_Rcv", &receiver, kTypeShort);
    MeroFD placeField = DataField("BdjSR_Place", &place, kTypeByteNumber);
    MeroFD itemField = DataField("BdjPR_AnlRcd", &item, kTypeLongNumber);
    obligations::NamedQuery placements(kPlacements, {&budgetField}, {&receiverField, &placeField, &itemField});
    std::string text;
    if (!placements.Run()) return text;
    char code[TextBytes(kItemTextLength)] = {};
    char name[TextBytes(kItemTextLength)] = {};
    MeroFD codeField = DataField("pCD", code, kTypeText, kItemTextLength);
    MeroFD nameField = DataField("pNM", name, kTypeText, kItemTextLength);
    while (placements.Next()) {
        if (place == 0) continue;
        // Both buffers serve all rows, so they are emptied first; otherwise a lookup that filled
        // just one could leave the previous row's text in the other.
        code[0] = name[0] = '\0';
        if (f_XReadAnlNm_(receiver, &item, &codeField, &nameField, 0, 0) == 0) continue;
        // The separator depends on the text so far, not on the row count, so skipped rows leave no
        // stray point: items "01 Rent" and "07 North" give "01 Rent.07 North".
        if (!text.empty()) text += ".";
        text += std::string(rt::XStrTrim(code)) + " " + rt::XStrTrim(name);
    }
    return text;
}

// The texts built, by budget.
std::map<int32_t, std::string>& Cache() {
    static std::map<int32_t, std::string> cache;
    return cache;
}

}  // namespace

std::string Requisites(int32_t budget) {
    std::map<int32_t, std::string>& cache = Cache();
    const auto found = cache.find(budget);
    if (found != cache.end()) return found->second;
    std::string text = Build(budget);
    if (!text.empty()) cache.emplace(budget, text);
    return text;
}

}  // namespace velta::budget
