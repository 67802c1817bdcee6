// The current item's texts for a window: code and name, or the whole path; into a field; an item's
// text by number; and the level lists the item editor and InsertCrt take.
#include <cstring>
#include <deque>

#include "card_outline.h"
#include "velta/text.h"
#include "velta/values.h"

namespace velta::budget::analytic_cards {
namespace {

constexpr int32_t kPathMode = 2;
constexpr const char* kEmptyLevel = "<<< пусто >>>";
constexpr size_t kRequestNumberOffset = 8;

int64_t Signed(const TXAnlItem& item) {
    const auto number = static_cast<int64_t>(item.rcd);
    // The sign carries the deletion mark: item 42 answers 42, or -42 when deleted.
    return item.deleted != 0 ? -number : number;
}

std::string WithoutLeadingBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

uint64_t Magnitude(int64_t number) {
    // Subtracting as unsigned also works for the smallest int64_t, whose negation does not fit in
    // the signed type.
    return number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
}

}  // namespace

// Answers the item's signed number, or 0 with an empty text when the cursor is on no item or, in
// path mode, an owner is not loaded.
int64_t CAnlCrdOutline::CurrentText(std::string& text, int32_t mode) {
    text.clear();
    if (nodes_.empty() || !AtChild()) return 0;
    const TXAnlItem current = curChild_->second;
    if (mode != kPathMode) {
        text = XAnlKey_LookupRec(current, 0) + " " + XAnlKey_LookupText(current, 0);
        return Signed(current);
    }
    // Each level below the item gets the empty mark: with 4 levels and an item on level 2, two
    // marks. The comparison keeps a negative difference from turning into a huge count.
    std::deque<std::string> parts(current.level <= numLvl_ ? numLvl_ - current.level : 0, kEmptyLevel);
    uint64_t number = current.rcd;
    uint8_t level = current.level;
    bool complete = false;
    // Climbs from the item to level 1, putting each code in front of those already there, so the
    // path reads from the top down.
    while (const TXAnlItem* item = LoadedItemOn(level, number)) {
        parts.push_front(WithoutLeadingBlanks(XAnlKey_LookupRec(*item, 0)) + ".");
        if (item->level == 1) {
            complete = true;
            break;
        }
        level = static_cast<uint8_t>(item->level - 1);
        number = item->own;
    }
    // The parts are joined only after this test, so a broken chain of owners leaves no partial
    // path in the text.
    if (!complete) return 0;
    for (const std::string& part : parts) text += part;
    text += XAnlKey_LookupText(current, 0);
    return Signed(current);
}

uint64_t CAnlCrdOutline::CurrentTextNum(std::string& text, int32_t mode) { return Magnitude(CurrentText(text, mode)); }

int64_t CAnlCrdOutline::CurrentToField(MeroFD* field) {
    std::string text;
    // Mode 1 is not the path mode, so the field gets code and name.
    const int64_t answer = CurrentText(text, 1);
    if (field != nullptr) {
        if (answer != 0)
            rt::XSetFldText(field, text.c_str());
        else
            rt::XClearFld(field);
    }
    return answer;
}

uint64_t CAnlCrdOutline::CurrentToFieldNum(MeroFD* field) { return Magnitude(CurrentToField(field)); }

bool CAnlCrdOutline::ItemText(const void* request, int32_t /*ignored*/, MeroFD* field) {
    if (request == nullptr || field == nullptr) return false;
    uint64_t number = 0;
    // The item's number sits 8 bytes into the request, which must therefore be at least 16 bytes
    // long; copying it needs no alignment.
    std::memcpy(&number, static_cast<const uint8_t*>(request) + kRequestNumberOffset, sizeof number);
    const TXAnlItem* item = LoadedItem(number);
    if (item == nullptr) return false;
    rt::StrDForm(field, "%s %s", XAnlKey_LookupRec(*item, 0).c_str(), XAnlKey_LookupText(*item, 0).c_str());
    return true;
}

// Lists the receivers' levels first, so the caller gets them even when the answer is false, then
// sets references. With a number the walk starts from that item; with 0 it takes the current
// item's owners and leaves out the item itself.
bool CAnlCrdOutline::GetLevelList(TAnlStrMap& list, uint64_t rcd) {
    list.clear();
    for (const TAnlRcvEntry& level : Receivers()) list[level.level] = TAnlStrItem{level.kind, 0, 0, level.name, 1, 0};
    if (nodes_.empty() || !curNode_) return false;
    const LevelMap& levels = LevelInfo();
    const auto setItem = [&list](uint8_t key, uint64_t reference) {
        // A level the receivers do not have is passed over, not added.
        const auto entry = list.find(key);
        if (entry != list.end()) entry->second.low = static_cast<uint32_t>(reference);
    };
    if (rcd != 0) {
        uint8_t c = numLvl_;
        const auto start = levels.find(static_cast<uint8_t>(levels.size()));
        if (start == levels.end()) return true;
        // A reverse iterator reads the element before its base, so the base one past start makes
        // the walk begin at start itself.
        for (auto level = std::make_reverse_iterator(std::next(start)); level != levels.rend() && c != 0; ++level) {
            const auto item = level->second.find(rcd);
            if (item == level->second.end()) continue;
            // An item whose altReference differs uses up no slot. With numLvl_ 2 and three loaded
            // levels of which the middle differs, level 3 fills slot 2 and level 1 fills slot 1.
            if (item->second.altReference == 0 || item->second.altReference == item->second.reference) {
                setItem(c, item->second.reference);
                --c;
            }
            rcd = item->second.own;
        }
        return true;
    }
    if (!AtChild()) return true;
    const TXAnlItem current = curChild_->second;
    uint64_t number = current.own;
    // A signed counter, so an item on level 0 or 1 simply has no owners to visit.
    for (auto level = static_cast<int>(current.level) - 1; level >= 1; --level) {
        const TXAnlItem* item = LoadedItemOn(static_cast<uint8_t>(level), number);
        if (item == nullptr) break;
        const uint64_t key = (item->altReference != 0 ? item->altReference : item->reference) & 0xFFFFFFFFU;
        // Only an item whose chosen reference, cut to 32 bits, equals its own is set; a non-zero
        // extra names the slot in place of the level.
        if (key == item->reference) setItem(item->extra != 0 ? item->extra : item->level, key);
        number = item->own;
    }
    return true;
}

// Unlike GetLevelList, this includes the current item and fills numbers, codes and names as well.
bool CAnlCrdOutline::GetInsertRequest(TXAnlPath& path) {
    path.clear();
    for (const TAnlRcvEntry& level : Receivers()) path[level.level] = TXAnlPathEntry{};
    if (!curNode_ || !AtChild()) return false;
    uint64_t number = curChild_->second.rcd;
    uint8_t c = curChild_->second.level;
    for (; c != 0; --c) {
        const TXAnlItem* item = LoadedItemOn(c, number);
        if (item == nullptr) break;
        const auto entry = path.find(c);
        if (entry != path.end()) {
            entry->second.rcd = item->rcd;
            entry->second.reference = static_cast<uint32_t>(item->reference);
            entry->second.code = XAnlKey_LookupRec(*item, 0);
            entry->second.name = XAnlKey_LookupText(*item, 0);
        }
        number = item->own;
    }
    // c reaches 0 only when every owner up to level 1 was loaded; otherwise the entries filled so
    // far stay and the answer is false.
    return c == 0;
}

}  // namespace velta::budget::analytic_cards
