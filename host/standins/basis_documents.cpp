/*
 * Answers questions about a basis document's currency, rate, group and sums from three tables of
 * the firm's database. Invoices, accounts and contracts share one table and one reader,
 * ReadDocument, which tells them apart by kind and also stores the rate; the thin procedures above
 * it only choose the kind and shape the answer. Contract operations are read from DogOp, either
 * into a sum field of the caller's decimals or into a record with 6 decimals. The procedures
 * return 1 when the answer was written and 0 otherwise.
 */
#include "standins/basis_documents.h"

#include <cmath>
#include <optional>

#include "core/linker.h"
#include "platform/platform.h"
#include "tables/base_service.h"
#include "velta/abi/procs/beltro.h"
#include "velta/abi/procs/oskeld.h"
#include "velta/abi/procs/tirnak.h"
#include "velta/abi/procs/yarvik.h"

namespace velta::standins {
namespace {

// These must equal the Doc_Kind values in the rows, since ReadDocument looks for kind and id
// together; the same id may occur once under each kind.
constexpr int kInvoice = 3;
constexpr int kContract = 9;
constexpr int kAccount = 16;

// One row of BasisDocs in memory. The group matters to contracts only; TradeInfo drops it.
struct BasisDocument {
    uint8_t currency;
    uint8_t rateKind;
    double rate;
    int32_t group;
};

storage::Connection& Database() { return host::Host::Current()->platform().baseService().Catalogue().WorkConnection(); }

// Takes an integer as well as a double, so a whole amount stored as an integer is not lost; a
// value of any other type counts as 0.
double Real(const storage::SqlValue& value) {
    if (const double* real = std::get_if<double>(&value)) return *real;
    if (const int64_t* integer = std::get_if<int64_t>(&value)) return static_cast<double>(*integer);
    return 0;
}

// An amount into a sum field in the field's own decimals; false when it is no sum field.
bool PutAmount(MeroFD* field, double amount) {
    // The checks come before the scaling because the number of decimals is the field's own: 27.5
    // becomes 275000 in a field of 4 decimals.
    if (field == nullptr || field->type != kTypeSum || field->storage == nullptr) return false;
    *static_cast<int64_t*>(field->storage) = std::llround(amount * std::pow(10.0, field->decimals));
    return true;
}

// Finds the row by kind and id and, as a side effect, writes its rate. When no row matches, the
// rate field is left alone.
std::optional<BasisDocument> ReadDocument(int kind, int32_t id, MeroFD* rate) {
    storage::Statement row = Database().Prepare(
        "SELECT Doc_Val, Doc_KursTp, Doc_Kurs, Doc_Grp FROM BasisDocs WHERE Doc_Kind = ? AND Doc_Rcd = ?");
    row.Bind(1, int64_t{kind});
    row.Bind(2, int64_t{id});
    if (!row.Step()) return std::nullopt;
    BasisDocument found{static_cast<uint8_t>(row.ColumnInt(0)), static_cast<uint8_t>(row.ColumnInt(1)),
                        Real(row.Column(2)), static_cast<int32_t>(row.ColumnInt(3))};
    // The result is ignored on purpose of the signature: a null rate field just means the rate is
    // not stored, and the document still counts as found.
    PutAmount(rate, found.rate);
    return found;
}

// Shared by invoices and accounts. The rate is stored before the currency pointer is checked, so
// it can have changed even when the answer is 0.
int TradeInfo(int kind, int32_t id, MeroFD* rate, decl::beltro::DocumentCurrency* currency) {
    const std::optional<BasisDocument> found = ReadDocument(kind, id, rate);
    if (!found || currency == nullptr) return 0;
    *currency = {found->currency, found->rateKind};
    return 1;
}

int GetNakInfo(int32_t invoice, MeroFD* rate, decl::beltro::DocumentCurrency* currency) {
    return TradeInfo(kInvoice, invoice, rate, currency);
}

int GetAccInfo(int32_t account, MeroFD* rate, decl::beltro::DocumentCurrency* currency) {
    return TradeInfo(kAccount, account, rate, currency);
}

// Differs from the trade documents in that the contract's group is handed on, which GetDogGrpInfo
// can then turn into flags.
int DogGetInfoAdv(int32_t contract, MeroFD* rate, decl::tirnak::ContractInfo* info) {
    const std::optional<BasisDocument> found = ReadDocument(kContract, contract, rate);
    if (!found || info == nullptr) return 0;
    *info = {found->currency, found->rateKind, found->group};
    return 1;
}

int GetDogGrpInfo(int32_t group, uint32_t* flags) {
    storage::Statement row = Database().Prepare("SELECT DogGrp_Flg FROM DogGrp WHERE DogGrp_Rcd = ?");
    row.Bind(1, int64_t{group});
    // With no flags pointer the query is not stepped at all.
    if (flags == nullptr || !row.Step()) return 0;
    *flags = static_cast<uint32_t>(row.ColumnInt(0));
    return 1;
}

// The last two arguments are ignored. The answer is 0 for an unknown operation and also when the
// sum cannot be stored in the field.
int DogOpSumCalc(int32_t operation, MeroFD* sum, int, int) {
    storage::Statement row = Database().Prepare("SELECT DogOp_ISm FROM DogOp WHERE DogOp_Rcd = ?");
    row.Bind(1, int64_t{operation});
    if (!row.Step()) return 0;
    return PutAmount(sum, Real(row.Column(0))) ? 1 : 0;
}

// Mode 4 asks what the flow pays of the operation; the stand-in keeps one sum per operation.
int DogShhLoadSm(int32_t operation, int, int32_t, MeroFD* sum, int) { return DogOpSumCalc(operation, sum, 0, 0); }

int DogOpFind(int32_t operation, decl::oskeld::ContractOperation* record) {
    constexpr double kScale = 1e6;
    storage::Statement row = Database().Prepare("SELECT DogOp_ISm, DogOp_SmPay FROM DogOp WHERE DogOp_Rcd = ?");
    row.Bind(1, int64_t{operation});
    if (record == nullptr || !row.Step()) return 0;
    record->rcd = operation;
    // The record holds plain integers with 6 decimals, with no field to ask for its own: 12.5 is
    // stored as 12500000.
    record->sum = std::llround(Real(row.Column(0)) * kScale);
    record->paid = std::llround(Real(row.Column(1)) * kScale);
    return 1;
}

}  // namespace

// The procedures are spread over four modules, so each line must name the module its declaration
// belongs to.
void RegisterBasisDocuments(host::Host& host) {
    host.linker().HostModule("BELTRO").Replace<decl::beltro::s_GetNakInfo_>(GetNakInfo);
    host.linker().HostModule("BELTRO").Replace<decl::beltro::s_GetAccInfo_>(GetAccInfo);
    host.linker().HostModule("TIRNAK").Replace<decl::tirnak::f_DogGetInfoAdv_>(DogGetInfoAdv);
    host.linker().HostModule("YARVIK").Replace<decl::yarvik::f_GetDogGrpInfo_>(GetDogGrpInfo);
    host.linker().HostModule("OSKELD").Replace<decl::oskeld::f_Dog_OpSumCalc_>(DogOpSumCalc);
    host.linker().HostModule("OSKELD").Replace<decl::oskeld::f_DogShhLoadSm_>(DogShhLoadSm);
    host.linker().HostModule("OSKELD").Replace<decl::oskeld::f_DogOp_Find_>(DogOpFind);
}

}  // namespace velta::standins
