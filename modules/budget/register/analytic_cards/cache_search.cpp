// Searching the card's rows in XAnlCashe for the search's first word as a mask, and placing the
// tree cursor on the hit. The table's index and record are left as found.
#include <cstring>

#include "card_outline.h"
#include "pic_mask.h"
#include "velta/tables.h"
#include "xanl_cache_table.h"

namespace velta::budget::analytic_cards {
namespace {

constexpr int32_t kCodeField = 1;
constexpr int kMaskIgnoringCase = 0;

// strncpy leaves no end mark when the text fills the cell, so the last byte is set here and a
// longer text is cut to width - 1 bytes.
void PutText(char* cell, size_t width, const std::string& text) {
    std::strncpy(cell, text.c_str(), width - 1);
    cell[width - 1] = '\0';
}

}  // namespace

void CAnlCrdOutline::FindInCache(TAnlHit& hit, bool restart) {
    hit = {};
    if (!OpenXAnlCache()) return;
    TableDescr* table = &g_xAnlCacheTable;
    const uint32_t savedIndex = rt::XCurIndex(table);
    const int64_t savedRecord = rt::XBookmark(table);
    std::optional<int64_t> resume;
    // A continued search seeks the last hit by number and keeps its bookmark, which is used again
    // once the search index is selected. If that row is gone, resume stays empty and the scan
    // starts from the word again.
    if (!restart) {
        rt::XSetIndex(table, kByRcd, __FILE_NAME__, __LINE__);
        if (search_.lastHit != 0) {
            g_xAnlCache.rcd = static_cast<int64_t>(search_.lastHit);
            if (rt::XGetKey(table, __FILE_NAME__, __LINE__) != 0) resume = rt::XBookmark(table);
        } else {
            search_.active = 0;
        }
    }
    const bool byCode = search_.field == kCodeField;
    const bool byLevel = search_.levelFilter != 0;
    rt::XSetIndex(table, byLevel ? (byCode ? kByLevelCode : kByLevelName) : (byCode ? kByCode : kByName), __FILE_NAME__,
                  __LINE__);
    // Set after the seek above, which loads a row into this same buffer. The partition takes card
    // and level from it, or the card alone when the level filter is 0.
    g_xAnlCache.cdCrd = static_cast<int16_t>(card_);
    g_xAnlCache.lvl = search_.levelFilter;
    rt::XPart(table, byLevel ? 2 : 1, __FILE_NAME__, __LINE__);
    const std::string word = search_.words.empty() ? std::string() : search_.words.front();
    if (restart || !resume) {
        rt::XTop(table);
        if (byCode)
            PutText(g_xAnlCache.cd, sizeof g_xAnlCache.cd, word);
        else
            PutText(g_xAnlCache.nm, sizeof g_xAnlCache.nm, word);
        // An exact match is stepped back from, so that the first XNext below answers that row and
        // not the one after it.
        if (rt::XGetKey(table, __FILE_NAME__, __LINE__) != 0) rt::XStepBack(table);
    } else {
        rt::XGotoBookmark(table, *resume);
    }
    // The word has to open the text: 12 gives 12*, which takes 120 but not 312.
    const std::string mask = word + "*";
    uint64_t found = 0;
    while (rt::XNext(table) != 0) {
        if (XTestPicMode(byCode ? g_xAnlCache.cd : g_xAnlCache.nm, mask.c_str(), kMaskIgnoringCase) == 0) continue;
        search_.active = 1;
        found = static_cast<uint64_t>(g_xAnlCache.rcd);
        // Kept even if the item turns out not to be loaded and hit stays empty, so the next call
        // goes on past this row.
        search_.lastHit = found;
        break;
    }
    if (search_.active != 0 && found != 0) {
        const TXAnlItem* item = LoadedItem(found);
        const Position here = Here();
        if (item != nullptr && MoveTo(Position{item->own, item->rcd}))
            hit = {item->rcd, item->level};
        else
            MoveTo(here);
    }
    if (savedIndex != 0) rt::XSetIndex(table, savedIndex, __FILE_NAME__, __LINE__);
    rt::XGotoBookmark(table, savedRecord);
}

}  // namespace velta::budget::analytic_cards
