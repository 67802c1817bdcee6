/*
 * Prepares what PELDOR needs around one posting: account codes, a parameter record, editor flags
 * and a resource scope. The account query yields chart record numbers, which are resolved to codes
 * in the module's text fields and then copied to linked fields of the same names. The scope object
 * has to live for the whole editor call.
 */
#include "posting_run.h"

#include <cstring>

#include "financial_obligations/exports.h"
#include "named_query.h"
#include "table_definition.h"
#include "velta/abi/procs/jorval.h"
#include "velta/abi/procs/peldor.h"
#include "velta/abi/utf8.h"
#include "velta/fields.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/values.h"

namespace velta::obligations {
namespace {

constexpr int kPostedInFull = 2;
constexpr uint32_t kRefreshBit = 5;
constexpr uint16_t kStandardResources = 216;
constexpr int16_t kCounterpartyKind = 2;

// The account code of the chart-of-accounts record into the text field.
void ReadPlsEntry(int32_t account, MeroFD* text) {
    static rt::Proxy<decl::jorval::f_Pls_Read_> f_Pls_Read_;
    int16_t record = static_cast<int16_t>(account & 0xFFFF);
    f_Pls_Read_(&record, text, 0, 1, 0, 0, 0, 0);
}

}  // namespace

void ReadOrganisationAccounts(const Statement& statement, MeroFD* key, MeroFD* sch, MeroFD* schZbl) {
    // The static field descriptors are built once with the addresses of these cells, so the cells
    // must be static too; every call shares them.
    static int32_t account;
    static char parameter[TextBytes(20)];
    static MeroFD accountField = StoredField("pSch", nullptr, &account, kInt32);
    static MeroFD parameterField = TextField("OuParm_Id", nullptr, parameter);
    rt::XClearFld(sch);
    rt::XClearFld(schZbl);
    {
        NamedQuery query(statement, {key}, {&accountField, &parameterField});
        if (query.Run())
            while (query.Next()) {
                if (std::strcmp(parameter, "X60_Sch") == 0) ReadPlsEntry(account, sch);
                if (std::strcmp(parameter, "X60_SchZab") == 0) ReadPlsEntry(account, schZbl);
            }
    }
    // Runs even when the query failed or found no rows, so the cleared fields also clear the
    // linked ones. A lookup that finds the module's own field needs no copy.
    for (MeroFD* own : {sch, schZbl}) {
        MeroFD* linked = rt::AsDataField(rt::XEnvFindFD(own->name));
        if (linked != nullptr && linked != own) rt::XFldAssign(linked, own);
    }
}

void SavePostingParams(const PostingDocument& document) {
    static rt::Proxy<decl::peldor::f_Entry_SaveParm_> f_Entry_SaveParm_;
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    // Zeroed first, so members not set below go out as 0.
    PostingParams params{};
    params.docCode = document.docCode;
    params.record = document.record;
    params.regNum = document.regNum;
    params.date = document.date;
    params.nationalCurrency = info != nullptr ? info->nationalCurrency : 0;
    params.sum = document.sum;
    params.operation = document.operation;
    params.note = document.subject;
    params.secondKind = kCounterpartyKind;
    params.secondValue = document.counterparty;
    params.user = info != nullptr ? info->firm : 0;  // the record's third 32-bit field
    f_Entry_SaveParm_(&params);
}

// The two choices are independent: a document posted in full still gets the refresh bit.
uint32_t PostingEditorFlags(int16_t docCode, int32_t record, uint8_t refresh) {
    static rt::Proxy<decl::peldor::f_Entry_GetDocStt_> f_Entry_GetDocStt_;
    uint32_t flags = f_Entry_GetDocStt_(docCode, record, 0) == kPostedInFull ? 0 : 3;
    if (refresh != 0) rt::XSetBit(&flags, kRefreshBit, 1);
    return flags;
}

PostingEditorScope::Sets::Sets() {
    static rt::Proxy<decl::brasko::f_Fin_StdRes_Init_> f_Fin_StdRes_Init_;
    f_Fin_StdRes_Init_(&first, &second, kStandardResources);
}

// sets_ is declared before run_, so both sets are filled before run_ receives their addresses;
// keep that member order.
PostingEditorScope::PostingEditorScope() : run_(&sets_.first, &sets_.second) { rt::XEnvLink(); }

// The environment is unlinked before run_ is destroyed, the reverse of construction.
PostingEditorScope::~PostingEditorScope() { rt::XEnvUnlink(); }

}  // namespace velta::obligations
