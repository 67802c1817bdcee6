/*
 * Reads a budget's header and its structure's period set-up through named statements and keeps the
 * results in TBdjHdr. ReadFirstRow fills local field holders, and the values are copied into the
 * object only afterwards. Load compares the structure the object knows with the budget's current
 * one to choose between one combined statement and two separate ones. LoadPeriodTypes works on its
 * own flag and throws when the row cannot be read; GetPerTypP and GetCurrency go through it, so
 * they can throw too.
 */
#include "budget_header.h"

#include <initializer_list>

#include "Quilmar_statements.h"
#include "budget_tables.h"
#include "field_holders.h"
#include "obligation_tables.h"
#include "velta/procs/maltorn.h"
#include "velta/query.h"
#include "velta/site.h"
#include "velta/tables.h"

namespace velta::budget {

namespace {

using obligations::FieldOf;
using obligations::Statement;

constexpr Statement kCurrentStructure = sql::Named("fff");
constexpr Statement kHeaderWithStructure = sql::Named("BdjParmGet");
constexpr Statement kHeaderAlone = sql::Under("BdjParmGet", "BdjParmGetWithoutStructure");
constexpr Statement kStructure = sql::Named("rrrr");
constexpr Statement kPeriodTypes = sql::Named("QwrDsr");

constexpr int kStructureUnreadable = 1;
constexpr int32_t kJournalCodeSize = 8;
constexpr int32_t kNameSize = 50;

// A local holder shaped like the module's field of that table.
const MeroFD* Shape(const TableDescr& table, const char* name) { return FieldOf(table, name); }

// Runs the statement over the holders: true when it ran and its first row is in the result holders.
bool ReadFirstRow(const Statement& statement, std::initializer_list<FieldHolder*> params,
                  std::initializer_list<FieldHolder*> results) {
    rt::TSimpleQuery query;
    for (FieldHolder* param : params) query.Params().Add(param->GetFD());
    for (FieldHolder* result : results) query.Fields().Add(result->GetFD());
    // A failed prepare, a failed run and, below, an empty result all give false, so callers cannot
    // tell an error from a missing row.
    if (query.Prepare(statement.name, statement.text, 1) == 0 || query.Execute() == 0) return false;
    rt::XTop(query.DataSet());
    return rt::XNext(query.DataSet()) != 0;
}

int32_t LongOf(FieldHolder& holder) { return FldRef_GetLong(FldRef{&holder}); }

}  // namespace

// The national currency is the starting value because GetCurrency answers the member as it stands
// when there is no budget.
TBdjHdr::TBdjHdr(int32_t budget, int32_t structure)
    : budget_(budget), structure_(structure), currency_(rt::XSystemInfo().nationalCurrency) {}

int32_t TBdjHdr::CurrentStructure() const {
    LocFDLong structure("BdjStr_Rcd");
    FldRef_SetLong(FldRef{&structure}, budget_);
    // One holder passes the budget in and takes the structure out; after a failed read it may
    // still hold the budget's record, hence the explicit 0.
    return ReadFirstRow(kCurrentStructure, {&structure}, {&structure}) ? LongOf(structure) : 0;
}

bool TBdjHdr::Load() {
    LocFDStr jrnCd("JR_Cd", kJournalCodeSize);
    LocFDStr jrnNm("JR_Nm", kNameSize);
    LocFDStr summaryNmr("BdjSV_Nmr", kNameSize);
    LocFDStr strCd(Shape(g_bdjStrTable, "BdjStr_Cd"));
    LocFDStr strNm(Shape(g_bdjStrTable, "BdjStr_Nm"));
    LocFDLong strGrp(Shape(g_bdjStrTable, "BdjStr_Grp"));
    LocFDLong strType(Shape(g_bdjStrTable, "BdjStr_Type"));
    LocFDLong strRcd(Shape(g_bdjStrTable, "BdjStr_Rcd"));
    LocFDStr nmr(Shape(g_bdjTable, "Bdj_Nmr"));
    LocFDDate datStart("Bdj_DatStart");
    LocFDDate datEnd("Bdj_DatEnd");
    LocFDStr add(Shape(g_bdjTable, "Bdj_Add"));
    LocFDLong rcd(Shape(g_bdjTable, "Bdj_Rcd"));
    LocFDLong stat(Shape(g_bdjTable, "Bdj_Stat"));
    LocFDShort co(Shape(g_bdjTable, "Bdj_CO"));
    LocFDLong tmpl(Shape(g_bdjTable, "Bdj_Tmpl"));
    LocFDLong cntr(Shape(g_bdjTable, "Bdj_Cntr"));
    FldRef_SetLong(FldRef{&rcd}, budget_);

    const int32_t current = CurrentStructure();
    bool found = false;
    // The combined statement serves only while the known structure is still the budget's current
    // one. With structure_ 5 and current 7, or with structure_ 0, the header is read alone and the
    // structure's type comes from the current structure.
    if (structure_ != 0 && current == structure_) {
        FldRef_SetLong(FldRef{&strRcd}, structure_);
        found = ReadFirstRow(kHeaderWithStructure, {&rcd, &strRcd},
                             {&jrnCd, &jrnNm, &strCd, &strNm, &strGrp, &nmr, &datStart, &datEnd, &add, &summaryNmr,
                              &strType, &stat, &co, &tmpl, &cntr});
    } else {
        found = ReadFirstRow(kHeaderAlone, {&rcd},
                             {&jrnCd, &jrnNm, &nmr, &datStart, &datEnd, &add, &summaryNmr, &stat, &co, &tmpl, &cntr});
        FldRef_SetLong(FldRef{&strRcd}, current);
        // A structure that cannot be read gives type 0, while the header values read just before
        // are kept.
        if (!ReadFirstRow(kStructure, {&strRcd}, {&strCd, &strNm, &strGrp, &strType}))
            FldRef_SetLong(FldRef{&strType}, 0);
    }

    // Clearing first keeps a repeated Load that finds no budget from leaving the earlier values
    // behind.
    header_ = {};
    if (found) {
        header_.jrnCd.value = jrnCd.ValueStr();
        header_.jrnNm.value = jrnNm.ValueStr();
        header_.nmr.value = nmr.ValueStr();
        header_.add.value = add.ValueStr();
        header_.summaryNmr.value = summaryNmr.ValueStr();
        header_.datStart.value = static_cast<uint16_t>(FldRef_GetShort(FldRef{&datStart}));
        header_.strType.value = LongOf(strType);
        header_.stat.value = LongOf(stat);
        header_.co.value = FldRef_GetShort(FldRef{&co});
        header_.tmpl.value = LongOf(tmpl);
        header_.cntr.value = LongOf(cntr);
    }
    // The flags are set even when nothing was found, so Get does not query again on every request.
    // A field added to Header has to be listed here too, or each Get of it would run Load again.
    for (bool* loaded : {&header_.jrnCd.loaded, &header_.jrnNm.loaded, &header_.nmr.loaded, &header_.add.loaded,
                         &header_.summaryNmr.loaded, &header_.datStart.loaded, &header_.strType.loaded,
                         &header_.stat.loaded, &header_.co.loaded, &header_.tmpl.loaded, &header_.cntr.loaded})
        *loaded = true;
    return true;
}

void TBdjHdr::ResetPeriodTypes() {
    perTypG_ = 0;
    perTypP_ = 0;
    currency_ = rt::XSystemInfo().nationalCurrency;
    periodTypesKnown_ = false;
}

int32_t TBdjHdr::LoadPeriodTypes() {
    if (periodTypesKnown_) return perTypG_;
    const int32_t current = CurrentStructure();
    // A structure found here stays in the object, so a later Load can take the combined statement;
    // one given at construction is not replaced.
    if (structure_ == 0) structure_ = current;
    // Local holders: the module's own Bdj_Rcd and structure fields stay the current budget's.
    LocFDLong structure("Bdj_Rcd");
    LocFDLong horizon(Shape(g_bdjStrTable, "BdjStr_PerTypG"));
    LocFDLong columnPeriod(Shape(g_bdjStrTable, "BdjStr_PerTypP"));
    LocFDByte currency(Shape(g_bdjStrTable, "BdjStr_Val"));
    // The holder is named Bdj_Rcd, but the value it passes is the structure's record.
    FldRef_SetLong(FldRef{&structure}, structure_);
    if (!ReadFirstRow(kPeriodTypes, {&structure}, {&horizon, &columnPeriod, &currency})) {
        // The defaults are restored before the throw and periodTypesKnown_ stays false, so the
        // next request tries the read again.
        ResetPeriodTypes();
        throw CSelvanCTemplExc(kStructureUnreadable);
    }
    perTypG_ = LongOf(horizon);
    perTypP_ = LongOf(columnPeriod);
    currency_ = FldRef_GetByte(FldRef{&currency});
    periodTypesKnown_ = true;
    return perTypG_;
}

int32_t TBdjHdr::GetPerTypP() {
    if (budget_ != 0 && !periodTypesKnown_) {
        ResetPeriodTypes();
        LoadPeriodTypes();
    }
    return perTypP_;
}

uint8_t TBdjHdr::GetCurrency() {
    if (budget_ != 0 && !periodTypesKnown_) {
        ResetPeriodTypes();
        LoadPeriodTypes();
    }
    return currency_;
}

}  // namespace velta::budget
