/*
 * Answers procedures of several host modules from one shared map that leads from a procedure's
 * full name to a list of texts. A call looks up its own name there, and PutValue turns each text
 * into the form its field stores. The functions differ mainly in which argument is the field and
 * in whether values are matched by order, by place or by name. Registration empties the map, so
 * SetAnsweredValues has to be called after it.
 */
#include "answered_values.h"

#include <map>
#include <string_view>

#include "core/host.h"
#include "core/linker.h"
#include "platform/platform.h"
#include "values/decimal.h"
#include "values/field_storage.h"
#include "values/text.h"
#include "velta/abi/procs/beltro.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/falkir.h"
#include "velta/abi/procs/gismol.h"
#include "velta/abi/procs/kumbal.h"
#include "velta/abi/procs/nubrek.h"
#include "velta/abi/procs/porvek6.h"
#include "velta/abi/procs/rumbel.h"
#include "velta/abi/procs/weskan.h"
#include "velta/abi/procs/zubrat.h"

namespace velta::host {

namespace {

// The key is the "MODULE.name" literal that the functions below look up; under any other spelling
// the values are never found. The map belongs to the process, not to one Host.
std::map<std::string, std::vector<std::string>> g_values;

// The text into a text field, or the number at a numeric field's decimals; false for a field that
// takes neither.
bool PutValue(MeroFD* field, const std::string& text) {
    if (field == nullptr || field->storage == nullptr) return false;
    if (field->type == kTypeText) {
        values::CopyStr(static_cast<char*>(field->storage), text.c_str(), field->length);
        return true;
    }
    values::Decimal read;
    values::Decimal scaled;
    // Types that are not scaled get 0 decimals, so their text ends up as a whole number.
    const int decimals = values::IsScaledType(field->type) ? field->decimals : 0;
    // Round limits the decimals, then Rescale brings a shorter number to exactly that many. At 2
    // decimals "12.5" becomes 12.50, whose unscaled integer 1250 is what gets stored.
    if (values::Decimal::Parse(text, read) != values::Status::kOk ||
        read.Round(decimals, scaled) != values::Status::kOk || scaled.Rescale(decimals, scaled) != values::Status::kOk)
        return false;
    return values::WriteStoredInteger(field->storage, field->type, static_cast<int64_t>(scaled.unscaled()));
}

// The procedure's values into the fields in order; 0 when it has none or a field takes none.
int Answer(std::string_view procedure, std::initializer_list<MeroFD*> fields) {
    auto found = g_values.find(std::string(procedure));
    if (found == g_values.end()) return 0;
    auto value = found->second.begin();
    for (MeroFD* field : fields) {
        // Fields are filled one at a time, so those before a failing one keep their new value
        // although the answer is 0. Surplus values are ignored: two fields given A, B and C take A
        // and B.
        if (value == found->second.end() || !PutValue(field, *value)) return 0;
        ++value;
    }
    return 1;
}

// The value at that place of the procedure's values into the field.
int AnswerAt(std::string_view procedure, size_t place, MeroFD* field) {
    auto found = g_values.find(std::string(procedure));
    // The place counts from 0, and one past the end of the list answers 0 without touching the
    // field.
    if (found == g_values.end() || place >= found->second.size()) return 0;
    return PutValue(field, found->second[place]) ? 1 : 0;
}

// Values "NAME=value" into the first linked field of each name; 0 without values or when a name
// is not linked.
int AnswerByName(std::string_view procedure) {
    auto found = g_values.find(std::string(procedure));
    if (found == g_values.end()) return 0;
    for (const std::string& value : found->second) {
        // The split is at the first equals sign, so a value may contain more of them: "NOTE=a=b"
        // puts "a=b" into the field NOTE.
        const size_t equals = value.find('=');
        if (equals == std::string::npos) return 0;
        FdHead* field = Host::Current()->platform().dictionaries().Find(value.substr(0, equals).c_str());
        // The dictionary returns the general head type. The kind must be checked before the cast,
        // because only a data entry may be treated as a MeroFD.
        if (field == nullptr || field->kind != kFdData ||
            !PutValue(static_cast<MeroFD*>(field), value.substr(equals + 1)))
            return 0;
    }
    return 1;
}

int Department(int32_t*, int32_t*, int, int, MeroFD* department, int, int, int, uint16_t, int) {
    return Answer("ZUBRAT.s_GetFioPd_", {department});
}
int Responsible(int16_t*, MeroFD* code, MeroFD* name, int) {
    // The name field is optional. A null one has to be left out of the list, since PutValue
    // refuses null and would turn the whole answer into 0.
    return name == nullptr ? Answer("RUMBEL.f_GetDogOtv_", {code}) : Answer("RUMBEL.f_GetDogOtv_", {code, name});
}
int Journal(int, int16_t, int32_t, MeroFD* code, MeroFD* name, int, int) {
    // Both fields are required here: with a null name the code is still written, but the answer is
    // 0.
    return Answer("PORVEK6.s_JR_ReadD_", {code, name});
}
// Preparing and loading have nothing to do, because TaxSum reads its value straight from the map
// and depends on neither call.
int PrepareTaxDocuments() { return 1; }
int LoadTaxDocuments(int, int16_t, int32_t, int, int, int, int, int) { return 1; }
int TaxSum(int, int, uint8_t, int, MeroFD* sum) { return Answer("FALKIR.f_GetTaxDocSmBal_", {sum}); }
int AssignedTaxBase(int32_t, MeroFD* sum, int) { return Answer("NUBREK.f_SklGetSFSumByPlt_", {sum}); }
int NotesPayable(int32_t, uint16_t, uint8_t, uint8_t, int, MeroFD* sum) {
    return Answer("WESKAN.f_GetPtnNotesPayable_", {sum});
}

int BankAccountNumber(int, decl::dezorav::BankAccountRequest* request, int) {
    // The request is checked here because its number field is read before the call; a null number
    // field is left for PutValue to refuse.
    return request == nullptr ? 0 : Answer("DEZORAV.f_Crt_FillStruct_", {request->number});
}
// Its values are the country's code, then the region's.
int PlaceCode(int kind, int32_t*, MeroFD* code) {
    // Kinds count from 1 and places from 0: kind 1 takes value 0, the country's code, and kind 2
    // takes value 1, the region's. With two values set, kind 3 answers 0.
    return kind < 1 ? 0 : AnswerAt("DEZORAV.f_ReadCntNm_", static_cast<size_t>(kind - 1), code);
}
int DocumentBalance(int, int32_t, int32_t, MeroFD* sum, int) { return Answer("GISMOL.f_NnuGetCurrentSaldo_", {sum}); }
int InvoiceBalance(int, int32_t, int32_t, int32_t, MeroFD* sum, int) {
    return Answer("GISMOL.f_NnuCalcCurrentSaldo_", {sum});
}
int TaxInvoiceOfPayment(int, int32_t, int32_t* invoice, int, int, int, int) {
    auto found = g_values.find("KUMBAL.f_FindNnuByPltDoc_");
    // The result goes into a plain integer instead of a field, so Answer cannot serve it. Only the
    // first value is used, and an empty list counts as no answer.
    if (invoice == nullptr || found == g_values.end() || found->second.empty()) return 0;
    *invoice = std::stoi(found->second.front());
    return 1;
}

// The record arguments of these three are ignored; the values reach the dictionary's fields by
// name.
int TradeDocumentSums(int, int32_t, decl::beltro::TradeDocumentSums*) { return AnswerByName("BELTRO.s_TrdGetDocSum_"); }
int InvoiceParameters(int32_t, decl::beltro::InvoiceRecord*) { return AnswerByName("BELTRO.s_GetNakPrm_"); }
int AccountParameters(int32_t, decl::beltro::AccountRecord*) { return AnswerByName("BELTRO.s_GetAccPrm_"); }
int AccountLinesSum(int, int32_t, int, int, int, MeroFD* sum, int) { return Answer("BELTRO.s_GetSpecSum_", {sum}); }

}  // namespace

void RegisterAnsweredValues(Host& host) {
    // The map outlives a host, so values left by an earlier one in the same process are dropped
    // here.
    g_values.clear();
    Linker& linker = host.linker();
    linker.HostModule("ZUBRAT").Add<decl::zubrat::s_GetFioPd_, &Department>();
    linker.HostModule("RUMBEL").Add<decl::rumbel::f_GetDogOtv_, &Responsible>();
    linker.HostModule("PORVEK6").Add<decl::porvek6::s_JR_ReadD_, &Journal>();
    linker.HostModule("FALKIR").Add<decl::falkir::f_PrepareTaxDoc_, &PrepareTaxDocuments>();
    linker.HostModule("FALKIR").Add<decl::falkir::f_LoadTaxDocEnh_, &LoadTaxDocuments>();
    linker.HostModule("FALKIR").Add<decl::falkir::f_GetTaxDocSmBal_, &TaxSum>();
    linker.HostModule("NUBREK").Add<decl::nubrek::f_SklGetSFSumByPlt_, &AssignedTaxBase>();
    linker.HostModule("WESKAN").Add<decl::weskan::f_GetPtnNotesPayable_, &NotesPayable>();
    linker.HostModule("BELTRO").Add<decl::beltro::s_TrdGetDocSum_, &TradeDocumentSums>();
    linker.HostModule("BELTRO").Add<decl::beltro::s_GetNakPrm_, &InvoiceParameters>();
    linker.HostModule("BELTRO").Add<decl::beltro::s_GetAccPrm_, &AccountParameters>();
    linker.HostModule("BELTRO").Add<decl::beltro::s_GetSpecSum_, &AccountLinesSum>();
    linker.HostModule("DEZORAV").Add<decl::dezorav::f_Crt_FillStruct_, &BankAccountNumber>();
    linker.HostModule("DEZORAV").Add<decl::dezorav::f_ReadCntNm_, &PlaceCode>();
    linker.HostModule("GISMOL").Add<decl::gismol::f_NnuGetCurrentSaldo_, &DocumentBalance>();
    linker.HostModule("GISMOL").Add<decl::gismol::f_NnuCalcCurrentSaldo_, &InvoiceBalance>();
    linker.HostModule("KUMBAL").Add<decl::kumbal::f_FindNnuByPltDoc_, &TaxInvoiceOfPayment>();
}

void SetAnsweredValues(const std::string& procedure, std::vector<std::string> values) {
    // A second call for the same procedure replaces its whole list. Reading does not use values
    // up, so repeated calls get the same answer until then.
    g_values[procedure] = std::move(values);
}

}  // namespace velta::host
