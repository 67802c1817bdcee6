/*
 * Looks up counterparties, their accounts and groups, fills combo boxes with them and inserts new
 * ones, by SQL on the work connection. RegisterCounterparties binds the functions to DEZORAV
 * procedures, which answer 1 for success and 0 otherwise. The combo functions dispatch on a
 * message: select fills the list, show and edited derive the displayed text from the id the
 * caller's block points at, and clear zeroes that id. Standard exceptions are caught in the bound
 * functions and noted in the transcript, so a caller sees just 0. Ids are the link between calls:
 * WritePartner hands back the new id, under which WritePartnerAccounts can file accounts.
 */
#include "counterparties.h"

#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "tables/base_service.h"
#include "values/text.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/kavune.h"
#include "windows/window_system.h"

namespace velta::host {

namespace {

namespace dezorav = decl::dezorav;

constexpr int64_t kLegalEntity = 1;  // Ptn_Type of a legal entity; 0 a person

// A text into a text field, cut to its width; a field that is not text is told and left alone.
void PutText(MeroFD* field, const std::string& text, const char* procedure) {
    // A null field means the caller does not want this value, so it is passed over without a note,
    // unlike a field of the wrong type.
    if (field == nullptr) return;
    // The note does not stop the read: ReadPartner goes on with the other fields and still returns
    // 1.
    if (field->type != kTypeText || field->storage == nullptr) {
        Host::Current()->transcript().Note(std::string("DEZORAV ") + procedure + ": field " +
                                           (field->name != nullptr ? field->name : "?") + " is not a text");
        return;
    }
    values::CopyStr(static_cast<char*>(field->storage), text.c_str(), field->length);
}

// Reached through the current host on each call, so no function here keeps a reference to the
// connection between calls.
storage::Connection& Store() { return Host::Current()->tables().Catalogue().WorkConnection(); }

// Reads one counterparty by the id in *counterparty. The two fields and the record are all
// optional outputs, so a caller may pass null for what it does not need.
int ReadPartner(int32_t* counterparty, MeroFD* code, MeroFD* name, int32_t mode, dezorav::PartnerRecord* record) {
    Host& host = *Host::Current();
    if (counterparty == nullptr) return 0;
    if (mode != 0) {  // finding by code is not kept here
        host.transcript().Note("DEZORAV f_Ptn_Read_: mode " + std::to_string(mode) + " is not supported");
        return 0;
    }
    try {
        // The left join keeps a counterparty that has no group; an inner join would report it as
        // not found. Columns are read below by position from 0 in the order of this list, so a
        // change here must be matched there.
        storage::Statement row = Store().Prepare(
            "SELECT Ptn_Type, Ptn_Cd, Ptn_RepNm, Ptn_CdOKPO, Ptn_Inn, PtnGrp_Cdk, Ptn_CdCnt, Ptn_CdRgn, Ptn_NmFull "
            "FROM PtnRk LEFT JOIN PtnGrpK ON PtnGrpK.PtnGrpk_Rcd = PtnRk.PtnGrpk_Rcd WHERE Ptn_Rcd = ?1");
        // No output has been touched yet, so an unknown id leaves the caller's fields and record
        // as they were.
        if (!row.Bind(1, int64_t{*counterparty}).Step()) return 0;
        PutText(code, storage::TextOf(row.Column(1)), "f_Ptn_Read_");
        PutText(name, storage::TextOf(row.Column(2)), "f_Ptn_Read_");
        // The record is zeroed first, so members this function does not set hold no leftovers of
        // the caller's.
        if (record != nullptr) {
            *record = {};
            // The stored type is reduced to a flag: Ptn_Type 1 gives 1, while 0 or any other
            // number gives 0.
            record->legalEntity = row.ColumnInt(0) == kLegalEntity ? 1 : 0;
            values::CopyStr(record->registrationCode, storage::TextOf(row.Column(3)).c_str(),
                            dezorav::kRegistrationCodeChars);
            values::CopyStr(record->personalCode, storage::TextOf(row.Column(4)).c_str(), dezorav::kPersonalCodeChars);
            values::CopyStr(record->groupCode, storage::TextOf(row.Column(5)).c_str(), dezorav::kPartnerGroupCodeChars);
            record->country = static_cast<int32_t>(row.ColumnInt(6));
            record->region = static_cast<int32_t>(row.ColumnInt(7));
            values::CopyStr(record->fullName, storage::TextOf(row.Column(8)).c_str(), 255);
        }
        return 1;
    } catch (const std::exception& error) {
        host.transcript().Note(std::string("DEZORAV f_Ptn_Read_: ") + error.what());
        return 0;
    }
}

// Reads one account by counterparty and account id together, so an account id that belongs to
// another counterparty is not found. The unnamed parameters are accepted for the procedure's
// signature and play no part.
int ReadPartnerAccount(int32_t* counterparty, int32_t, int32_t* account, int32_t,
                       dezorav::PartnerAccountRecord* record) {
    Host& host = *Host::Current();
    if (counterparty == nullptr || account == nullptr || record == nullptr) return 0;
    try {
        // An account whose bank has no row in Bank is still found, thanks to the left join; it
        // merely comes without a Bank_Bik.
        storage::Statement row = Store().Prepare(
            "SELECT PtnSch_Nsc, PtnSch_Bnk, Bank_Bik FROM ptnschk LEFT JOIN Bank ON Bank_Rcd = PtnSch_Bnk "
            "WHERE ptn_rcd = ?1 AND PtnSch_Rcd = ?2");
        if (!row.Bind(1, int64_t{*counterparty}).Bind(2, int64_t{*account}).Step()) return 0;
        *record = {};
        // The id is copied from the caller, not selected, because the WHERE clause has already
        // matched it.
        record->account = *account;
        values::CopyStr(record->number, storage::TextOf(row.Column(0)).c_str(), dezorav::kAccountNumberChars);
        record->bank = static_cast<int16_t>(row.ColumnInt(1));
        values::CopyStr(record->bankCode, storage::TextOf(row.Column(2)).c_str(), 12);
        return 1;
    } catch (const std::exception& error) {
        host.transcript().Note(std::string("DEZORAV f_Ptn_ReadSomething_: ") + error.what());
        return 0;
    }
}

// Passes the prepared query of all counterparty ids to the window system, which fills the control
// from it. Ordering by id keeps the list the same from one opening to the next.
int Offer(Host& host, uint32_t control) {
    storage::Statement rows = Store().Prepare("SELECT Ptn_Rcd FROM PtnRk ORDER BY Ptn_Rcd");
    return host.windows().AddComboIds(control, rows) ? 1 : 0;
}

// Derives the code text from the id. It dereferences block.counterparty unchecked, so callers must
// rule out null first, as PartnerCombo does.
int ShowCode(const dezorav::PartnerComboBlock& block) {
    storage::Statement row = Store().Prepare("SELECT Ptn_Cd FROM PtnRk WHERE Ptn_Rcd = ?1");
    const bool found = row.Bind(1, int64_t{*block.counterparty}).Step();
    // The text is written for an unknown id too, as an empty one; otherwise the code of the
    // previous counterparty would stay beside an id it does not belong to.
    if (block.code != nullptr)
        values::CopyStr(block.code, found ? storage::TextOf(row.Column(0)).c_str() : "", dezorav::kPartnerCodeChars);
    return found ? 1 : 0;
}

// Both control ids matter for the select message alone; the other messages work through the
// pointers in the block.
int PartnerCombo(int message, uint32_t codeControl, uint32_t nameControl, dezorav::PartnerComboBlock* block) {
    namespace kavune = decl::kavune;
    Host& host = *Host::Current();
    if (block == nullptr || block->counterparty == nullptr) return 0;
    try {
        switch (message) {
            case kavune::kComboSelect:
                // The list goes to the code control, and to the name control when the code control
                // is 0.
                return Offer(host, codeControl != 0 ? codeControl : nameControl);
            case kavune::kComboEdited:
            // Edited and shown are the same here because the code is derived from the id either
            // way and the id is never changed. AccountCombo has to tell them apart.
            case kavune::kComboShow:
                return ShowCode(*block);
            case kavune::kComboClear:
                *block->counterparty = 0;
                // Runs after the id is zeroed, so it blanks the old code unless a row has id 0.
                // Its result is dropped: clearing succeeds whether or not a row was found.
                ShowCode(*block);
                return 1;
            default:
                return 0;
        }
    } catch (const std::exception& error) {
        host.transcript().Note(std::string("DEZORAV b_PtnFinProc_: ") + error.what());
        return 0;
    }
}

// Adapts the lookup's block to the combo's and lets PartnerCombo do the work. The temporary block
// carries the caller's own pointers, so a cleared id and a new code land in the caller's storage.
// A null counterparty pointer is caught in PartnerCombo.
int PartnerLookup(int message, uint32_t codeControl, uint32_t nameControl, dezorav::PartnerLookupBlock* block) {
    if (block == nullptr) return 0;
    dezorav::PartnerComboBlock combo{block->counterparty, block->code, 1};
    return PartnerCombo(message, codeControl, nameControl, &combo);
}

// Lists just the accounts of the given counterparty, so the user cannot pick one that ShowAccount
// would then reject.
int OfferAccounts(Host& host, uint32_t control, int32_t counterparty) {
    storage::Statement rows = Store().Prepare("SELECT PtnSch_Rcd FROM ptnschk WHERE ptn_rcd = ?1 ORDER BY PtnSch_Rcd");
    // The parameter has to be bound before the statement is handed over, since the window system
    // steps through it.
    rows.Bind(1, int64_t{counterparty});
    return host.windows().AddComboIds(control, rows) ? 1 : 0;
}

// The account's number, when it is an account of the caller's counterparty. Showing changes nothing
// else, so opening a document never rewrites it: a stored account the host does not find stays as it
// is. An edited one that is another counterparty's, or of none, becomes none. The host keeps no
// register of banks: their names and codes stay empty.
int ShowAccount(const dezorav::AccountComboBlock& block, bool edited) {
    storage::Statement row = Store().Prepare("SELECT PtnSch_Nsc FROM ptnschk WHERE ptn_rcd = ?1 AND PtnSch_Rcd = ?2");
    // Account 0 stands for none, so the query is not run for it. The row may be read only when
    // found is true, as it has not been stepped otherwise.
    const bool found =
        *block.account != 0 && row.Bind(1, int64_t{*block.counterparty}).Bind(2, int64_t{*block.account}).Step();
    // Take account 7 of counterparty 3 while the block names counterparty 5. On show the function
    // leaves here and the 7 stays; on edited the 7 becomes 0 and the number is emptied.
    if (!found && !edited) return 0;
    if (!found) *block.account = 0;
    if (block.number != nullptr)
        values::CopyStr(block.number, found ? storage::TextOf(row.Column(0)).c_str() : "",
                        dezorav::kAccountNumberChars);
    if (block.bankName != nullptr) block.bankName[0] = '\0';
    if (block.bankCode != nullptr) block.bankCode[0] = '\0';
    return found ? 1 : 0;
}

// Checks both id pointers up front, because ShowAccount and the list dereference them without a
// test of their own.
int AccountCombo(int message, uint32_t codeControl, uint32_t nameControl, dezorav::AccountComboBlock* block) {
    namespace kavune = decl::kavune;
    Host& host = *Host::Current();
    if (block == nullptr || block->counterparty == nullptr || block->account == nullptr) return 0;
    try {
        switch (message) {
            case kavune::kComboSelect:
                return OfferAccounts(host, codeControl != 0 ? codeControl : nameControl, *block->counterparty);
            case kavune::kComboEdited:
                return ShowAccount(*block, true);
            case kavune::kComboShow:
                return ShowAccount(*block, false);
            case kavune::kComboClear:
                *block->account = 0;
                // Passing true matters: with the account already 0 nothing is found, and the
                // shown-only path would return early and leave the old number on the form. The 0
                // it returns is ignored, since clearing has succeeded.
                ShowAccount(*block, true);
                return 1;
            default:
                return 0;
        }
    } catch (const std::exception& error) {
        host.transcript().Note(std::string("DEZORAV b_PtnShrFinProc_: ") + error.what());
        return 0;
    }
}

// Turns a group code into its id. *group is written only on a match, so it keeps its value on an
// unknown code or an error. The unnamed parameters are ignored.
int ReadGroup(int32_t* group, const char* code, int, int, int) {
    if (group == nullptr || code == nullptr) return 0;
    try {
        storage::Statement row = Store().Prepare("SELECT PtnGrpk_Rcd FROM PtnGrpK WHERE PtnGrp_Cdk = ?1");
        if (!row.Bind(1, std::string(code)).Step()) return 0;
        *group = static_cast<int32_t>(row.ColumnInt(0));
        return 1;
    } catch (const std::exception& error) {
        Host::Current()->transcript().Note(std::string("DEZORAV f_PtnGrp_Read_: ") + error.what());
        return 0;
    }
}

// The next free id of a column, drawn as the table's largest plus one.
int64_t NextId(const char* table, const char* column) {
    // COALESCE covers the empty table, where MAX is null: the first id is then 1, and with a
    // largest id of 41 the next is 42. Names cannot be bound as parameters, so they are joined
    // into the text; the callers here pass literals.
    storage::Statement row = Store().Prepare(std::string("SELECT COALESCE(MAX(") + column + "), 0) + 1 FROM " + table);
    // An aggregate without GROUP BY yields one row even for an empty table, so the result of the
    // step needs no test.
    row.Step();
    return row.ColumnInt(0);
}

// Inserts a new counterparty and returns its id in the record. It does not look for an existing
// one with the same code.
int WritePartner(dezorav::NewPartnerRecord* record, int, int, int) {
    if (record == nullptr) return 0;
    try {
        const int64_t id = NextId("PtnRk", "Ptn_Rcd");
        const bool legal = record->legalEntity != 0;
        // Parameter 4 is used twice, so the one given name fills both Ptn_NmSh and Ptn_RepNm; the
        // latter is the name ReadPartner returns.
        storage::Statement insert = Store().Prepare(
            "INSERT INTO PtnRk (Ptn_Rcd, Ptn_Type, Ptn_Cd, Ptn_NmSh, Ptn_RepNm, Ptn_CdOKPO, Ptn_Inn) "
            "VALUES (?1, ?2, ?3, ?4, ?4, ?5, ?6)");
        // Only one of the two codes is kept: a legal entity gets its registration code and an
        // empty Ptn_Inn, a person gets the tax code and an empty Ptn_CdOKPO.
        insert.Bind(1, id)
            .Bind(2, int64_t{legal ? kLegalEntity : 0})
            .Bind(3, std::string(record->code))
            .Bind(4, std::string(record->name))
            .Bind(5, std::string(legal ? record->registrationCode : ""))
            .Bind(6, std::string(legal ? "" : record->taxCode))
            .Step();
        // Set after the insert, so the caller's record keeps its old id when the insert throws.
        record->id = static_cast<int32_t>(id);
        return 1;
    } catch (const std::exception& error) {
        Host::Current()->transcript().Note(std::string("DEZORAV f_Ptn_Write_: ") + error.what());
        return 0;
    }
}

// Adds the accounts the counterparty does not have yet, so repeating a call adds nothing. A count
// of 0 succeeds without writing.
int WritePartnerAccounts(int32_t counterparty, dezorav::NewPartnerAccount* accounts, int count, int) {
    if (accounts == nullptr || count < 0) return 0;
    try {
        for (int at = 0; at < count; ++at) {
            const dezorav::NewPartnerAccount& account = accounts[at];
            // The check is made for this counterparty alone, so the same number under another does
            // not count. It runs again on each pass and sees earlier inserts, so a number given
            // twice in the array is stored once.
            storage::Statement known = Store().Prepare("SELECT 1 FROM ptnschk WHERE ptn_rcd = ?1 AND PtnSch_Nsc = ?2");
            if (known.Bind(1, int64_t{counterparty}).Bind(2, std::string(account.number)).Step()) continue;
            storage::Statement insert = Store().Prepare(
                "INSERT INTO ptnschk (ptn_rcd, PtnSch_Rcd, PtnSch_Nsc, PtnSch_Bnk, PtnSch_BCd) VALUES (?1, ?2, ?3, ?4, "
                "?4)");
            // The id is drawn inside the loop so that it counts the row added on the pass before:
            // with a largest id of 10, two new accounts get 11 and 12. The bank is bound once for
            // both bank columns.
            insert.Bind(1, int64_t{counterparty})
                .Bind(2, NextId("ptnschk", "PtnSch_Rcd"))
                .Bind(3, std::string(account.number))
                .Bind(4, int64_t{account.bank})
                .Step();
        }
        return 1;
    } catch (const std::exception& error) {
        Host::Current()->transcript().Note(std::string("DEZORAV f_PtnSch_Write_: ") + error.what());
        return 0;
    }
}

}  // namespace

// The template argument carries the procedure's declaration, and the function is its
// implementation. Two combo procedures end in PartnerCombo, one directly and one through
// PartnerLookup, so a change there affects both.
void RegisterCounterparties(Host& host) {
    ProcedureTable& dezorav = host.linker().HostModule("DEZORAV");
    dezorav.Add<dezorav::f_Ptn_Read_, &ReadPartner>();
    dezorav.Add<dezorav::f_Ptn_ReadSomething_, &ReadPartnerAccount>();
    dezorav.Add<dezorav::b_PtnFinProc_, &PartnerCombo>();
    dezorav.Add<dezorav::b_cmbPtnProc_, &PartnerLookup>();
    dezorav.Add<dezorav::b_PtnShrFinProc_, &AccountCombo>();
    dezorav.Add<dezorav::f_PtnGrp_Read_, &ReadGroup>();
    dezorav.Add<dezorav::f_Ptn_Write_, &WritePartner>();
    dezorav.Add<dezorav::f_PtnSch_Write_, &WritePartnerAccounts>();
}

}  // namespace velta::host
