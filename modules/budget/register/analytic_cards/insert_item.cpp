// Creating a path of items on the current card: the known part confirmed against the server, the
// objects' names read from the dictionaries, each missing item created by spSsuXAnlInsert and kept
// in the level table, the code index and XAnlCashe.
#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "anl_fields.h"
#include "card_engine.h"
#include "id_batches.h"
#include "velta/abi/procs/gribal.h"
#include "velta/abi/procs/hadrel.h"
#include "velta/abi/procs/holven.h"
#include "velta/abi/procs/maltorn.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/sql_protocol.h"
#include "velta/boxes.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/query.h"
#include "velta/site.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "write_failure.h"
#include "xanl_cache_table.h"

namespace velta::budget::analytic_cards {
namespace {

constexpr const char* kInsertName = "spSsuXAnlInsert";
constexpr const char* kInsertCall =
    "spSsuXAnlInsert (:cXAnl_Rcd, :cXAnl_CdCrd, :cXAnl_Lvl, :cXAnl_Own, :cXAnl_Cd, :cXAnl_RcdR, :cXAnl_Nm, "
    ":cXAnl_Mode)";
constexpr const char* kConfirmName = "pAnlCh";
constexpr uint8_t kLookOnly = 1;
constexpr uint8_t kCreate = 0;
// Only kinds above this number go through MaySelect; 1000 itself does not.
constexpr uint16_t kCustomDictionaries = 1000;
constexpr int kDictionaryProcess = 5;
constexpr int32_t kDictionaryObjects = 99000;
constexpr uint32_t kSqlServer = 1;
constexpr uint32_t kFirstDecidingVersion = 2005;
// ExecuteCreation still continues at attempts == 100, so the user is asked after 101 failed tries,
// about three seconds of waiting at 30 ms each.
constexpr int kLockAttempts = 100;
constexpr std::chrono::milliseconds kLockRetry{30};

// Kept from the first InsertCrt until the module is unloaded; ResetAnlCache drops the statement.
struct InsertState {
    // The prepared query is bound to these fields, so they must live as long as it does; being
    // declared first, they are destroyed after it.
    AnlFields fields;
    LocFDStr name{"pNm", 255};
    std::unique_ptr<rt::TSimpleQuery> query;
    // Items whose place in a path the server has confirmed once.
    std::unordered_map<uint64_t, TXAnlItem> confirmed;
};

InsertState& State() {
    static InsertState state;
    return state;
}

void Protocol(const char* format, ...) {
    static rt::Proxy<decl::quentar::s_WriteProtocol_> s_WriteProtocol_;
    va_list args;
    va_start(args, format);
    s_WriteProtocol_(format, args);
    va_end(args);
}

// Strips the spaces and tabs that would upset the code comparisons in FindExisting: " 12" becomes
// "12", and a blank text becomes empty.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

uint64_t MatchingKey(const TXAnlItem& item) { return item.altReference != 0 ? item.altReference : item.reference; }

// Prepares the call once and reuses it: each Execute works on what the bound fields hold at that
// moment. The query is stored only after a successful preparation, so a failure is tried again on
// the next call.
bool PrepareInsert(InsertState& state) {
    if (state.query) return true;
    AnlFields& f = state.fields;
    auto query = std::make_unique<rt::TSimpleQuery>();
    query->Params()
        .Add(f.cXAnl_CdCrd.GetFD())
        .Add(f.cXAnl_Lvl.GetFD())
        .Add(f.cXAnl_Own.GetFD())
        .Add(f.cXAnl_Cd.GetFD())
        .Add(f.cXAnl_RcdR.GetFD())
        .Add(f.cXAnl_Nm.GetFD())
        .Add(f.cXAnl_Mode.GetFD());
    // Bound for both directions, because the procedure hands the item's number back in this field.
    query->InOutParams().Add(f.cXAnl_Rcd.GetFD());
    if (query->PrepareCall(kInsertName, kInsertCall, 1) == 0) return false;
    state.query = std::move(query);
    return true;
}

// A custom dictionary's object is admitted when the user may select it. Only HOLVEN's answer
// decides: a procedure that cannot be bound or that throws refuses the object.
bool MaySelect(uint16_t kind, int32_t reference) {
    static rt::Proxy<decl::gribal::s_SprF_IsSelecting_> s_SprF_IsSelecting_;
    static rt::Proxy<decl::holven::f_TestAccessSpr_> f_TestAccessSpr_;
    static rt::Proxy<decl::holven::f_GetAccessObject_> f_GetAccessObject_;
    if (s_SprF_IsSelecting_(reference) == 0) return false;
    auto* testAccess = f_TestAccessSpr_.Entry();
    auto* accessObject = f_GetAccessObject_.Entry();
    if (testAccess == nullptr || accessObject == nullptr) return false;
    try {
        // A zero from testAccess admits the object at once; otherwise accessObject must answer
        // nonzero. Kind 1001 is asked about as object 100001.
        return testAccess(kDictionaryProcess, kind + kDictionaryObjects) == 0 ||
               accessObject(kDictionaryProcess, reference) != 0;
    } catch (...) {
        return false;
    }
}

// Servers of kind 1 before 2005 do not decide a creation alone: the kernel's resource lock on the
// item serialises it. False when the statement failed or the user gave up waiting for the lock.
bool ExecuteCreation(rt::TSimpleQuery& query, uint16_t card, uint8_t level, uint32_t reference) {
    const bool serialised = rt::XSystemInfo().serverType == kSqlServer && rt::g_meroDB != nullptr &&
                            rt::g_meroDB->ServerVersion() < kFirstDecidingVersion;
    if (!serialised) return query.Execute(rt::StatementUse::kChangesRows) != 0;
    static rt::Proxy<decl::maltorn::s_GetResLock_> s_GetResLock_;
    const auto cardKey = static_cast<int16_t>(card);
    const auto referenceKey = static_cast<int32_t>(reference);
    for (int attempts = 1;; ++attempts) {
        decl::maltorn::ResourceLock* lock = s_GetResLock_();
        // A null lock counts as a failed try, just like a refused one.
        if (lock != nullptr && lock->lock(cardKey, level, referenceKey) != 0) {
            const bool executed = query.Execute(rt::StatementUse::kChangesRows) != 0;
            // Released with the same three keys whether or not the statement succeeded; the
            // statement's result alone decides the answer.
            lock->unlock(cardKey, level, referenceKey);
            return executed;
        }
        Wait(kLockRetry);
        if (attempts <= kLockAttempts) continue;
        // A question, so the kernel's question box: its message box answers nothing but OK.
        if (rt::XQueryBoxStr("Ошибка", "%s", 0, 0,
                             "Создание аналитической карточки завершилось ошибкой,\n повторить создание карточки?") !=
            decl::maltorn::kAnswerYes)
            return false;
        // The loop's increment makes it 1 again, so a Yes buys another full round of tries.
        attempts = 0;
    }
}

}  // namespace

// The fields and the confirmed items stay; the next PrepareInsert builds the statement anew.
void DropInsertQuery() { State().query.reset(); }

// How many entries before the first new one the server still holds in their place.
size_t CAnlCrdSimply::ConfirmKnownPart(const TXAnlPath& path, TXAnlPath::const_iterator firstNew) {
    InsertState& state = State();
    size_t confirmed = 0;
    IdSet unconfirmed;
    for (auto entry = path.begin(); entry != firstNew; ++entry) {
        // An item remembered from an earlier call is counted without asking the server, so the
        // query covers only the rest.
        if (state.confirmed.contains(entry->second.rcd))
            ++confirmed;
        else
            unconfirmed.insert(entry->second.rcd);
    }
    if (unconfirmed.empty()) return confirmed;
    TXAnlIdList list;
    KeyIdJoiner(list, unconfirmed);
    AnlFields& f = state.fields;
    rt::TSimpleQuery query;
    query.Fields()
        .Add(f.cXAnl_Rcd.GetFD())
        .Add(f.cXAnl_Lvl.GetFD())
        .Add(f.cXAnl_Own.GetFD())
        .Add(f.cXAnl_RcdR.GetFD())
        .Add(f.cXAnl_Cd.GetFD())
        .Add(f.cXAnl_Nm.GetFD());
    query.Params().Add(f.cXAnl_CdCrd.GetFD());
    FldRef_SetLong(FldRef{&f.cXAnl_CdCrd}, card_);
    const std::string text = ConfirmStatement(list.text);
    // A failed query is not reported as such: the count stays short of the known part, which makes
    // InsertCrt search the whole path from its top.
    if (query.Prepare(kConfirmName, text.c_str(), 0) == 0 || query.Execute() == 0) return confirmed;
    rt::XTop(query.DataSet());
    while (rt::XNext(query.DataSet()) != 0) {
        const uint8_t level = FldRef_GetByte(FldRef{&f.cXAnl_Lvl});
        const auto entry = path.find(level);
        const auto above = path.find(static_cast<uint8_t>(level - 1));
        // A level 1 row must have owner 0, a deeper one the number its path holds one level up:
        // for a level 3 row, that of the entry at level 2.
        const uint64_t owner = level <= 1 || above == path.end() ? 0 : above->second.rcd;
        const auto rcd = static_cast<uint64_t>(FldRef_GetSum(FldRef{&f.cXAnl_Rcd}));
        // Rows come in level order, so the first one that disagrees ends the count, as anything
        // deeper hangs under it. The test for a missing entry has to stand first, because the
        // later ones dereference it.
        if (entry == path.end() || static_cast<uint64_t>(FldRef_GetSum(FldRef{&f.cXAnl_Own})) != owner ||
            rcd != entry->second.rcd ||
            static_cast<uint32_t>(FldRef_GetLong(FldRef{&f.cXAnl_RcdR})) != entry->second.reference)
            break;
        ++confirmed;
        const auto receiver = std::find_if(receivers_.begin(), receivers_.end(),
                                           [level](const TAnlRcvEntry& r) { return r.level == level; });
        // Without a receiver for the level the row still counts but is not remembered, so the next
        // call asks the server about it again.
        if (receiver == receivers_.end()) continue;
        TXAnlItem item;
        XAnlCacheAdd(item, receiver->kind, entry->second.reference, Trimmed(f.cXAnl_Cd.ValueStr()),
                     Trimmed(f.cXAnl_Nm.ValueStr()));
        item.rcd = rcd;
        item.own = owner;
        item.level = level;
        // From here on this number passes the check above by itself, without its owner or
        // reference being compared again.
        state.confirmed[rcd] = item;
    }
    return confirmed;
}

// The names of the entries' objects, their codes as the dictionaries write them; false with the
// status set when one is not found or not admitted.
bool CAnlCrdSimply::ReadNames(TXAnlPath& path, TXAnlPath::iterator from, int32_t& status) {
    static rt::Proxy<decl::hadrel::f_XReadAnlNm_> f_XReadAnlNm_;
    InsertState& state = State();
    LocFDStr& code = state.fields.tXAnl_Cd;
    for (auto entry = from; entry != path.end(); ++entry) {
        // Receivers are matched here by position in the path, not by their level field: the first
        // entry uses receivers_[0]. A path longer than the receiver list fails as a name not
        // found.
        const auto position = static_cast<size_t>(std::distance(path.begin(), entry));
        code.SetStr(entry->second.code.c_str());
        Protocol("finxa01.cpp InsertCrt f_ReadAnlNm 1 Cd = %D", code.GetFD());
        int32_t reference = static_cast<int32_t>(entry->second.reference);
        if (position >= receivers_.size() ||
            f_XReadAnlNm_(static_cast<int16_t>(receivers_[position].kind), &reference, code.GetFD(), state.name.GetFD(),
                          reference == 0 ? 1 : 0, 0) == 0) {
            status = kNameNotFound;
            Protocol("finxa01.cpp InsertCrt f_ReadAnlNm 2 Error Cd = %s", code.ValueStr().c_str());
            return false;
        }
        const uint16_t kind = receivers_[position].kind;
        if (kind > kCustomDictionaries && !MaySelect(kind, reference)) return false;
        // The entry takes over the reference, name and code as the dictionary call left them;
        // InsertCrt then searches by these and sends them to the server.
        entry->second.reference = static_cast<uint32_t>(reference);
        entry->second.name = state.name.ValueStr();
        entry->second.code = code.ValueStr();
    }
    return true;
}

// The loaded item of the level under the parent: by the code index when the card has one, else
// by reference, then by code.
std::optional<TXAnlItem> CAnlCrdSimply::FindExisting(uint8_t level, uint64_t parent, const std::string& code,
                                                     uint32_t reference) {
    LevelMap& levels = LevelInfo();
    const auto scan = [&](const auto& matches) -> std::optional<TXAnlItem> {
        for (auto items = levels.find(level); items != levels.end(); ++items)
            for (const auto& [rcd, item] : items->second)
                if (item.own == parent && matches(item)) return item;
        return std::nullopt;
    };
    const auto byReference = [&] {
        return scan([&](const TXAnlItem& item) { return MatchingKey(item) == reference; });
    };
    CodeIndex& index = LevelItems();
    // An empty index means that it was not built, so the level table is scanned instead. Once it
    // has entries, a level absent from it ends the search with nothing found, without a scan.
    if (index.empty()) {
        if (auto found = byReference()) return found;
        // The stored code is trimmed for the comparison, so the code passed in must be trimmed
        // too, as InsertCrt does.
        return scan([&](const TXAnlItem& item) { return Trimmed(XAnlKey_LookupRec(item, 0)) == code; });
    }
    const auto keys = index.find(level);
    if (keys == index.end()) return std::nullopt;
    // The parent is part of the key, so the same code under another owner is not taken. An entry
    // whose item is no longer in the level table falls through to the search by reference.
    const auto key = keys->second.find(XAnlCodeKey(code, parent));
    if (key != keys->second.end()) {
        const auto item = levels[level].find(key->second);
        if (item != levels[level].end()) return item->second;
    }
    return byReference();
}

// Works from the top level down: it confirms the entries that already have numbers, reads the
// names of the others, then finds or creates each level, whose number becomes the owner for the
// next. The path is updated in place and the deepest item's number returned. Levels must run from
// 1 without gaps, since the search uses the entry's key while the procedure gets position + 1.
uint64_t CAnlCrdSimply::InsertCrt(TXAnlPath& path, int32_t* status) {
    int32_t unused = 0;
    int32_t& result = status != nullptr ? *status : unused;
    result = kPathExists;
    if (path.empty()) {
        result = kEmptyPath;
        return 0;
    }
    const auto firstNew =
        std::find_if(path.begin(), path.end(), [](const auto& entry) { return entry.second.rcd == 0; });
    // Every entry already has a number, so the deepest is returned without asking the server, and
    // the status stays kPathExists.
    if (firstNew == path.end()) return path.rbegin()->second.rcd;
    InsertState& state = State();
    AnlFields& f = state.fields;

    auto start = firstNew;
    uint64_t parent = 0;
    const auto known = static_cast<size_t>(std::distance(path.begin(), firstNew));
    const size_t confirmed = ConfirmKnownPart(path, firstNew);
    // One unconfirmed entry discards all the numbers. With three known and two confirmed, every
    // entry goes back to 0 and the work restarts at level 1 under owner 0. With all three
    // confirmed, the entry at level 3 gives the parent and the work starts at level 4.
    if (confirmed < known) {
        for (auto& [level, entry] : path) entry.rcd = 0;
        start = path.begin();
    } else if (const auto above = path.find(static_cast<uint8_t>(confirmed)); above != path.end()) {
        parent = above->second.rcd;
    } else {
        start = path.begin();
    }
    uint64_t answer = 0;
    // Names are read before the transaction opens, so a failure here ends the call with answer 0
    // and no item created.
    if (!ReadNames(path, start, result)) return answer;

    // The items the call creates are one transaction: killed or failing between two levels, it
    // leaves no item without the items under it. They reach the caches once committed.
    struct Created {
        // Points into the path, which must therefore get no insertion or erasure before the loop
        // that fills the caches has run.
        TXAnlPathEntry* entry;
        uint8_t level;
        uint64_t owner;
    };
    std::vector<Created> created;
    std::optional<rt::TableTransaction> transaction;
    uint64_t existing = 0;  // the deepest item found before the first one created
    // Takes back the numbers of the items created so far and answers with the deepest one that
    // existed before. If levels 1 and 2 are found, 3 is created and 4 fails, the entry at level 3
    // returns to 0 and the number of level 2 is the result.
    const auto notCreated = [&] {
        for (const Created& item : created) item.entry->rcd = 0;
        result = kNotCreated;
        return existing;
    };

    for (auto entry = start; entry != path.end(); ++entry) {
        const auto position = static_cast<size_t>(std::distance(path.begin(), entry));
        TXAnlPathEntry& wanted = entry->second;
        const std::string code = Trimmed(wanted.code);
        f.tXAnl_Cd.SetStr(code.c_str());
        Protocol("finxa01.cpp InsertCrt f_ReadAnlNm 3 Cd = %s", code.c_str());
        LevelItemsOf(entry->first);
        const std::optional<TXAnlItem> found = FindExisting(entry->first, parent, code, wanted.reference);
        Protocol("finxa01.cpp InsertCrt f_ReadAnlNm 4 Cd = %s", code.c_str());
        if (found && found->pendingDeletion == 1) {
            notCreated();  // nothing of the path stays
            // Has to follow notCreated, which sets the status to kNotCreated.
            result = kPendingDeletion;
            maltorn::s_MessBox_(MessageCode{7680, 12});
            return found->rcd;
        }
        if (found) {
            answer = parent = wanted.rcd = found->rcd;
            // Frozen once something has been created: the number returned after a failure must not
            // depend on the uncommitted items.
            if (created.empty()) existing = answer;
            continue;
        }
        Protocol("finxa01.cpp InsertCrt f_ReadAnlNm 5 Cd = %s", code.c_str());
        result = kItemCreated;
        // Opened at the first missing level and shared by the later ones, so a path whose items
        // are all found starts no transaction.
        if (!transaction) transaction.emplace(&g_xAnlCacheTable);
        if (!transaction->IsOpen() || !PrepareInsert(state)) return notCreated();
        Protocol("finxa01.cpp InsertCrt f_ReadAnlNm 6 Cd = %s", code.c_str());
        // Run before both calls of the procedure, which must name the same place. If the level
        // above was just created as 50, the owner sent is 50.
        const auto setKeys = [&] {
            FldRef_SetLong(FldRef{&f.cXAnl_CdCrd}, card_);
            FldRef_SetLong(FldRef{&f.cXAnl_Lvl}, static_cast<int32_t>(position + 1));
            SetSum(f.cXAnl_Own, static_cast<int64_t>(parent));
            FldRef_SetLong(FldRef{&f.cXAnl_RcdR}, static_cast<int32_t>(wanted.reference));
        };
        // The procedure runs twice. The first call, in mode 1, starts from number 0; the number it
        // leaves in cXAnl_Rcd stays in the bound field as input to the second, in mode 0, which
        // creates the item. Code and name are filled in only for the second.
        FldRef_SetLong(FldRef{&f.cXAnl_Mode}, kLookOnly);
        SetSum(f.cXAnl_Rcd, 0);
        setKeys();
        // A failed execution leaves cXAnl_Rcd as it was: nothing of it may be kept.
        if (state.query->Execute(rt::StatementUse::kChangesRows) == 0) return notCreated();
        wanted.rcd = static_cast<uint64_t>(FldRef_GetSum(FldRef{&f.cXAnl_Rcd}));
        setKeys();
        f.cXAnl_Cd.SetStr(wanted.code.c_str());
        // Two passes in this order: the blanks come off first, then the code is moved to the right
        // of its field.
        rt::XJustD(f.cXAnl_Cd.GetFD(), rt::kJustifyTrimmed);
        rt::XJustD(f.cXAnl_Cd.GetFD(), rt::kJustifyRight);
        f.cXAnl_Nm.SetStr(wanted.name.c_str());
        FldRef_SetLong(FldRef{&f.cXAnl_Mode}, kCreate);
        if (!ExecuteCreation(*state.query, card_, static_cast<uint8_t>(position + 1), wanted.reference))
            return notCreated();
        // Read again after the creation, since this is the number that the next level gets as its
        // owner and that the caches will keep.
        wanted.rcd = static_cast<uint64_t>(FldRef_GetSum(FldRef{&f.cXAnl_Rcd}));
        created.push_back({&wanted, static_cast<uint8_t>(position + 1), parent});
        answer = parent = wanted.rcd;
    }
    // With no transaction nothing was created and there is nothing to commit. A failed commit is
    // told to the user and then handled like a failed creation.
    if (transaction && transaction->Commit() != 1) {
        obligations::TellNotSaved();
        return notCreated();
    }
    // Goes from the top level down, so a parent is kept before its children, each with the owner
    // recorded when it was created.
    for (const Created& item : created) KeepCreatedItem(item.entry->rcd, item.level, item.owner, *item.entry);
    return answer;
}

}  // namespace velta::budget::analytic_cards
