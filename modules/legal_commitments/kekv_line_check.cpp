// ValidateUobKekvLine: the checks of a line before the line dialog takes it.
#include <cstdlib>
#include <cstring>

#include "document_run.h"
#include "kekv_lines.h"
#include "kekv_page.h"
#include "obligation_tables.h"
#include "velta/boxes.h"
#include "velta/saved_state.h"
#include "velta/tables.h"

namespace velta::savrel {
namespace {

namespace ob = obligations;

constexpr uint32_t kNumberControl = 0x6000014;
constexpr uint32_t kCodeControl = 0x6000015;
constexpr uint32_t kSumControl = 0x6000017;
constexpr uint32_t kByCode = 1;
enum DistributionControl : uint8_t { kByKekv = 1, kByKekvAndCards = 3 };

TableDescr* Lines() { return &ob::g_tmKekvTable; }
ob::CommitmentKekvRecord& Line() { return ob::g_commitmentKekv; }

int Refuse(MessageCode message, uint32_t focus) {
    maltorn::s_MessBox_(message);
    if (focus != 0) FocusKekvLineControl(focus);
    return 0;
}

// A line already in tmKEKV with the code of the line in the buffer (another than the current one).
enum class Duplicate { kNone, kDeleted, kLive };

bool CodeChanged() {
    if (rt::XHasRecord(Lines()) == 0) return true;
    char edited[sizeof Line().cd];
    std::memcpy(edited, Line().cd, sizeof edited);
    rt::ScopeRecBuf keep(Lines());
    rt::XLoadCurrent(Lines());
    return std::strcmp(edited, Line().cd) != 0;
}

// Runs `act` on the line of the buffer's code with tmKEKV's place, index and buffer kept.
template <class Act>
void OnLineOfCode(Act act) {
    TableDescr* lines = Lines();
    rt::ScopeState keepPlace(lines);
    rt::ScopeRecBuf keepFields(lines);
    const uint32_t index = rt::XCurIndex(lines);
    rt::XSelectIndex(lines, kByCode);
    if (rt::XFastGetKey(lines, __FILE_NAME__, __LINE__) != 0) act();
    rt::XSelectIndex(lines, index);
}

Duplicate FindDuplicate() {
    if (!CodeChanged()) return Duplicate::kNone;
    Duplicate found = Duplicate::kNone;
    OnLineOfCode([&] { found = Line().eraseFlg != 0 ? Duplicate::kDeleted : Duplicate::kLive; });
    return found;
}

// A line deleted in this edit comes back: a stored one keeps its record, one never stored goes.
void ReviveDeleted() {
    OnLineOfCode([] {
        if (Line().rcd == 0) {
            rt::XDelete(Lines());
            return;
        }
        Line().eraseFlg = 0;
        rt::XUpdate(Lines());
    });
}

bool AboveUndistributed() {
    const uint8_t control = g_cargo.distributionControl;
    if ((control != kByKekv && control != kByKekvAndCards) || Line().otz != 0) return false;
    const int64_t own = rt::XHasRecord(Lines()) != 0 ? Line().sm : 0;
    const int64_t available = UobKekvUndistributed() + own;
    const int64_t sum = g_kekvFields.sum;
    return (available < 0) == (sum < 0) && std::llabs(available) < std::llabs(sum);
}

}  // namespace

// A line deleted in the editor is revived only once the line passed every check, so a refused
// line never brings one back.
int ValidateUobKekvLine() {
    const Duplicate duplicate = FindDuplicate();
    if (duplicate == Duplicate::kLive) {
        Line().cd[0] = '\0';
        ob::g_kekvName[0] = '\0';
        return Refuse(MessageCode{0x90300, 3}, kCodeControl);
    }
    if (g_kekvFields.sum == 0) return Refuse(MessageCode{0x90300, 16}, 0);
    if (AboveUndistributed()) {
        g_kekvFields.sum = 0;
        maltorn::s_MessBox_(MessageCode{0x90300, 15});
        CalcUobKekvRest();
        FocusKekvLineControl(kSumControl);
        return 0;
    }
    if (Line().otz != 0) {
        const BaseLine base = FindUobBaseLine();
        if (!base.found) return Refuse(MessageCode{0x90300, 20}, kNumberControl);
        if (!base.dayFound) return Refuse(MessageCode{0x90300, 19}, kNumberControl);
        if (g_kekvFields.sum > 0) return Refuse(MessageCode{0x90300, 17}, kSumControl);
        if (Line().kekRcd != base.kekv) return Refuse(MessageCode{0x90300, 18}, kCodeControl);
    }
    if (duplicate == Duplicate::kDeleted) ReviveDeleted();
    return 1;
}

}  // namespace velta::savrel
