/*
 * Looks banks up in the table Bank and adds new ones, over the current host's work connection. The
 * combo procedure searches by code or by record; both queries select the same columns, so one
 * routine writes either outcome to the caller's block, after which the controls are redrawn. The
 * search and the insert are separate procedures that touch no control. Each of the three
 * registered procedures catches exceptions itself, notes them and answers 0.
 */
#include "dezorav/banks.h"

#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "tables/base_service.h"
#include "values/text.h"
#include "velta/abi/procs/dezorav_banks.h"
#include "velta/abi/procs/kavune.h"
#include "windows/window_system.h"

namespace velta::host {

namespace {

namespace dezorav = decl::dezorav;

storage::Connection& Store() { return Host::Current()->tables().Catalogue().WorkConnection(); }

void Put(char* target, size_t chars, const std::string& text) {
    // A null target means that the caller keeps no such text, so it is skipped.
    if (target != nullptr) values::CopyStr(target, text, chars);
}

void Redraw(uint32_t codeControl, uint32_t nameControl) {
    for (uint32_t control : {codeControl, nameControl})
        if (control != 0) Host::Current()->windows().RedrawControl(nullptr, control);
}

int Offer(uint32_t control) {
    storage::Statement rows = Store().Prepare("SELECT Bank_Bik FROM Bank ORDER BY Bank_Bik");
    while (rows.Step())
        if (!Host::Current()->windows().AddComboItem(control, storage::TextOf(rows.Column(0)).c_str(), nullptr))
            return 0;
    return 1;
}

// The bank found by the statement's one row shows its code and name; none leaves record 0 and both
// empty.
int ShowFound(storage::Statement& row, const dezorav::BankBlock& block) {
    // Relies on the column order of both queries: record, code, name. A code that matches no bank
    // therefore also empties the code buffer it was read from.
    const bool found = row.Step();
    *block.bank = found ? static_cast<int16_t>(row.ColumnInt(0)) : int16_t{0};
    Put(block.code, dezorav::kBankCodeChars, found ? storage::TextOf(row.Column(1)) : std::string());
    Put(block.name, dezorav::kBankNameChars, found ? storage::TextOf(row.Column(2)) : std::string());
    return found ? 1 : 0;
}

int ByCode(const dezorav::BankBlock& block) {
    // Trailing blanks are cut so that a padded buffer still matches the stored code; a missing
    // buffer is looked up as the empty code.
    const std::string code = block.code != nullptr ? std::string(values::TrimRightView(block.code)) : std::string();
    storage::Statement row = Store().Prepare("SELECT Bank_Rcd, Bank_Bik, Bank_Nm FROM Bank WHERE Bank_Bik = ?1");
    row.Bind(1, code);
    return ShowFound(row, block);
}

int ByRecord(const dezorav::BankBlock& block) {
    storage::Statement row = Store().Prepare("SELECT Bank_Rcd, Bank_Bik, Bank_Nm FROM Bank WHERE Bank_Rcd = ?1");
    row.Bind(1, int64_t{*block.bank});
    return ShowFound(row, block);
}

int BankLookup(int message, uint32_t codeControl, uint32_t nameControl, dezorav::BankBlock* block) {
    namespace kavune = decl::kavune;
    if (block == nullptr || block->bank == nullptr) return 0;
    try {
        int answer = 0;
        switch (message) {
            case kavune::kComboSelect:
                // Offering returns at once, because it changes nothing in the block that would
                // call for a redraw.
                return Offer(codeControl != 0 ? codeControl : nameControl);
            case kavune::kComboEdited:
                answer = ByCode(*block);
                break;
            case kavune::kComboShow:
                answer = ByRecord(*block);
                break;
            case kavune::kComboClear:
                *block->bank = 0;
                // Looking up record 0 is done for its effect on the block, which is to empty the
                // code and name when no row has that record. Its answer is dropped, so clearing
                // counts as a success.
                ByRecord(*block);
                answer = 1;
                break;
            default:
                return 0;
        }
        Redraw(codeControl, nameControl);
        return answer;
    } catch (const std::exception& error) {
        Host::Current()->transcript().Note(std::string("DEZORAV b_CotBankProc_: ") + error.what());
        return 0;
    }
}

// The search kind decides how the last argument is read: as a record that supplies the code and
// takes the name, as a block that supplies only the code, or not at all. When it is null, both of
// those kinds fall back to the code argument.
uint8_t FindBank(int32_t* bank, const char* code, int, int, int searchKind, dezorav::BankSearchBlock* block) {
    auto* record = searchKind == dezorav::kFindBankRecord ? reinterpret_cast<dezorav::BankRecord*>(block) : nullptr;
    const char* wanted = searchKind == dezorav::kFindBankByBlock && block != nullptr ? block->code : code;
    if (record != nullptr) wanted = record->code;
    // At least one place for the answer is needed, either the record number or the bank record, as
    // well as a code to look for.
    if ((bank == nullptr && record == nullptr) || wanted == nullptr) return 0;
    try {
        storage::Statement row = Store().Prepare("SELECT Bank_Rcd, Bank_Nm FROM Bank WHERE Bank_Bik = ?1");
        // Without a match the caller's number and record stay as they were, unlike the combo's
        // look-up, which empties its block.
        if (!row.Bind(1, std::string(values::TrimRightView(wanted))).Step()) return 0;
        if (bank != nullptr) *bank = static_cast<int32_t>(row.ColumnInt(0));
        if (record != nullptr) values::CopyStr(record->name, storage::TextOf(row.Column(1)).c_str(), 50);
        return 1;
    } catch (const std::exception& error) {
        Host::Current()->transcript().Note(std::string("DEZORAV f_FindBank_: ") + error.what());
        return 0;
    }
}

int32_t WriteBank(dezorav::NewBankRecord* bank, int) {
    if (bank == nullptr) return 0;
    try {
        // The new record is one above the highest: 1, 2 and 5 give 6, so gaps are not filled. On
        // an empty table MAX is null, COALESCE makes it 0, and the first bank gets 1.
        storage::Statement next = Store().Prepare("SELECT COALESCE(MAX(Bank_Rcd), 0) + 1 FROM Bank");
        next.Step();
        const int64_t id = next.ColumnInt(0);
        storage::Statement insert =
            Store().Prepare("INSERT INTO Bank (Bank_Rcd, Bank_Nm, Bank_Bik, Bank_Adr) VALUES (?1, ?2, ?3, ?4)");
        insert.Bind(1, id)
            .Bind(2, std::string(bank->name))
            .Bind(3, std::string(bank->code))
            .Bind(4, std::string(bank->address))
            .Step();
        // The caller gets the new bank's record; 0 stands for a missing argument or a failed
        // write.
        return static_cast<int32_t>(id);
    } catch (const std::exception& error) {
        Host::Current()->transcript().Note(std::string("DEZORAV f_Bank_Write_: ") + error.what());
        return 0;
    }
}

}  // namespace

void RegisterBanks(Host& host) {
    ProcedureTable& dezorav = host.linker().HostModule("DEZORAV");
    dezorav.Add<dezorav::b_CotBankProc_, &BankLookup>();
    dezorav.Add<dezorav::f_FindBank_, &FindBank>();
    dezorav.Add<dezorav::f_Bank_Write_, &WriteBank>();
}

}  // namespace velta::host
