#include "base_document.h"

#include <algorithm>

#include "form.h"
#include "kekv_page.h"
#include "module_settings.h"
#include "named_fields.h"
#include "obligation_tables.h"
#include "velta/controls.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;

constexpr uint32_t kRegistrationDateControl = 0x6000123;

// A line never exceeds what the legal commitment has left on it, nor the document's sum.
void TakeDocumentSumIntoFirstLine() {
    TableDescr* lines = &ob::g_tRubFkekTable;
    ob::KekvLineRecord& line = ob::g_kekvLine;
    rt::ScopeState keep(lines);
    rt::XTop(lines);
    if (rt::XNext(lines) == 0 || line.smOpl != 0) return;
    decl::keltrin::KekvLineInfo info;
    if (CommitmentLineInfo(info) && info.rest != nullptr) rt::XFldAssign(ob::FieldOf(*lines, "RubFKEK_Sm"), info.rest);
    if (line.sm == 0) return;
    line.sm = std::min(line.sm, g_named.smDoc);
    line.smRest = line.sm;
    rt::XUpdate(lines);
    rt::XRefreshCtl(nullptr, kKekvGrid);
}

}  // namespace

void ResetRfoBaseDocument() {
    ob::RubFinRecord& f = ob::g_rubFin;
    f.regNum[0] = '\0';
    f.dcRcd = 0;
    f.regDat = 0;
    f.rgDocDt = 0;
    for (uint32_t control : {kBaseDocumentControl, kBaseDetailsControl, kRegistrationDateControl})
        rt::XRedrawCtl(nullptr, control);
}

void TakeRfoBaseDocument() {
    if (g_cargo.sumFromBaseDocument != 0 && g_named.smDoc != 0) TakeDocumentSumIntoFirstLine();
    rt::XRedrawCtl(nullptr, kBaseDetailsControl);
    ProposeRfoRegistrationDate();
}

void ProposeRfoRegistrationDate() {
    ob::RubFinRecord& f = ob::g_rubFin;
    if (f.rgDocDt != 0) return;
    f.rgDocDt = f.regDat;
    rt::XRedrawCtl(nullptr, kRegistrationDateControl);
}

}  // namespace velta::brasko
