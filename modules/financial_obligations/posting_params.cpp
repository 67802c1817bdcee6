#include "posting_params.h"

#include "editor_state.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "postings_editor.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/peldor.h"
#include "velta/values.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;
namespace p = decl::peldor;

constexpr int16_t kCounterpartyKind = 2;

rt::Proxy<p::f_Entry_ChangeDoc_> f_Entry_ChangeDoc_;

}  // namespace

void SaveRfoPostingParams(int16_t firstKind, int32_t firstValue, int16_t secondKind, int32_t secondValue) {
    static rt::Proxy<p::f_Entry_SaveParm_> f_Entry_SaveParm_;
    static int64_t sum;
    static MeroFD sumField = ob::StoredField("sFinRstSmSh", nullptr, &sum, ob::kSum);
    rt::XClearFld(&sumField);
    ob::NamedQuery query(sql::kPostingSum, {&ob::g_rubFinRcdField}, {&sumField});
    if (query.Run()) query.Next();

    const ob::RubFinRecord& f = ob::g_rubFin;
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    PostingParams params{};
    params.docCode = f.cdDoc;
    params.record = f.rcd;
    params.regNum = f.regNum;
    params.date = f.dt;
    params.nationalCurrency = info != nullptr ? info->nationalCurrency : 0;
    params.sum = &sumField;
    params.operation = f.rcdTo;
    params.firstKind = firstKind;
    params.firstValue = firstValue;
    params.secondKind = secondKind;
    params.secondValue = secondValue;
    params.user = info != nullptr ? info->firm : 0;  // the record's third 32-bit field
    f_Entry_SaveParm_(&params);
}

void f_SaveFinPrwExt_() {
    const bool fromForm = g_editor.postingsFromForm != 0;
    if (!fromForm) f_Entry_ChangeDoc_(1);
    SaveRfoPostingParams(0, 0, kCounterpartyKind, ob::g_rubFin.ptnRcd);
    if (!fromForm) EditRfoPostings(1);
    SaveRfoPostingParams(0, 0, kCounterpartyKind, ob::g_rubFin.ptnRcd);
    f_Entry_ChangeDoc_(0);
}

}  // namespace velta::brasko
