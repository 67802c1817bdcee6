#include "posting_params.h"

#include "editor_state.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "posting_run.h"
#include "postings_editor.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/procs/peldor.h"
#include "velta/values.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;
namespace peldor = decl::peldor;

rt::Proxy<peldor::f_Entry_ChangeDoc_> f_Entry_ChangeDoc_;

// The posting parameters of the obligation in the record buffer, its sum the total of the
// obligation's stored KEKV lines.
void SaveRfoPostingParams() {
    static int64_t sum;
    static MeroFD sumField = ob::StoredField("sFinRstSmSh", nullptr, &sum, ob::kSum);
    rt::XClearFld(&sumField);
    ob::NamedQuery query(sql::kPostingSum, {&ob::g_rubFinRcdField}, {&sumField});
    if (query.Run()) query.Next();
    const ob::RubFinRecord& f = ob::g_rubFin;
    ob::SavePostingParams({f.cdDoc, f.rcd, f.regNum, f.dt, &sumField, f.rcdTo, f.ptnRcd});
}

}  // namespace

void f_SaveFinPrwExt_() {
    const bool fromForm = g_editor.postingsFromForm != 0;
    if (!fromForm) f_Entry_ChangeDoc_(1);
    SaveRfoPostingParams();
    if (!fromForm) EditRfoPostings(1);
    SaveRfoPostingParams();
    f_Entry_ChangeDoc_(0);
}

}  // namespace velta::brasko
