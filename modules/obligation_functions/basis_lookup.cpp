// The documents of the basis-document combos read into the caller's variables: invoices and
// accounts of the trade system, contracts, cells of financial tables, the counterparty's
// registration code and a contract operation's sum.
#include "basis_documents.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/sarvin.h"
#include "velta/abi/procs/tirnak.h"
#include "velta/proxies.h"
#include "velta/query.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "velta/values.h"

namespace velta::keltrin {

namespace {

namespace beltro = decl::beltro;
namespace tirnak = decl::tirnak;

constexpr size_t kDocumentTextChars = 100;
constexpr uint32_t kContractNames = 7683;  // the name list whose first entry formats a contract's name

// The counterparty's registration code into the caller's text, cut to the text's width.
void PartnerCode(int32_t* counterparty, char* text) {
    // The id goes in by address, and the result of the read is not tested. The record starts
    // zeroed, so a read that fills in nothing leaves the caller an empty code.
    static rt::Proxy<decl::dezorav::f_Ptn_Read_> f_Ptn_Read_;
    if (counterparty == nullptr || text == nullptr) return;
    decl::dezorav::PartnerRecord partner{};
    f_Ptn_Read_(counterparty, nullptr, nullptr, 0, &partner);
    rt::XStrCopy(text, partner.registrationCode, decl::keltrin::kRegistrationCodeChars);
}

// The code control shows the document's long text under numbering setting 1, else its code text.
void ShowCode(const ComboFields& fields, const char* code) {
    const decl::keltrin::RdComboBlock& block = g_currentBlock;
    if (fields.code == nullptr) return;
    // All three conditions are needed. With setting 1, a document with code 12/4 and long text
    // "Invoice 12/4 of 5 March" shows the long text; with another setting, or no text buffer, it
    // shows 12/4. The buffer must therefore be filled before ShowCode is called.
    const bool longText = block.numbering != nullptr && *block.numbering == 1 && block.documentText != nullptr;
    rt::XSetFldText(fields.code, longText ? block.documentText : code);
}

// What an invoice and an account give alike, once read.
template <class Record>
void TakeTradeDocument(const Record& record, const ComboFields& fields) {
    const decl::keltrin::RdComboBlock& block = g_currentBlock;
    // The order matters: PartnerCode reads the counterparty back through the block's pointer, so
    // the id has to be stored first. Without a counterparty variable the registration code is left
    // as it was.
    if (block.counterparty != nullptr) *block.counterparty = record.counterparty;
    PartnerCode(block.counterparty, block.registrationCode);
    if (block.date != nullptr) *block.date = record.date;
    if (fields.name != nullptr) rt::XSetFldText(fields.name, record.name);
    if (block.documentText != nullptr) rt::XStrCopy(block.documentText, record.text, kDocumentTextChars);
    ShowCode(fields, record.code);
}

// The contract's date and counterparty, and its sum, or its operation's when one is named.
void ContractFill(int32_t contract) {
    static rt::Proxy<tirnak::f_FindDogKrtNew_> f_FindDogKrtNew_;
    const decl::keltrin::RdComboBlock& block = g_currentBlock;
    // A missing operation variable and an operation of 0 both mean the contract as a whole.
    const int32_t operation = block.operation != nullptr ? *block.operation : 0;
    // Date and counterparty are written straight through the block's pointers. The sum field is
    // withheld when an operation is named, so that the contract's own sum does not land where the
    // operation's belongs.
    f_FindDogKrtNew_(1, &contract, nullptr, 0, block.date, block.counterparty, 0, 0, 0,
                     operation == 0 ? block.sum : nullptr, 0, 0, 0, 0, 0, 0);
    if (operation != 0) f_GetDogISm_(operation, block.sum);
    // Comes last because the counterparty it reads is filled by the contract search above.
    PartnerCode(block.counterparty, block.registrationCode);
}

}  // namespace

bool TakeInvoice(int32_t invoice, const ComboFields& fields) {
    static rt::Proxy<beltro::s_GetNakPrm_> s_GetNakPrm_;
    beltro::InvoiceRecord record{};
    // The record carries the caller's sum field into the read, so it must be set before the call.
    // This is why TakeTradeDocument does not handle the sum.
    record.sum = g_currentBlock.sum;
    if (s_GetNakPrm_(invoice, &record) == 0) return false;
    TakeTradeDocument(record, fields);
    return true;
}

bool TakeAccount(int32_t account, const ComboFields& fields) {
    static rt::Proxy<beltro::s_GetAccPrm_> s_GetAccPrm_;
    beltro::AccountRecord record{};
    record.sum = g_currentBlock.sum;
    if (s_GetAccPrm_(account, &record) == 0) return false;
    TakeTradeDocument(record, fields);
    return true;
}

void TakeContract(const char* code, const ComboFields& fields) {
    static rt::Proxy<tirnak::f_DogGetInfo_> f_DogGetInfo_;
    const decl::keltrin::RdComboBlock& block = g_currentBlock;
    if (fields.name != nullptr) rt::StrDFormSpr(kContractNames, 1, fields.name, code);
    // The document pointer is used without a test, so a caller must have checked it, as RdLookup
    // does.
    ContractFill(*block.document);
    // This second read serves only the long text and is skipped when the block has no buffer for
    // it. It stands before ShowCode, which may display that text.
    tirnak::ContractRecord record{};
    if (block.documentText != nullptr && f_DogGetInfo_(block.document, 0, 1, &record) != 0)
        rt::XStrCopy(block.documentText, record.text, kDocumentTextChars);
    ShowCode(fields, code);
}

int RdLookup(const ComboFields& fields) {
    static rt::Proxy<decl::sarvin::f_GetFclCellInfo_> f_GetFclCellInfo_;
    static rt::Proxy<tirnak::f_FindDogKrtNew_> f_FindDogKrtNew_;
    const decl::keltrin::RdComboBlock& block = g_currentBlock;
    if (block.document == nullptr) return 0;
    // The type numbers are those of the commitment combo and differ from RdFinLookup's: 3 is an
    // invoice here but an account there, and 2 is a table cell here but an invoice there. The type
    // pointer needs no test because RdComboEvent refuses a block without one.
    switch (*block.type) {
        case 1:
        case 3:
            return TakeInvoice(*block.document, fields) ? 1 : 0;
        case 2: {
            char code[TextBytes(decl::sarvin::kCellCodeChars)] = {};
            // The record points at the local buffer, so the read fills code directly. A cell gives
            // only its code; the caller's date, counterparty and sum stay untouched.
            decl::sarvin::CellRecord cell{code, 0};
            if (f_GetFclCellInfo_(*block.document, block.cellX, block.cellY, &cell) == 0) return 0;
            if (fields.code != nullptr) rt::XSetFldText(fields.code, code);
            return 1;
        }
        case 9: {
            char code[TextBytes(tirnak::kContractCodeChars)] = {};
            // Asks for the code alone and so settles whether the contract exists before anything
            // of the caller's is changed. TakeContract then searches again for the date,
            // counterparty and sum.
            if (f_FindDogKrtNew_(1, block.document, code, 0, nullptr, nullptr, 0, 0, 0, nullptr, 0, 0, 0, 0, 0, 0) == 0)
                return 0;
            TakeContract(code, fields);
            return 1;
        }
        case 16:
            return TakeAccount(*block.document, fields) ? 1 : 0;
        default:
            return 0;
    }
}

int RdFinLookup(const ComboFields& fields) {
    const decl::keltrin::RdComboBlock& block = g_currentBlock;
    if (block.document == nullptr) return 0;
    // Contracts and table cells have no case here, so an obligation's combo answers 0 for their
    // types, 9 included.
    switch (*block.type) {
        case 1:
        case 2:
        case 4:
            return TakeInvoice(*block.document, fields) ? 1 : 0;
        case 3:
            return TakeAccount(*block.document, fields) ? 1 : 0;
        default:
            return 0;
    }
}

int f_GetDogISm_(int32_t operation, MeroFD* sum) {
    static rt::Proxy<decl::dezorav::f_PutValSm_> f_PutValSm_;
    // The query fields are bound to these locals by address, so the locals must stay in place
    // until the query is closed.
    int32_t id = operation;
    int64_t operationSum = 0;
    MeroFD idField = obligations::StoredField("DogOp_Rcd", nullptr, &id, obligations::kInt32);
    MeroFD sumField = obligations::StoredField("DogOp_ISm", nullptr, &operationSum, obligations::kSum);
    rt::TSimpleQuery query;
    query.Params().Add(&idField);
    query.Fields().Add(&sumField);
    int found = 0;
    // Each step runs only when the one before it succeeded, and only the first row is read. The
    // caller's sum is written solely when a row was found; otherwise it keeps its value and the
    // answer is 0.
    if (query.Prepare(sql::kContractOperationSum.name, sql::kContractOperationSum.text, 1) != 0 &&
        query.Execute() != 0 && rt::XTop(query.DataSet()) != 0 && rt::XNext(query.DataSet()) != 0) {
        f_PutValSm_(nullptr, sum, &sumField);
        found = 1;
    }
    // Reached on success and failure alike, which is why the outcome is kept in found rather than
    // returned from inside the condition.
    query.Close();
    return found;
}

}  // namespace velta::keltrin
