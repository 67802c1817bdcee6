/*
 * Loads an analytic card through an engine that lives only for the call, and keeps one prepared
 * restore statement for the module. The current user's rights decide whether the load shows
 * deleted items. The statement is made on the first successful prepare, reused while it exists,
 * and can be prepared again after it is dropped.
 */
#include "open_card.h"

#include <memory>
#include <optional>

#include "Quilmar_statements.h"
#include "anl_fields.h"
#include "velta/abi/procs/holven.h"
#include "velta/boxes.h"
#include "velta/proc.h"
#include "velta/query.h"
#include "velta/site.h"

namespace velta::budget::analytic_cards {
namespace {

constexpr obligations::Statement kRestore = sql::Named("XAnlUpdate");
constexpr int kCardObject = 8;
constexpr int kCardProcess = 7;
// Set in the user's mask: items marked deleted stay hidden.
constexpr uint32_t kHideDeleted = 4;

struct RestoreStatement {
    // Declared before the query that takes its descriptor as a parameter, so it is built first and
    // destroyed last.
    LocFDSum rcd{"XAnl_Rcd"};
    rt::TSimpleQuery query;
};

std::unique_ptr<RestoreStatement>& RestoreQuery() {
    static std::unique_ptr<RestoreStatement> statement;
    return statement;
}

uint32_t AnlRights() {
    // Asked once and kept for the life of the process; a mask left at 0 means deleted items are
    // shown.
    static const uint32_t rights = [] {
        static rt::Proxy<decl::holven::f_GetAccessObjectAdv_> f_GetAccessObjectAdv_;
        uint32_t mask = 0;
        f_GetAccessObjectAdv_(kCardObject, kCardProcess, nullptr, rt::XSystemInfo().user, 0, &mask);
        return mask;
    }();
    return rights;
}

}  // namespace

int OpenAnlCard(uint16_t card, uint8_t* levels, IdSet* ids) {
    CAnlCrdSimply engine(0, 1, 1);
    engine.SetShowDeleted((AnlRights() & kHideDeleted) == 0);
    if (!engine.LoadCard(card, false)) return 1;
    try {
        engine.LoadLevel(ids);
    } catch (const CAnlEngineException& failure) {
        rt::XMessBoxStr("Ошибка", "%s", 0, 0, failure.Text().c_str());
        return 1;
    }
    if (levels != nullptr) *levels = engine.NumLevels();
    return 0;
}

void PrepareXAnlUpdate() {
    if (RestoreQuery()) return;
    auto statement = std::make_unique<RestoreStatement>();
    statement->query.Params().Add(statement->rcd.GetFD());
    // Stored only when Prepare answers 0, so a failed attempt leaves the slot empty and the next
    // call tries again.
    if (statement->query.Prepare(kRestore.name, kRestore.text, 0) != 0) RestoreQuery() = std::move(statement);
}

bool XAnlUpdatePrepared() { return RestoreQuery() != nullptr; }

void DropXAnlUpdate() { RestoreQuery().reset(); }

}  // namespace velta::budget::analytic_cards
