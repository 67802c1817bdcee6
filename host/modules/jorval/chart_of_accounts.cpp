/*
 * Answers two JORVAL procedures: one looks an account up in Pls by its record number, the other
 * only notes that a posting transaction would open. PlsRead runs one query for both of its forms
 * and chooses by the code argument which column it hands back.
 */
#include "chart_of_accounts.h"

#include "core/host.h"
#include "core/linker.h"
#include "tables/base_service.h"
#include "values/text.h"
#include "velta/abi/procs/jorval.h"

namespace velta::host {

ChartOfAccounts::ChartOfAccounts(Host& host) {
    host.linker().HostModule("JORVAL").Add<decl::jorval::f_Pls_Read_, &ChartOfAccounts::PlsRead>();
    host.linker().HostModule("JORVAL").Add<decl::jorval::f_OpenCrdBsTrn_, &ChartOfAccounts::OpenCrdBsTrn>();
}

// Headless, the transaction's window is a note.
int ChartOfAccounts::OpenCrdBsTrn(int32_t document, int how) {
    Host::Current()->transcript().Note("posting transaction of document " + std::to_string(document) + " opened (" +
                                       std::to_string(how) + ")");
    return 1;
}

int ChartOfAccounts::PlsRead(int16_t* account, MeroFD* code, int, int, int, int, int, int) {
    if (account == nullptr) return 0;
    const bool wholeRecord = code == nullptr;
    if (!wholeRecord && (code->storage == nullptr || code->type != kTypeText)) return 0;
    storage::Statement row = Host::Current()->tables().Catalogue().WorkConnection().Prepare(
        "SELECT Pls_Cd, Pls_CdAnl FROM Pls WHERE Pls_Rcd = ?");
    row.Bind(1, int64_t{*account});
    const bool found = row.Step();
    if (wholeRecord) {
        // In this form the account pointer must address a whole ChartRecord that begins with the
        // account number. Only the analytic card is written; the other members keep their values.
        auto* record = reinterpret_cast<decl::jorval::ChartRecord*>(account);
        const storage::SqlValue card = found ? row.Column(1) : storage::SqlValue();
        const auto* number = std::get_if<int64_t>(&card);
        // A missing row and a card that is not an integer both give 0; the return value tells them
        // apart.
        record->analyticCard = number != nullptr ? static_cast<uint16_t>(*number) : 0;
        return found ? 1 : 0;
    }
    const storage::SqlValue value = found ? row.Column(0) : storage::SqlValue();
    const auto* text = std::get_if<std::string>(&value);
    values::CopyStr(static_cast<char*>(code->storage), text != nullptr ? text->c_str() : "", code->length);
    return found ? 1 : 0;
}

}  // namespace velta::host
