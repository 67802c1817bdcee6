/*
 * Builds the budget window's tree from the structure's receivers and runs the window's form over
 * it, along with small services on its period, notes and pending edits. BuildTree reads the
 * receivers into levels_, loads one tree level for each and then adds the link rules between pairs
 * of levels. QuickView needs that tree before it opens the root and runs the form. The position of
 * a receiver in levels_ is its tree level, which FillRcvMap relies on.
 */
#include "full_bdj.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "Quilmar_statements.h"
#include "cell_styles.h"
#include "level_builder.h"
#include "link_rules.h"
#include "plan_commit.h"
#include "reference_sources.h"
#include "tree_keys.h"
#include "velta/boxes.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/query.h"
#include "velta/tables.h"

namespace velta::budget {

namespace {

constexpr obligations::Statement kReceivers = sql::Named("BdjRcv");
constexpr int32_t kReceiverNameSize = 50;

// Kinds whose level a loader reads: contracts, cash-flow articles, income classification, financing
// sources, economic classification, responsibility centres, fund codes and custom dictionaries.
bool HasLevelLoader(uint16_t kind) {
    // A kind up to the floor must be listed here, or BuildTree refuses the whole structure.
    constexpr uint16_t kKinds[] = {9, 10, 11, 25, 28, 29, 33, 43, 51};
    return kind > kCustomKindFloor || std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds);
}

}  // namespace

// The header is built from the parameters, not the members: budget_ is declared after header_ and
// has no value yet at that point.
CFullBdj::CFullBdj(int32_t budget, int32_t structure, const char* form)
    : MeroBFrame(form, &rt::g_meroModule), structure_(structure), header_(budget, structure), budget_(budget) {
    RegisterCellStyles();
}

CFullBdj::~CFullBdj() {
    // Any one of the flags is enough, so a window that got only part of the way through opening
    // still gives back its lock and context.
    if (dataLoaded_ || locked_ || opened_) CloseSums();
}

void CFullBdj::SetViewMode(ViewMode mode) {
    viewMode_ = mode;
    if (mode == ViewMode::kReadOnly) readOnly_ = true;
}

bool CFullBdj::BuildTree(bool byName) {
    tree_.Term();
    levels_.clear();
    // The query reads and writes through descriptors over these holders' storage, so they are
    // declared before it and outlive it.
    LocFDLong structure("pBdjStr");
    FldRef_SetLong(FldRef{&structure}, structure_);
    LocFDShort level("pLvl");
    LocFDShort receiverKind("pRcv");
    LocFDStr receiverName("pNm", kReceiverNameSize);
    rt::TSimpleQuery query;
    query.Params().Add(structure.GetFD());
    for (FieldHolder* result : std::initializer_list<FieldHolder*>{&level, &receiverKind, &receiverName})
        query.Fields().Add(result->GetFD());
    if (query.Prepare(kReceivers.name, kReceivers.text, 1) == 0 || query.Execute() == 0) return false;
    std::vector<uint16_t> kinds;
    rt::XTop(query.DataSet());
    while (rt::XNext(query.DataSet()) != 0) {
        // The holder has two bytes, and FldRef_GetLong reads just those.
        const auto levelKind = static_cast<uint16_t>(FldRef_GetLong(FldRef{&receiverKind}));
        kinds.push_back(levelKind);
        levels_.emplace_back(static_cast<uint8_t>(FldRef_GetLong(FldRef{&level})),
                             TRcvItem{levelKind, receiverName.ValueStr()});
    }
    // The tree has no slot for a further level.
    if (kinds.empty() || kinds.size() > FT::CFullTree::kMaxLevels) return false;
    for (const uint16_t levelKind : kinds) {
        if (!HasLevelLoader(levelKind)) return false;
        LevelRecords records;
        if (!LoadTreeLevel(records, levelKind, static_cast<uint32_t>(structure_), viewMode_)) {
            // A level that fails to load discards the levels already added, and the result is
            // still true. Callers tell this case by a level count of 0.
            tree_.Term();
            break;
        }
        tree_.AddLevel(BuildLevel(records, byName));
    }
    if (kinds.size() > 1 && tree_.LevelCount() > 0) {
        // Each pair is asked once, upper level first: three levels give 0-1, 0-2 and 1-2. The
        // rules are read by kind but stored by level number.
        for (size_t upper = 0; upper < kinds.size(); ++upper)
            for (size_t lower = upper + 1; lower < kinds.size(); ++lower) {
                ElementRules rules;
                if (ReadAnlAccord(kinds[upper], kinds[lower], rules) && !rules.empty())
                    tree_.AddLinkRule(LinkRuleKey(static_cast<uint32_t>(upper), static_cast<uint32_t>(lower)),
                                      std::move(rules));
            }
    }
    return true;
}

bool CFullBdj::QuickView(uint8_t flag) {
    quickView_ = flag;
    if (!BuildTree(false)) {
        rt::XMessBoxStr(kQuickViewTitle, kQuickViewImpossible, 0, 0);
        return false;
    }
    tree_.OpenRoot();
    // The callback lives on the stack, which is enough because the form runs to its end within
    // this call.
    const CFormCallback callback(this);
    rt::XRunFormEx(this, &callback, &rt::g_meroModule);
    return true;
}

// The period type must be set before this call, as it decides which period holds the date.
void CFullBdj::SetPeriodByDate(uint16_t date) { SetPeriodOfDate(mainPeriodType_, date, periodStart_, periodEnd_); }

std::string CFullBdj::CellNote(uint32_t cellKey) const {
    const auto note = cellNotes_.find(cellKey);
    return note == cellNotes_.end() ? std::string() : note->second;
}

bool CFullBdj::UndoStack_CommitCellObjects() {
    // The order matters: applying the cell entries queues the plan edits that the registry then
    // saves. If applying fails, nothing is saved.
    return undo_->ApplyCellObjects() && ThePlanEditRegistry().SaveBdjParamEdits();
}

void CFullBdj::FillRcvMap(TAnlStrMap& map) const {
    // The receivers are in tree level order, which the level filter names.
    for (size_t level = 0; level < levels_.size(); ++level)
        map[static_cast<uint8_t>(level)].Init(levels_[level].second.number, 0, 0, levels_[level].second.name, 0);
}

}  // namespace velta::budget
