// Deleting an item only when no document refers to it: a delete request, the usage statements in
// order until one finds a use, then the deletion or a box saying where the item is used.
#include <algorithm>
#include <cstring>
#include <exception>
#include <iterator>
#include <optional>

#include "Quilmar_statements.h"
#include "card_engine.h"
#include "field_holders.h"
#include "open_for_scope.h"
#include "velta/boxes.h"
#include "velta/query.h"
#include "velta/tables.h"
#include "write_failure.h"
#include "xanl_cache_table.h"

namespace velta::budget::analytic_cards {
namespace {

constexpr obligations::Statement kInVariables = sql::Named("pChecker::Vbl");
constexpr obligations::Statement kInAnalytics = sql::Under("pChecker::Fcl", "pChecker::FclFinAnl");
constexpr obligations::Statement kInDocuments = sql::Under("pChecker::Fcl", "pChecker::FclDocAnl2");
constexpr obligations::Statement kInPostings = sql::Named("pChecker::SrdPrw");
constexpr std::chrono::milliseconds kDeleteWait{5000};

// Built on the first check and kept for the module's life; their descriptors are their own, so
// they outlive the data manager the module releases first.
struct UsageFields {
    LocFDSum sVbl_Anl{"sVbl_Anl"};
    LocFDLong sSrd_Rcd{"sSrd_Rcd"};
    LocFDLong sCount{"sCount"};
    LocFDSum sPrw_RcdCrdDt{"sPrw_RcdCrdDt"};
    LocFDShort sSprPls_CdAnl{"sSprPls_CdAnl"};
    LocFDSum sFclDocAnl_Crd{"sFclDocAnl_Crd"};
};

UsageFields& Fields() {
    static UsageFields fields;
    return fields;
}

void SetNumber(FieldHolder& field, int64_t value) {
    std::memcpy(field.Storage(), &value, std::min(sizeof value, field.Width()));
}

// One usage statement: its parameters set, the count read into `count`.
struct UsageCheck {
    obligations::Statement statement;
    std::vector<FieldHolder*> params;
    FieldHolder* count;
    MessageCode message;
};

// Whether the statement finds a use. A statement that fails counts as one: the run time's reporter
// has told why, and an item whose uses are unknown must stay.
bool FindsUse(const UsageCheck& check) {
    rt::TSimpleQuery query;
    query.Fields().Add(check.count->GetFD());
    for (FieldHolder* param : check.params) query.Params().Add(param->GetFD());
    if (query.Prepare(check.statement.name, check.statement.text, 0) == 0 || query.Execute() == 0) return true;
    rt::XTop(query.DataSet());
    if (rt::XNext(query.DataSet()) == 0) return false;
    int64_t count = 0;
    std::memcpy(&count, check.count->Storage(), std::min(sizeof count, check.count->Width()));
    return count != 0;
}

}  // namespace

bool IsRealItemKey(const TXAnlItemKey& key) { return key.rcd != 0; }

bool CAnlCrdSimply::RequestDelete(const ItemKeySet& keys) {
    ItemKeySet real;
    std::copy_if(keys.begin(), keys.end(), std::inserter(real, real.end()), IsRealItemKey);
    if (real.empty()) return false;
    const TXAnlItemKey key = *real.rbegin();
    const bool open = std::any_of(pendingDeletes_.begin(), pendingDeletes_.end(),
                                  [&](const TDeleteRequest& pending) { return pending.rcd == key.rcd; });
    if (open) return false;
    TDeleteRequest request;
    std::optional<TXAnlItem> loaded;
    LevelMap& levels = LevelInfo();
    const auto level = levels.find(key.level);
    if (level != levels.end()) {
        const auto item = level->second.find(key.rcd);
        if (item == level->second.end()) return false;
        loaded = item->second;
        item->second.pendingDeletion = 1;
        request.own = item->second.own;
    }
    request.rcd = key.rcd;
    request.level = key.level;
    pendingDeletes_.push_back(request);
    // The check reads inside the delete's write, so no station stores a use of the item between them.
    const obligations::OpenForScope xAnlOpen(&g_xAnlTable);
    rt::TableTransaction write(&g_xAnlTable);
    // The request is closed whatever the check does: a request left open holds the engine's
    // destructor and keeps InsertCrt from the item.
    try {
        if (write.IsOpen()) {
            CheckItemUsage(pendingDeletes_.back());
        } else {
            obligations::TellNotSaved();
            pendingDeletes_.back().inUse = 1;
        }
    } catch (...) {
        pendingDeletes_.back().inUse = 1;
    }
    if (!CompleteDelete(pendingDeletes_.back())) return false;
    if (write.Commit() == 1) return true;
    // The server keeps the item: so does the level table.
    if (loaded) LevelInfo()[key.level].insert_or_assign(key.rcd, *loaded);
    return obligations::Saved(false);
}

int32_t CAnlCrdSimply::CheckItemUsage(TDeleteRequest& request) {
    UsageFields& f = Fields();
    const auto number = static_cast<int64_t>(request.rcd);
    SetNumber(f.sVbl_Anl, number);
    SetNumber(f.sFclDocAnl_Crd, number);
    SetNumber(f.sPrw_RcdCrdDt, number);
    SetNumber(f.sSprPls_CdAnl, card_);
    const UsageCheck checks[] = {
        {kInVariables, {&f.sVbl_Anl}, &f.sVbl_Anl, MessageCode{7680, 3}},
        {kInAnalytics, {&f.sFclDocAnl_Crd}, &f.sCount, MessageCode{7680, 13}},
        {kInDocuments, {&f.sFclDocAnl_Crd}, &f.sCount, MessageCode{7680, 7}},
        {kInPostings, {&f.sPrw_RcdCrdDt, &f.sSprPls_CdAnl}, &f.sSrd_Rcd, MessageCode{7680, 2}},
    };
    request.inUse = 0;
    for (const UsageCheck& check : checks) {
        if (!FindsUse(check)) continue;
        request.inUse = 1;
        try {
            std::string path;
            PathText(path, request.rcd, 2);
            maltorn::s_MessBox_(check.message, path.c_str());
        } catch (const std::exception&) {
        }
        break;
    }
    return 0;
}

bool CAnlCrdSimply::CompleteDelete(TDeleteRequest request) {
    const std::lock_guard lock(pendingLock_);
    const auto pending = std::find_if(pendingDeletes_.begin(), pendingDeletes_.end(),
                                      [&](const TDeleteRequest& open) { return open.rcd == request.rcd; });
    if (pending == pendingDeletes_.end()) return true;
    const uint8_t level = request.level != 0 ? request.level : numLvl_;
    bool deleted = true;
    if (request.inUse == 0) {
        Delete(request.rcd, level);
        reloadPending_ = 0;
    } else {
        deleted = false;
    }
    // An item still loaded, refused or kept by the server, is free for InsertCrt again.
    LevelMap& levels = LevelInfo();
    const auto items = levels.find(level);
    if (items != levels.end()) {
        const auto item = items->second.find(request.rcd);
        if (item != items->second.end()) item->second.pendingDeletion = 0;
    }
    pendingDeletes_.erase(pending);
    return deleted;
}

void CAnlCrdSimply::DeleteWaitThread(const TDeleteRequest& request) {
    const TDeleteRequest copy = request;
    try {
        while (!stop_.WaitFor(kDeleteWait)) Wait(kDeleteWait);
        CompleteDelete(copy);
    } catch (const std::exception&) {
    }
}

}  // namespace velta::budget::analytic_cards
