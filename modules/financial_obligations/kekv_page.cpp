#include "kekv_page.h"

#include "analytics_tree.h"
#include "editor_state.h"
#include "form.h"
#include "kekv_breakdown.h"
#include "messages.h"
#include "named_fields.h"
#include "neighbour_procedures.h"
#include "obligation_tables.h"
#include "table_definition.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/boxes.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/proxies.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;
using ob::kSum;
using ob::StoredField;

constexpr int kNewLine = 60468;
constexpr int kDeleteLine = 60467;
constexpr int kDeleteLineKey = 322;
constexpr uint32_t kLineControl = 0x6000001;  // the legal commitment's KEKV line
constexpr uint32_t kSumControl = 0x6000003;

constexpr Bilingual kZeroSum = {"Сумма разноски по КЭКРу не может равняться нулю!",
                                "Сума розноски по КЕКВу не може дорівнювати нулю!"};
constexpr Bilingual kNoKekv = {"Отсутствует КЭКР разноски!", "Відсутній КЕКВ розноски!"};
constexpr Bilingual kRestTitle = {"Внимание!", "Увага"};
constexpr Bilingual kAboveRest = {"Сумма разноски по шифру не может\\nпревышать %D!",
                                  "Сума розноски по шифру не може\\nперевищувати %D!"};

class LineDialog final : public MeroBFrame {
public:
    LineDialog() : MeroBFrame("FIN\\wRubFKEKVEdt", &rt::g_meroModule) {}
};
LineDialog g_lineDialog;

rt::Proxy<decl::keltrin::f_RubKEKVGetInfo_> f_RubKEKVGetInfo_;

bool MayChangeLines() { return g_editor.editPosted != 0 || (g_editor.editable != 0 && ob::g_rubFin.stt != 1); }

// The next line number: after the last line of the breakdown, 1 for the first.
int16_t NextKekvLineNo() {
    TableDescr* lines = &ob::g_tRubFkekTable;
    rt::ScopeRecBuf keepBuffer(lines);
    rt::ScopeState keep(lines);
    rt::XSelectIndex(lines, 2);
    rt::XBottom(lines);
    const int16_t last = rt::XPrev(lines) != 0 ? ob::g_kekvLine.kekNpp : int16_t{0};
    return static_cast<int16_t>(last + 1);
}

// The legal commitment's line chosen: its KEKV, number and organisation, its unpaid rest as the
// proposed sum, and the code and name of the KEKV.
void TakeCommitmentLine() {
    ob::KekvLineRecord& line = ob::g_kekvLine;
    if (line.rkRcd == 0) return;
    decl::keltrin::KekvLineInfo info;
    if (!CommitmentLineInfo(info)) return;
    line.kekvNmr = info.lineNumber;
    line.kekRcd = info.kekv;
    line.rcdOu = info.organisation;
    if (info.rest != nullptr) rt::XFldAssign(NamedField("sRub_KEKVSm"), info.rest);
    ReadKekvCodeAndName();
}

// A line may not take more than the unpaid rest of the commitment's line; a line of the opposite
// sign (a correction) may.
bool ExceedsRest(const MeroFD* restField) {
    static int64_t rest;
    static MeroFD restCopy = StoredField("sRub_KEKVRest", nullptr, &rest, kSum);
    if (restField == nullptr || !rt::XFldAssign(&restCopy, restField)) return false;
    const int64_t sum = g_named.lineSum;
    if ((rest < 0) != (sum < 0)) return false;
    if ((rest < 0 ? -rest : rest) >= (sum < 0 ? -sum : sum)) return false;
    // Shown in the national currency's cents, as the currency converter would give it.
    static int64_t shown;
    static MeroFD shownField = DataField("sRub_KEKVRestShown", &shown, kSum, 0, 2);
    rt::XFldAssign(&shownField, &restCopy);
    rt::XMessBoxStr(InLanguage(kRestTitle), InLanguage(kAboveRest), 0, 0, &shownField);
    return true;
}

int CheckKekvLine() {
    if (g_named.lineSum == 0) {
        ShowWarning(kZeroSum);
        FocusControl(&g_lineDialog, kSumControl);
        return 0;
    }
    if (ob::g_kekvLine.rkRcd == 0) {
        ShowWarning(kNoKekv);
        return 0;
    }
    decl::keltrin::KekvLineInfo info;
    if (CommitmentLineInfo(info) && ExceedsRest(info.rest)) {
        FocusControl(&g_lineDialog, kSumControl);
        return 0;
    }
    return 1;
}

int LineDialogEvent(int event, intptr_t argument) {
    if (event == kEventOpened && g_named.lineNumber == 0) g_named.lineNumber = NextKekvLineNo();
    if (event == kEventFieldChanged && static_cast<uint32_t>(argument) == kLineControl) TakeCommitmentLine();
    if (event == kEventOk && CheckKekvLine() != 0) rt::XEndForm(kEventOk);
    if (event == kEventCancel || event == kEventEsc) rt::XEndForm(kEventCancel);
    return 0;
}

void AddLine() {
    TableDescr* lines = &ob::g_tRubFkekTable;
    ob::KekvLineRecord& line = ob::g_kekvLine;
    rt::XUnposition(lines);
    rt::XClearRecord(lines);
    g_named.lineSum = 0;
    g_named.lineNumber = 0;
    const CFormCallback callback(LineDialogEvent);
    if (rt::XRunForm(&g_lineDialog, &callback, &rt::g_meroModule) != kEventOk) return;
    g_editor.modified = 1;
    line.rcd = maltorn::s_InsertRecordPrm_(&ob::g_rubFkekTable, __FILE_NAME__, __LINE__);
    line.year = g_named.registerYear;
    line.finRcd = ob::g_rubFin.rcd;
    line.recRcd = ob::g_rubRec.rcd;
    line.sm = g_named.lineSum;
    line.smOpl = 0;
    line.kekNpp = g_named.lineNumber;
    line.smRest = line.sm - line.smOpl;
    rt::XInsert(lines);
    if (g_named.anlKekvLevel != 0) {
        // The cards under the line's KEKV code take no more than the line.
        LimitAnlTreeByKEKV(line.kekvCd, static_cast<uint8_t>(g_named.anlKekvLevel), DeepestAnlTreeLevel(), line.sm, 0);
        RebuildRfoAnlTree();
    }
    CalcTRubFKEKTotals();
}

void DeleteLine() {
    TableDescr* lines = &ob::g_tRubFkekTable;
    if (rt::XHasRecord(lines) == 0) return;
    if (maltorn::s_QueryBox_(0x90303, 2) != decl::maltorn::kAnswerYes) return;
    g_editor.modified = 1;
    rt::XDelete(lines);
    CalcTRubFKEKTotals();
}

}  // namespace

bool CommitmentLineInfo(decl::keltrin::KekvLineInfo& info) {
    info = {};
    info.commitment = ob::g_rubRec.rcd;
    info.obligation = ob::g_rubFin.rcd;
    return f_RubKEKVGetInfo_(ob::g_kekvLine.rkRcd, &info) != 0;
}

int KekvPageProc(int event) {
    if (event == kNewLine && MayChangeLines()) {
        AddLine();
        return 1;
    }
    if ((event == kDeleteLine || event == kDeleteLineKey) && MayChangeLines()) {
        DeleteLine();
        return 1;
    }
    return 0;
}

}  // namespace velta::brasko
