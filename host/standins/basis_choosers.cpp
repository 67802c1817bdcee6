/*
 * Answers the selection dialogs and record reads of three host modules from rows of the firm's
 * database, with no window shown. A selection gathers ids in order and passes them to Choose,
 * which logs them and checks the queued pick against them; outputs are written only for a pick
 * that was offered. The readers find their row by id, so an invoice, contract or cell handed out
 * by a selection can be read back from the same table. The procedures return 1 on success and 0 on
 * a cancel, a row not found or a required pointer that is null.
 */
#include "standins/basis_choosers.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/linker.h"
#include "core/procedure_table.h"
#include "platform/platform.h"
#include "tables/base_service.h"
#include "values/dates.h"
#include "values/text.h"
#include "velta/abi/procs/beltro.h"
#include "velta/abi/procs/sarvin.h"
#include "velta/abi/procs/tirnak.h"
#include "velta/abi/utf8.h"
#include "windows/window_system.h"

namespace velta::standins {
namespace {

namespace beltro = decl::beltro;
namespace tirnak = decl::tirnak;

storage::Connection& Database() { return host::Host::Current()->platform().baseService().Catalogue().WorkConnection(); }

// Starts from 0, which is what the caller gets when ParseDate stores nothing.
uint16_t Date(const storage::SqlValue& value) {
    uint16_t date = 0;
    values::ParseDate(storage::TextOf(value), date);
    return date;
}

// An amount of 6 decimals into a sum field of its own decimals.
void PutSum(MeroFD* field, const storage::SqlValue& value) {
    // A field that is null, of another type or without storage is skipped silently, so callers can
    // pass an optional sum field straight through.
    if (field == nullptr || field->type != kTypeSum || field->storage == nullptr) return;
    // Only a double counts as an amount: 12.5 into a field of 2 decimals is stored as 1250, while
    // a value of another type stores 0.
    const double* real = std::get_if<double>(&value);
    *static_cast<int64_t*>(field->storage) =
        real != nullptr ? std::llround(*real * std::pow(10.0, field->decimals)) : 0;
}

// The array reference lets the compiler supply the size, so this works only for true arrays; text
// behind a pointer goes through CopyStr with an explicit length.
template <size_t N>
void Put(char (&buffer)[N], const storage::SqlValue& value) {
    values::CopyToBuffer(buffer, N, storage::TextOf(value));
}

// The test's pick when it is on offer; the selection and its offers go to the call log.
int32_t Choose(const char* module, const char* procedure, std::string selection, const std::vector<int32_t>& offered) {
    selection += "offered";
    // Ids 5 and 7 for invoice kind 1 are logged as "kind 1, offered 5 7"; with nothing to offer
    // the text ends at "offered".
    for (int32_t id : offered) selection += " " + std::to_string(id);
    // Logged before the pick is taken, so a cancelled selection leaves its offers in the log too.
    host::RecordCall(module, procedure, selection);
    const int32_t pick = host::Host::Current()->windows().TakeSelectionChoice();
    // 0 doubles as the cancel answer, so a document whose id is 0 cannot be chosen.
    return std::find(offered.begin(), offered.end(), pick) != offered.end() ? pick : 0;
}

// The ids of the query's first column, in order.
std::vector<int32_t> Ids(const char* query) {
    storage::Statement rows = Database().Prepare(query);
    std::vector<int32_t> ids;
    while (rows.Step()) ids.push_back(static_cast<int32_t>(rows.ColumnInt(0)));
    return ids;
}

// The invoices of the kind (and of the counterparty, when one is given) the filter accepts.
int SklNkSel(int kind, int, int, int32_t counterparty, int, beltro::InvoiceFilter filter, int, int32_t* invoice, char*,
             int, int, int) {
    if (invoice == nullptr) return 0;
    // A counterparty of 0 switches the second condition off. ?2 stands twice in the text but is
    // bound once.
    storage::Statement rows = Database().Prepare(
        "SELECT Nk_Rcd, Nk_Dt FROM TradeInvoices WHERE Nk_Kind = ?1 AND (?2 = 0 OR Nk_KAgRcd = ?2) ORDER BY Nk_Rcd");
    rows.Bind(1, int64_t{kind}).Bind(2, int64_t{counterparty});
    std::vector<int32_t> offered;
    while (rows.Step()) {
        // Only the date and the id are filled in for the filter; whatever else the offer holds
        // stays value-initialised.
        beltro::InvoiceOffer offer{};
        offer.date = Date(rows.Column(1));
        offer.invoice = static_cast<int32_t>(rows.ColumnInt(0));
        // Without a filter each row of the query is offered. The filter is the caller's code and
        // runs while the query is still open.
        if (filter == nullptr || filter(&offer) != 0) offered.push_back(offer.invoice);
    }
    const int32_t chosen = Choose("BELTRO", "s_SklNkSel_", "kind " + std::to_string(kind) + ", ", offered);
    // On a cancel the caller's invoice keeps its value.
    if (chosen == 0) return 0;
    *invoice = chosen;
    return 1;
}

// Fills the record from one invoice row. The record's sum field is the caller's: its pointer is
// read here, not set, so it must be valid or null on entry.
int GetNakPrm(int32_t invoice, beltro::InvoiceRecord* record) {
    storage::Statement row = Database().Prepare(
        "SELECT Nk_Cd, Nk_Text, Nk_Dt, Nk_Sm, Nk_KAgRcd, Nk_Nm FROM TradeInvoices WHERE Nk_Rcd = ?1");
    // The null check stands first, so without a record the query is neither bound nor stepped.
    if (record == nullptr || !row.Bind(1, int64_t{invoice}).Step()) return 0;
    Put(record->code, row.Column(0));
    Put(record->text, row.Column(1));
    record->date = Date(row.Column(2));
    PutSum(record->sum, row.Column(3));
    record->counterparty = static_cast<int32_t>(row.ColumnInt(4));
    Put(record->name, row.Column(5));
    return 1;
}

int AccSel(int, int, int, int, int, int32_t* account, int, int) {
    if (account == nullptr) return 0;
    const int32_t chosen = Choose("BELTRO", "s_AccSel_", "", Ids("SELECT SklAcc_Rcd FROM SklAcc ORDER BY SklAcc_Rcd"));
    if (chosen == 0) return 0;
    *account = chosen;
    return 1;
}

// Works in two queries: the ids to offer, then the row of the chosen contract. Code, name and
// operation are optional outputs, each skipped when null.
int DogIspDict(int, int32_t* contract, char* code, char* name, int32_t* operation, int, int, int, int, int, int, int,
               int, int) {
    if (contract == nullptr) return 0;
    const int32_t chosen =
        Choose("TIRNAK", "f_DogIspDict_", "", Ids("SELECT Dog_Rcd FROM TradeContracts ORDER BY Dog_Rcd"));
    if (chosen == 0) return 0;
    storage::Statement row =
        Database().Prepare("SELECT Dog_Cd, Dog_Nm, Dog_OpRcd FROM TradeContracts WHERE Dog_Rcd = ?1");
    row.Bind(1, int64_t{chosen}).Step();
    *contract = chosen;
    if (code != nullptr) values::CopyStr(code, storage::TextOf(row.Column(0)).c_str(), tirnak::kContractCodeChars);
    if (name != nullptr) values::CopyStr(name, storage::TextOf(row.Column(1)).c_str(), tirnak::kContractCodeChars);
    if (operation != nullptr) *operation = static_cast<int32_t>(row.ColumnInt(2));
    return 1;
}

// The contract is an input here although it comes by pointer: it names the row to read and is not
// changed. The other named outputs may be null.
int FindDogKrtNew(int, int32_t* contract, char* code, intptr_t, uint16_t* date, int32_t* counterparty, intptr_t,
                  intptr_t, intptr_t, MeroFD* sum, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t) {
    if (contract == nullptr) return 0;
    storage::Statement row =
        Database().Prepare("SELECT Dog_Cd, Dog_Dt, Dog_KAgRcd, Dog_Sm FROM TradeContracts WHERE Dog_Rcd = ?1");
    if (!row.Bind(1, int64_t{*contract}).Step()) return 0;
    if (code != nullptr) values::CopyStr(code, storage::TextOf(row.Column(0)).c_str(), tirnak::kContractCodeChars);
    if (date != nullptr) *date = Date(row.Column(1));
    if (counterparty != nullptr) *counterparty = static_cast<int32_t>(row.ColumnInt(2));
    PutSum(sum, row.Column(3));
    return 1;
}

// Reads the contract by the id behind the pointer and sets only the record's text; the rest of the
// record keeps what the caller had in it.
int DogGetInfo(int32_t* contract, int, int, tirnak::ContractRecord* record) {
    if (contract == nullptr || record == nullptr) return 0;
    storage::Statement row = Database().Prepare("SELECT Dog_Text FROM TradeContracts WHERE Dog_Rcd = ?1");
    if (!row.Bind(1, int64_t{*contract}).Step()) return 0;
    Put(record->text, row.Column(0));
    return 1;
}

// The cell's code into the caller's code text; its sum and date into the outputs.
int FclDict(int32_t* cell, char* code, char*, char*, MeroFD* sum, uint16_t* date, TableDescr*, MeroFD*, MeroFD*,
            MeroFD*) {
    if (cell == nullptr) return 0;
    const int32_t chosen =
        Choose("SARVIN", "f_FclDict_", "", Ids("SELECT Cell_Rcd FROM FinancialCells ORDER BY Cell_Rcd"));
    if (chosen == 0) return 0;
    // The second query reads by the chosen id, so the cell's outputs come from the row that was
    // picked and not from the last one offered.
    storage::Statement row =
        Database().Prepare("SELECT Cell_Cd, Cell_Dt, Cell_Sm FROM FinancialCells WHERE Cell_Rcd = ?1");
    row.Bind(1, int64_t{chosen}).Step();
    *cell = chosen;
    if (code != nullptr) values::CopyStr(code, storage::TextOf(row.Column(0)).c_str(), decl::sarvin::kCellCodeChars);
    if (date != nullptr) *date = Date(row.Column(1));
    PutSum(sum, row.Column(2));
    return 1;
}

int GetFclCellInfo(int32_t cell, char*, char*, decl::sarvin::CellRecord* record) {
    storage::Statement row = Database().Prepare("SELECT Cell_Cd FROM FinancialCells WHERE Cell_Rcd = ?1");
    // The code is a buffer the caller owns, so both the record and its code pointer are checked
    // before the row is looked up.
    if (record == nullptr || record->code == nullptr || !row.Bind(1, int64_t{cell}).Step()) return 0;
    values::CopyStr(record->code, storage::TextOf(row.Column(0)).c_str(), decl::sarvin::kCellCodeChars);
    return 1;
}

}  // namespace

// Has to be called before the selection it is meant for, because Choose takes the pick while the
// dialog procedure runs.
void PickBasisDocument(int32_t id) { host::Host::Current()->windows().QueueSelectionChoice(id); }

void RegisterBasisChoosers(host::Host& host) {
    host.linker().HostModule("BELTRO").Replace<beltro::s_SklNkSel_>(SklNkSel);
    host.linker().HostModule("BELTRO").Replace<beltro::s_GetNakPrm_>(GetNakPrm);
    host.linker().HostModule("BELTRO").Replace<beltro::s_AccSel_>(AccSel);
    host.linker().HostModule("TIRNAK").Replace<tirnak::f_DogIspDict_>(DogIspDict);
    host.linker().HostModule("TIRNAK").Replace<tirnak::f_FindDogKrtNew_>(FindDogKrtNew);
    host.linker().HostModule("TIRNAK").Replace<tirnak::f_DogGetInfo_>(DogGetInfo);
    host.linker().HostModule("SARVIN").Replace<decl::sarvin::f_FclDict_>(FclDict);
    host.linker().HostModule("SARVIN").Replace<decl::sarvin::f_GetFclCellInfo_>(GetFclCellInfo);
}

}  // namespace velta::standins
