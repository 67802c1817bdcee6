/*
 * Answers two KELVOS procedures from the tables SmtLnk and SmtRec of the catalogue's work
 * connection: one reads the estimate a document is linked to, the other serves the messages of the
 * combo that picks an estimate. RegisterEstimateLinks adds both to the KELVOS module of the host's
 * linker. In both, a std::exception from the store becomes a transcript note and the result 0.
 */
#include "estimate_links.h"

#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "tables/base_service.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/kelvos.h"
#include "windows/window_system.h"

namespace velta::host {

namespace {

namespace kv = decl::kelvos;

storage::Connection& Store() { return Host::Current()->tables().Catalogue().WorkConnection(); }

int GetLink(kv::KelvosLink* link) {
    if (link == nullptr || link->estimate == nullptr || link->record == nullptr) return 0;
    try {
        storage::Statement row =
            Store().Prepare("SELECT SmtLnk_Smt FROM SmtLnk WHERE SmtLnk_Kind = ?1 AND SmtLnk_Rcd = ?2");
        // Without a matching row the caller's estimate keeps its former value; only the result 0
        // tells that there is no link.
        if (!row.Bind(1, int64_t{link->docKind}).Bind(2, int64_t{*link->record}).Step()) return 0;
        *link->estimate = static_cast<int32_t>(row.ColumnInt(0));
        return 1;
    } catch (const std::exception& error) {
        Host::Current()->transcript().Note(std::string("KELVOS s_GetKelvos_: ") + error.what());
        return 0;
    }
}

int Offer(Host& host, uint32_t control) {
    storage::Statement rows = Store().Prepare("SELECT SmtRec_Rcd FROM SmtRec ORDER BY SmtRec_Rcd");
    return host.windows().AddComboIds(control, rows) ? 1 : 0;
}

// A record the register lacks is no link.
int Keep(int32_t& estimate) {
    storage::Statement row = Store().Prepare("SELECT 1 FROM SmtRec WHERE SmtRec_Rcd = ?1");
    // An estimate of 0 fails the first test, so the query is not stepped. If the cell holds 12 and
    // SmtRec has no record 12, the cell becomes 0 and so does the result.
    if (estimate != 0 && row.Bind(1, int64_t{estimate}).Step()) return 1;
    estimate = 0;
    return 0;
}

int EstimateCombo(int message, uint32_t codeControl, uint32_t nameControl, kv::KelvosLink* link) {
    namespace kavune = decl::kavune;
    Host& host = *Host::Current();
    if (link == nullptr || link->estimate == nullptr) return 0;
    try {
        switch (message) {
            case kavune::kComboSelect:
                // The ids go to the code control; the name control gets them only when the code
                // control is 0.
                return Offer(host, codeControl != 0 ? codeControl : nameControl);
            case kavune::kComboEdited:
            case kavune::kComboShow:
                return Keep(*link->estimate);
            case kavune::kComboClear:
                *link->estimate = 0;
                return 1;
            default:
                return 0;
        }
    } catch (const std::exception& error) {
        host.transcript().Note(std::string("KELVOS s_ProcCmb_Kelvos_: ") + error.what());
        return 0;
    }
}

}  // namespace

void RegisterEstimateLinks(Host& host) {
    ProcedureTable& kelvos = host.linker().HostModule("KELVOS");
    kelvos.Add<kv::s_GetKelvos_, &GetLink>();
    kelvos.Add<kv::s_ProcCmb_Kelvos_, &EstimateCombo>();
}

}  // namespace velta::host
