// TestQuilmarRoutines' procedures over the full-budget window.
#include "full_bdj_routines.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "column_tables.h"
#include "full_bdj.h"
#include "rekey_functor.h"

namespace velta::test_quilmar {

namespace {

namespace bdj = budget;

// Drives the full-budget window from inside the module and brings its results out in plain form,
// as text, numbers or a flat record, so that a test can compare them without knowing the window's
// classes. The window procedures build a fresh window on this form name, set it up in the order
// its methods need, run one operation and copy the outcome before the window is destroyed. No
// window outlives its call, so what passes from one call to the next goes through the database or
// the module's own state.
constexpr char kWindowForm[] = "FIN\\wSelvanCObj";

// Cuts at N - 1 bytes and adds the terminator itself: a 64-byte field holds up to 63 bytes of
// text.
template <size_t N>
void CopyText(const std::string& text, char (&out)[N]) {
    const size_t bytes = std::min(text.size(), N - 1);
    std::memcpy(out, text.data(), bytes);
    out[bytes] = '\0';
}

}  // namespace

int32_t FullBdjTree(int32_t structure, int32_t byName, char* out, uint32_t size) {
    bdj::CFullBdj window(0, structure, kWindowForm);
    const bool built = window.BuildTree(byName != 0);
    std::string text;
    for (uint32_t level = 0; level < window.Tree().LevelCount(); ++level) {
        for (const auto& [ordinal, element] : window.Tree().Level(level)) {
            text += std::to_string(element.id) + "[";
            // Starts at 1, leaving out the first entry of the ancestry. The rest is printed as
            // stored, nearest group first: 13 in group 2, itself in group 1, gives "13[2,1]".
            for (size_t i = 1; i < element.ancestry.size(); ++i)
                text += (i > 1 ? "," : "") + std::to_string(element.ancestry[i]);
            text += "] ";
        }
        text += "\n";
    }
    for (const auto& [key, rules] : window.Tree().LinkRules())
        for (const auto& [upper, admitted] : rules) {
            text += "rule " + std::to_string(key) + " " + std::to_string(upper) + ":";
            // A set keeps its ids as bits, grouped in blocks of 64-bit words. The id is the block
            // number times kBlockBits plus the bit's place in the block: bit 70 is bit 6 of word
            // 1.
            for (const auto& [block, words] : admitted.Blocks())
                for (uint32_t bit = 0; bit < bdj::CodeBitSet::kBlockBits; ++bit)
                    if ((words[bit / 64] >> (bit % 64) & 1) != 0)
                        text += " " + std::to_string(block * bdj::CodeBitSet::kBlockBits + bit);
            text += "\n";
        }
    bdj::TAnlStrMap receivers;
    window.FillRcvMap(receivers);
    for (const auto& [level, receiver] : receivers)
        text +=
            "rcv " + std::to_string(level) + " " + std::to_string(receiver.analyticKind) + " " + receiver.name + "\n";
    // One byte is kept for the terminator, so size must be at least 1. A longer text is cut.
    const size_t bytes = std::min<size_t>(text.size(), size - 1);
    std::memcpy(out, text.data(), bytes);
    out[bytes] = '\0';
    // The text is written before this answer and also when the build failed, so a caller can see
    // which levels were made.
    return built ? 1 : 0;
}

int32_t FullBdjQuickView(int32_t structure) {
    bdj::CFullBdj window(0, structure, kWindowForm);
    return window.QuickView(1) ? 1 : 0;
}

int32_t FullBdjPeriod(int32_t type, uint16_t start, uint16_t date, uint16_t* begin, uint16_t* end) {
    bdj::CFullBdj window(0, 0, kWindowForm);
    // Gives the window a known period first: 15 March sets 1 to 31 March. Types that move one end
    // of the period keep the other from here.
    window.SetPeriodType(bdj::kPeriodMonth);
    window.SetPeriodByDate(start);
    window.SetPeriodType(type);
    window.SetPeriodByDate(date);
    *begin = window.PeriodStart().GetDateNum();
    *end = window.PeriodEnd().GetDateNum();
    return 1;
}

int32_t FullBdjSave(decl::test_quilmar_full_bdj::SaveRequest* request) {
    // Day numbers: 1 January 2024 and, 91 days later (31 + 29 + 31), 1 April 2024.
    constexpr uint16_t kJan1 = 53691;
    constexpr uint16_t kApr1 = 53782;
    bdj::CFullBdj window(request->budget, request->structure, kWindowForm);
    window.SetNewBudget(request->newBudget != 0);
    window.SetPeriodType(bdj::kPeriodYear);
    window.SetPeriodByDate(kApr1);
    window.SetNumberAndAddition("Б-9", "первое");
    // Keyed by receiver kind, so a kind given twice keeps its last entry. Kind 0 is passed over.
    bdj::PlacementMap placements;
    for (const auto& placement : request->placements)
        if (placement[0] != 0) placements[static_cast<uint16_t>(placement[0])] = {placement[1], placement[2]};
    window.SetPlacements(placements);
    bdj::TBdjData& data = window.Data();
    data.SetPeriodSetup(bdj::kPeriodYear, bdj::kPeriodMonth, kJan1);
    bdj::SetCurrentBudgetStructure(request->structure);
    // The columns must exist before the loop below looks up the one that holds 1 April.
    data.BuildPeriodColumns(nullptr, 0, 0);
    for (const auto& cell : request->cells) {
        if (cell[0] == 0) break;
        data.AddSum(data.FindPeriodByDate(kApr1), static_cast<uint32_t>(cell[0]), cell[1], bdj::kCellSet);
        data.AddLeafKeyLocked(static_cast<uint32_t>(cell[0]));
    }
    // The second bound keeps the index inside results, which has two places, whatever number of
    // saves is asked for.
    for (int32_t save = 0; save < request->saves && save < 2; ++save) {
        if (save > 0) window.SetNumberAndAddition("Б-9", "второе");
        request->results[save] = window.SaveBudget() ? 1 : 0;
    }
    request->budgetAfter = window.BudgetId();
    // Taken before the commit, so it shows what the saves themselves have queued.
    request->queued = static_cast<int32_t>(window.GetUndoStack().UndoSide().size());
    request->committed = window.UndoStack_CommitCellObjects() ? 1 : 0;
    return 1;
}

int32_t FullBdjHeader(int32_t budget, int32_t structure, int16_t journal, int16_t centre,
                      decl::test_quilmar_full_bdj::HeaderFields* out) {
    constexpr uint16_t kMay15 = 53826;
    bdj::CFullBdj window(budget, structure, kWindowForm);
    // Journal, centre and period are set before InitHeaderFields, which starts from them for a new
    // budget. If the header cannot be read, the period set here is what remains.
    window.SetJrn(journal);
    window.SetRespCentre(centre);
    window.SetPeriodType(bdj::kPeriodMonth);
    window.SetPeriodByDate(kMay15);
    window.InitHeaderFields();
    *out = {};
    out->periodType = window.PeriodType();
    out->start = window.PeriodStart().GetDateNum();
    out->end = window.PeriodEnd().GetDateNum();
    CopyText(window.Number(), out->number);
    CopyText(window.Addition(), out->addition);
    CopyText(window.JournalCode(), out->journalCode);
    CopyText(window.JournalName(), out->journalName);
    CopyText(window.CentreCode(), out->centreCode);
    CopyText(window.CentreName(), out->centreName);
    out->group = window.PeriodGroup();
    out->structureType = window.StructureType();
    out->status = window.Status();
    out->horizon = window.Data().Horizon();
    out->columnPeriod = window.Data().ColumnPeriod();
    out->dataStart = window.Data().StartDate();
    out->currency = window.Data().Currency();
    return 1;
}

int32_t CanonicalIds(uint32_t* ids, int32_t capacity) {
    // The set sorts the ids and drops repeats, which gives the ascending order.
    std::set<uint32_t> read;
    if (!bdj::ReadCanonicalIds(read)) return -1;
    int32_t count = 0;
    for (const uint32_t id : read)
        if (count < capacity) ids[count++] = id;
    // The count stops at capacity, so an answer equal to capacity can mean that there were more.
    return count;
}

}  // namespace velta::test_quilmar
