/*
 * Gives the commitment grids their row style and fills the computed cells of a row as it is read.
 * RubRecReadRow has RubKEKVExchange load the commitment's lines into tmKEKV, and KekvLinesText
 * turns them into the breakdown text, so tmKEKV must be open.
 */
#include "commitment_rows.h"

#include "commitment_exchange.h"
#include "commitment_routines.h"
#include "obligation_tables.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "velta/values.h"

namespace velta::ardelin {
namespace {

namespace ob = obligations;

constexpr int kErrorStyle = 259;
constexpr int kGroupHeadStyle = 515;
constexpr int kMergedStyle = 18;
constexpr int kOpenStyle = 1;
constexpr int kSettledStyle = 514;
constexpr size_t kBreakdownChars = 256;

}  // namespace

// With err, groupHead and group all 0, a payment remainder of 0 and an analytics remainder of 500,
// payment control 3 gives style 514, while control 2 looks at the 500 and gives 1.
int CommitmentRowStyle(const CommitmentRowState& row, uint8_t paymentControl) {
    if (row.err != 0) return kErrorStyle;
    if (row.groupHead != 0) return kGroupHeadStyle;
    if (row.group != 0) return kMergedStyle;
    const bool byPayments = paymentControl == 1 || paymentControl == 3;
    const int64_t rest = byPayments ? row.paymentRest : row.analyticsRest;
    return rest != 0 ? kOpenStyle : kSettledStyle;
}

std::string KekvLinesText(size_t room) {
    TableDescr* lines = &ob::g_tmKekvTable;
    rt::ScopeState keep(lines);
    MeroFD* sum = ob::FieldOf(*lines, "KEKV_Sm");
    std::string text;
    rt::XTop(lines);
    // The length is checked before each piece, so the last one may run past the room: with room
    // 255, a text of 250 characters still takes a piece and is cut back below.
    while (text.size() < room && rt::XNext(lines) != 0) {
        char code[sizeof ob::g_commitmentKekv.cd];
        rt::XStrCopy(code, ob::g_commitmentKekv.cd, sizeof code - 1);
        text += rt::FormattedText("%d/%s=%.2D ", ob::g_commitmentKekv.kekvNpp, rt::XStrTrim(code), sum);
    }
    if (text.size() > room) text.resize(room);
    return text;
}

int RubRecReadRow(int32_t, TableDescr* row) {
    MeroFD* breakdown = nullptr;
    MeroFD* vc = nullptr;
    if (rt::DsrxRowGetField(row, "RubRec_Vc", &vc) != 0 && vc != nullptr) {
        MeroFD* cleared = nullptr;
        // Vc decides which of the two sums is blanked: 0 clears sFinRstSmOut, another value
        // sFinRstSmIn.
        const bool none = *static_cast<const uint8_t*>(vc->storage) == 0;
        if (rt::DsrxRowGetField(row, none ? "sFinRstSmOut" : "sFinRstSmIn", &cleared) != 0) rt::XClearFld(cleared);
    }
    if (rt::DsrxRowGetField(row, "sFinRstShRz", &breakdown) == 0) return 0;
    // RubKEKVExchange is not given the commitment, so its id is put into g_rubRec first.
    rt::XFldAssign(ob::FieldOf(ob::g_rubRecTable, "RubRec_Rcd"), ob::FieldOf(*row, "RubRec_Rcd"));
    RubKEKVExchange(ob::kExchangeLines, ob::kExchangeLoad);
    const std::string text = KekvLinesText(kBreakdownChars - 1);
    rt::XStrCopy(static_cast<char*>(breakdown->storage), text.c_str(), breakdown->length);
    return 1;
}

}  // namespace velta::ardelin
