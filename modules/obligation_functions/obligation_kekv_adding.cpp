#include <algorithm>
#include <utility>

#include "kekv_adding.h"
#include "kekv_of_field.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "statements.h"
#include "stored_rows.h"
#include "velta/abi/procs/quentar.h"
#include "velta/controls.h"
#include "velta/module_base.h"
#include "velta/proc.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::keltrin {

namespace {

namespace ob = obligations;

constexpr uint32_t kObligationById = 1;
constexpr uint32_t kCommitmentById = 2;
constexpr uint32_t kDayById = 2;
constexpr uint32_t kByObligationAndKekv = 2;
constexpr uint32_t kOpenByKekv = 1;
constexpr uint32_t kOpenByNumber = 2;
// Brasko's obligation editor keeps its legal commitment as the one record of this set.
constexpr uint32_t kEditorCommitmentMarks = 3805;

TableDescr& Lines() { return ob::g_rubFkekTable; }
TableDescr& OpenLines() { return ob::g_tRubFkekTable; }

// The next line number of the obligations of the date and register number: after their largest.
int16_t NextFbKEKVNpp(uint16_t date, int32_t number) {
    ob::g_rubFin.dt = date;
    ob::g_rubFin.nmrR = number;
    ob::KekvLineRecord& line = ob::g_kekvLine;
    line.kekNpp = 0;
    ob::NamedQuery query(sql::kObligationsLastKekvNpp,
                         {FieldOf(ob::g_rubFinTable, "RubFin_Dt"), FieldOf(ob::g_rubFinTable, "RubFin_NmrR")},
                         {FieldOf(Lines(), "RubFKEK_KEKNpp")});
    const int16_t last = query.Run() && query.Next() ? line.kekNpp : int16_t{0};
    const auto next = static_cast<int16_t>(last + 1);
    return next == 0 ? int16_t{1} : next;
}

// The date and register number of the obligation open in Brasko's editor; 0 and 0 without one.
std::pair<uint16_t, int32_t> EditedObligation() {
    TableDescr* edited = rt::XFindModuleBase("Brasko", "RubFin");
    uint16_t date = 0;
    int32_t number = 0;
    MeroFD dateField = DataField("RubFin_Dt", &date, kTypeDate);
    MeroFD numberField = DataField("RubFin_NmrR", &number, kTypeInt32);
    if (edited != nullptr) {
        rt::XFldAssign(&dateField, ob::FieldOf(*edited, "RubFin_Dt"));
        rt::XFldAssign(&numberField, ob::FieldOf(*edited, "RubFin_NmrR"));
    }
    return {date, number};
}

// The legal commitment Brasko's editor keeps; 0 without one.
int32_t EditedCommitment() {
    static rt::Proxy<decl::quentar::s_SizeMarker_> s_SizeMarker_;
    static rt::Proxy<decl::quentar::s_GetFirstMarkRcd_> s_GetFirstMarkRcd_;
    int32_t commitment = 0;
    if (s_SizeMarker_(kEditorCommitmentMarks, 2) == 0 || s_GetFirstMarkRcd_(kEditorCommitmentMarks, &commitment) == 0)
        return 0;
    return commitment;
}

// The new line's link to the commitment's line of its KEKV and that line's number; a cleared record
// keeps none when the commitment has no such line.
void FillFbKEKVLink() {
    ob::NamedQuery query(sql::kCommitmentKekvLine,
                         {FieldOf(OpenLines(), "RubFKEK_RecRcd"), FieldOf(OpenLines(), "RubFKEK_KEKRcd")},
                         {FieldOf(OpenLines(), "RubFKEK_RKRcd"), FieldOf(OpenLines(), "sRub_KEKVNmr")});
    if (query.Run()) query.Next();
}

// The line's sum anew: nothing of it is paid.
void TakeLineSum(MeroFD* sum) {
    TakeSum(FieldOf(OpenLines(), "RubFKEK_Sm"), sum);
    ob::g_kekvLine.smOpl = 0;
    ob::g_kekvLine.smRest = ob::g_kekvLine.sm;
}

// A new line's fields, linked to the commitment's line of its KEKV.
void FillNewLine(int32_t obligation, int32_t commitment, int32_t kekv, int16_t number, MeroFD* sum) {
    ob::KekvLineRecord& line = ob::g_kekvLine;
    line.finRcd = obligation;
    line.kekRcd = kekv;
    line.recRcd = commitment;
    line.kekNpp = number;
    TakeLineSum(sum);
    FillFbKEKVLink();
}

// The stored obligation's line of the KEKV gets the sum; a new line is numbered after the lines of
// the obligation's own date and register number and linked to its own commitment's line.
uint8_t AddStoredLine(int32_t obligation, const MeroFD& kekvField, MeroFD* sum) {
    const auto fin = StoredRow(ob::g_rubFinTable, kObligationById, ob::g_rubFin, &ob::RubFinRecord::rcd, obligation);
    const auto rec =
        fin ? StoredRow(ob::g_rubRecTable, kCommitmentById, ob::g_rubRec, &ob::RubRecRecord::rcd, fin->recRcd)
            : std::nullopt;
    const auto day =
        rec ? StoredRow(ob::g_rubDTable, kDayById, ob::g_rubD, &ob::RubDRecord::rcd, rec->dRcd) : std::nullopt;
    NamedKekv kekv;
    if (!day || !ResolveKekv(kekvField, kekv)) return 0;
    const int16_t number = NextFbKEKVNpp(fin->dt, fin->nmrR);
    ob::KekvLineRecord& line = ob::g_kekvLine;
    SelectUnrestricted(&Lines(), kByObligationAndKekv);
    line.finRcd = obligation;
    line.kekRcd = kekv.id;
    if (rt::XGetKey(&Lines(), __FILE_NAME__, __LINE__) != 0) {
        TakeLineSum(sum);
        return rt::XUpdate(&Lines()) != 0 ? 1 : 0;
    }
    rt::XClearRecord(&Lines());
    line.year = day->year;
    line.rcdOu = day->ouRcd;
    FillNewLine(obligation, fin->recRcd, kekv.id, number, sum);
    return rt::XInsertRecord(&Lines()) != 0 ? 1 : 0;
}

// The number after the open obligation's largest line number; 0 without lines.
int16_t NextOpenKekvNpp() {
    rt::ScopeRecBuf keepBuffer(&OpenLines());
    rt::ScopeState keep(&OpenLines());
    rt::XSelectIndex(&OpenLines(), kOpenByNumber);
    rt::XBottom(&OpenLines());
    return rt::XPrev(&OpenLines()) != 0 ? static_cast<int16_t>(ob::g_kekvLine.kekNpp + 1) : int16_t{0};
}

// A line of the obligation open in Brasko's editor, numbered after its own lines and those of the
// obligations of its date and register number, linked to the line of the commitment it keeps.
uint8_t AddOpenLine(const MeroFD& kekvField, MeroFD* sum) {
    NamedKekv kekv;
    if (!ResolveKekv(kekvField, kekv)) return 0;
    const auto [date, number] = EditedObligation();
    const int16_t next = NextFbKEKVNpp(date, number);
    ob::KekvLineRecord& line = ob::g_kekvLine;
    SelectUnrestricted(&OpenLines(), kOpenByKekv);
    line.kekRcd = kekv.id;
    if (rt::XGetKey(&OpenLines(), __FILE_NAME__, __LINE__) != 0) {
        TakeSum(FieldOf(OpenLines(), "RubFKEK_Sm"), sum);
        line.smRest = line.sm;
        return rt::XUpdate(&OpenLines()) != 0 ? 1 : 0;
    }
    const int16_t own = NextOpenKekvNpp();
    rt::XClearRecord(&OpenLines());
    // The cleared record draws a number of its own: the buffer's would be another line's.
    maltorn::s_InsertRecordPrm_(&Lines(), __FILE_NAME__, __LINE__);
    FillNewLine(0, EditedCommitment(), kekv.id, std::max(own, next), sum);
    ShowKekv(kekv.id);
    return rt::XInsert(&OpenLines()) != 0 ? 1 : 0;
}

}  // namespace

// The tables come back as the caller had them: Brasko's grid stands on the same open lines.
uint8_t f_FB_AddKEKV_(int32_t obligation, MeroFD* kekv, int32_t, MeroFD* sum, MeroFD*) {
    if (kekv == nullptr) return 0;
    uint8_t written = 0;
    {
        rt::ScopeState keepLines(&Lines());
        rt::ScopeState keepOpenLines(&OpenLines());
        written = obligation != 0 ? AddStoredLine(obligation, *kekv, sum) : AddOpenLine(*kekv, sum);
    }
    rt::XSendCmdEx(kLinesChanged);
    return written;
}

}  // namespace velta::keltrin
