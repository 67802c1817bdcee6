#include "kekv_breakdown.h"

#include "named_fields.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "statements.h"
#include "velta/abi/procs/gribal.h"
#include "velta/proxies.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;

MeroFD* Working(const char* name) { return ob::FieldOf(ob::g_tRubFkekTable, name); }

rt::Proxy<decl::gribal::s_SP_Read_> s_SP_Read_;

}  // namespace

void LoadTRubFKEK() {
    TableDescr* lines = &ob::g_tRubFkekTable;
    rt::XDeleteAll(lines);
    rt::XClearRecord(lines);
    obligations::NamedQuery query(
        sql::kKekvLines, {&ob::g_rubFinRcdField, &ob::g_rubFinRecRcdField},
        {Working("RubFKEK_KEKRcd"), Working("RubFKEK_KEKNpp"), Working("RubFKEK_Rcd"), Working("RubFKEK_FinRcd"),
         Working("RubFKEK_Year"), &ob::g_kekvSmField, &ob::g_kekvSmOplField, Working("RubFKEK_OwP"),
         Working("RubFKEK_RKRcd"), Working("RubFKEK_RecRcd"), &ob::g_kekvSmRestField, Working("RubFKEK_Smb"),
         Working("RubFKEK_Date"), Working("sRub_KEKVNmr"), Working("sRub_KEKVCd"), Working("sRub_KEKVNm")});
    if (query.Run()) {
        while (query.Next()) {
            rt::XStrTrim(ob::g_kekvLine.kekvCd);
            rt::XInsert(lines);
        }
    }
    CalcTRubFKEKTotals();
}

void ReadKekvCodeAndName() {
    ob::KekvLineRecord& line = ob::g_kekvLine;
    if (s_SP_Read_(&line.kekRcd, Working("sRub_KEKVCd"), Working("sRub_KEKVNm"), 1, 1) == 0) {
        line.kekvCd[0] = '\0';
        ob::g_kekvName[0] = '\0';
    }
    rt::XStrTrim(line.kekvCd);
}

void CalcTRubFKEKTotals() {
    NamedValues& v = g_named;
    v.kekvTotal = v.kekvPaidTotal = v.kekvRestTotal = 0;
    TableDescr* lines = &ob::g_tRubFkekTable;
    rt::ScopeState keep(lines);
    rt::XTop(lines);
    while (rt::XNext(lines) != 0) {
        v.kekvTotal += ob::g_kekvLine.sm;
        v.kekvPaidTotal += ob::g_kekvLine.smOpl;
        v.kekvRestTotal += ob::g_kekvLine.smRest;
    }
}

int HasKekvLines() { return rt::YSize(&ob::g_tRubFkekTable); }

void f_LoadTRubFKEK_() { LoadTRubFKEK(); }

}  // namespace velta::brasko
