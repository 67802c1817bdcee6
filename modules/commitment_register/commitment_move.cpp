/*
 * Asks for a target date and number in a modal form and moves the marked commitments to the
 * register day they name. The first commitment looks that day up; the record then stays in g_rubD,
 * and the statements for the later commitments take their target from it. For one commitment the
 * statements run in a fixed order and hand values on through g_move, whose members are bound as
 * query fields. g_rubRec carries the commitment's id to the statements and gets its former id back
 * at the end.
 */
#include "commitment_move.h"

#include <vector>

#include "commitment_grid.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "register_fields.h"
#include "statements.h"
#include "table_definition.h"
#include "task_state.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/quentar.h"
#include "velta/boxes.h"
#include "velta/controls.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "velta/values.h"

namespace velta::ardelin {
namespace {

namespace ob = obligations;

using decl::maltorn::kAnswerYes;

// Storage behind the field descriptors below. The prompt's controls are bound to the two target
// values, the statements read or fill the others, so a member's type must match the kind its
// descriptor names.
struct MoveValues {
    int16_t maxNumber;     // gMaxKEKNpp
    uint16_t newDate;      // sNewDate
    int32_t count;         // pCntFld
    uint16_t targetDate;   // sRub_DatTo
    int32_t targetNumber;  // sRubD_NmrTo
};
MoveValues g_move;

MeroFD g_maxNumberField = ob::StoredField("gMaxKEKNpp", nullptr, &g_move.maxNumber, ob::kInt16);
MeroFD g_newDateField = ob::StoredField("sNewDate", nullptr, &g_move.newDate, ob::kDate);
MeroFD g_countField = ob::StoredField("pCntFld", nullptr, &g_move.count, ob::kInt32);
MeroFD g_targetDateField = ob::StoredField("sRub_DatTo", nullptr, &g_move.targetDate, ob::kDate);
MeroFD g_targetNumberField = ob::StoredField("sRubD_NmrTo", nullptr, &g_move.targetNumber, ob::kInt32);

constexpr uint32_t kDateControl = 0x6000001;
constexpr uint32_t kNumberControl = 0x6000002;

rt::FormFrame<> g_form("FIN\\wRubDtSel");

// The form ends only through XEndForm, so an empty date (0) shows the message and leaves the
// prompt open. The number is not checked here; one that fits no register is caught in
// FindRegister.
int MoveDateDlgProc(int event, intptr_t) {
    switch (event) {
        case kEventOpened:
            if (rt::g_meroWindow != nullptr) {
                rt::g_meroWindow->BindControl(nullptr, kDateControl, &g_targetDateField);
                rt::g_meroWindow->BindControl(nullptr, kNumberControl, &g_targetNumberField);
            }
            // Only the date gets a preset; targetNumber keeps the value it held before.
            g_move.targetDate = maltorn::s_GetSrvDateTime_(0);
            break;
        case kEventOk:
            if (g_move.targetDate != 0) {
                rt::XEndForm(kEventOk);
            } else {
                rt::XMessBoxStr("Ошибка!", "Введите дату", 0, 0);
            }
            break;
        case kEventCancel:
            rt::XEndForm(kEventCancel);
            break;
        default:
            break;
    }
    return 0;
}

MeroFD* Day(const char* name) { return ob::FieldOf(ob::g_rubDTable, name); }
MeroFD* Commitment() { return ob::FieldOf(ob::g_rubRecTable, "RubRec_Rcd"); }

// Runs a statement over the target day's fields, the commitment and the working values; a failing
// statement reports itself and the next ones still run.
void Run(const ob::Statement& statement) {
    // The fields hand over whatever they hold at this moment, so g_rubD, g_rubRec.rcd and g_move
    // must be set before the call.
    ob::NamedQuery query(statement,
                         {Day("RubD_Rcd"), Day("RubD_Date"), Day("RubD_Year"), Day("RubD_OuRcd"), Commitment(),
                          &g_maxNumberField, &g_newDateField},
                         {});
    query.Run();
}

// A statement's one value into the field; 0 when it gives no row.
void Read(const ob::Statement& statement, MeroFD* result) {
    ob::NamedQuery query(statement, {Day("RubD_Rcd"), Day("RubD_Date"), Day("RubD_OuRcd"), Commitment()}, {result});
    // Cleared first, because without a row nothing is written and the previous commitment's value
    // would be taken for this one's.
    rt::XClearFld(result);
    if (query.Run()) query.Next();
}

// Index 3 is searched by accounting object, date and number, which go into the record buffer
// first. A hit leaves the whole register record in g_rubD, where Run and Read find its id and
// year.
bool FindRegister(int16_t orgUnit, uint16_t date, int32_t number) {
    TableDescr* days = &ob::g_rubDTable;
    ob::g_rubD.ouRcd = orgUnit;
    ob::g_rubD.date = date;
    ob::g_rubD.nmr = number;
    rt::XSelectIndex(days, 3);
    if (rt::XFastGetKey(days, __FILE_NAME__, __LINE__) != 0) return true;
    rt::XMessBoxStr("Внимание!", "Записи на указанную дату и номер не существует", 0, 0);
    return false;
}

// A group head stays where it is.
bool IsGroupHead(int32_t commitment) {
    // The lookup overwrites the shared record, so it is copied and put back whole. A commitment
    // that is not found counts as no head.
    const ob::RubRecRecord saved = ob::g_rubRec;
    bool head = false;
    {
        rt::ScopeState keep(&ob::g_rubRecTable);
        rt::XSelectIndex(&ob::g_rubRecTable, 2);
        ob::g_rubRec.rcd = commitment;
        head = rt::XFastGetKey(&ob::g_rubRecTable, __FILE_NAME__, __LINE__) != 0 && ob::g_rubRec.grpHd != 0;
    }
    ob::g_rubRec = saved;
    return head;
}

// The commitment's only financial commitment lies after the day: the user may bring it, and the
// unposted orders no flow refers to, back to the day.
void OfferEarlierDate() {
    Read(sql::kLaterObligations, &g_countField);
    if (g_move.count != 1) return;
    char date[16] = "";
    rt::XSPrintf(date, sizeof date, "%v", static_cast<int>(ob::g_rubD.date));
    if (rt::XQueryBoxStr("Внимание",
                         "Изменить дату фин.обязательства и ПП,\\nна более старую дату юр.обязательства - %s ?", 0, 0,
                         date) != kAnswerYes)
        return;
    Run(sql::kObligationEarlier);
    Run(sql::kPaymentOrdersEarlier);
}

}  // namespace

bool MoveRubRecCommand(TableDescr* rows, uint32_t markSet) {
    static rt::Proxy<decl::quentar::s_ClearMarks_> s_ClearMarks_;
    const CFormCallback callback(&MoveDateDlgProc);
    if (rows == nullptr || rt::XRunForm(&g_form, &callback, &rt::g_meroModule) != kEventOk) return false;
    const std::vector<int32_t> marked = MarkedCommitments(rows, markSet, nullptr);
    // MarkedCommitments leaves the marks set, even the one it adds for the current row, so they
    // are cleared here; the ids are already in the vector.
    s_ClearMarks_(markSet);
    // The register is looked up for the first commitment only; when it is missing nothing moves.
    bool first = true;
    for (int32_t commitment : marked) {
        if (commitment == 0) continue;
        const bool moved =
            MoveRubRecToRegister(commitment, g_taskState.orgUnit, g_move.targetDate, g_move.targetNumber, first);
        // False comes only from the register lookup, which runs while first is true. A refused
        // group head returns true, so the other marked commitments still move.
        if (!moved && first) break;
        first = false;
    }
    return true;
}

// With lookUp false, orgUnit, date and number are not read: the target is the register an earlier
// call left in g_rubD, so nothing in between may change that record.
bool MoveRubRecToRegister(int32_t commitment, int16_t orgUnit, uint16_t date, int32_t number, bool lookUp) {
    if (lookUp && !FindRegister(orgUnit, date, number)) return false;
    if (IsGroupHead(commitment)) {
        rt::XMessBoxStr("Внимание!", "Данное обязательство является объединяющим!\\nПеремещение на дату, запрещено!", 0,
                        0);
        return true;
    }
    const int32_t kept = ob::g_rubRec.rcd;
    ob::g_rubRec.rcd = commitment;
    Run(sql::kMoveCommitment);
    Run(sql::kMoveKekvLines);
    // gMaxKEKNpp serves both numberings, so each maximum has to be read directly before its own
    // numbering statement.
    Read(sql::kMaxDayKekvNumber, &g_maxNumberField);
    Run(sql::kNumberKekvLines);
    Run(sql::kObligationsRegister);
    Read(sql::kMaxObligationNumber, &g_maxNumberField);
    Run(sql::kNumberObligationLines);
    // Without autoNoteDate both note statements are skipped. Otherwise sNewDate is the register's
    // date plus autoNoteDays, counted in days: day 45000 and 5 days give 45005.
    if (g_cargo.autoNoteDate != 0) {
        g_move.newDate = static_cast<uint16_t>(ob::g_rubD.date + g_cargo.autoNoteDays);
        Run(sql::kObligationLinesNote);
        Run(sql::kObligationsNote);
    }
    Run(sql::kMoveObligations);
    Run(sql::kMovePaymentOrders);
    OfferEarlierDate();
    Run(sql::kObligationLinesYear);
    ob::g_rubRec.rcd = kept;
    return true;
}

}  // namespace velta::ardelin
