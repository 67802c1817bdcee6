// Creating a budget from the register: the card editor asks for the header of a budget of the chosen
// structure and journal, a full-budget window that never shows writes it, and the budget created opens.
#include "Quilmar_statements.h"
#include "budget_tables.h"
#include "card_editor.h"
#include "full_bdj.h"
#include "named_query.h"
#include "register_variables.h"
#include "register_window.h"
#include "velta/text.h"
#include "write_failure.h"

namespace velta::budget {

namespace {

using obligations::NamedQuery;
using obligations::Statement;

constexpr Statement kStructureInfo = sql::Under("BdjInfo", "BdjInfoStr");
constexpr Statement kStructurePlaces = sql::Under("pQwrPlace", "pQwrPlaceStr");
constexpr Statement kStructureLevels = sql::Named("BdjRcv");
constexpr int kCardMode = 1;
constexpr size_t kStructureTextChars = 255;
constexpr size_t kLevelNameChars = 50;

// What the card needs of the structure.
struct StructureInfo {
    int32_t periodType = 0;
    int32_t consolidating = 0;
};

// The structure's header; false when it cannot be read or there is no such structure.
bool ReadStructureInfo(int32_t structure, StructureInfo& info) {
    int32_t id = structure;
    int32_t group = 0;
    char code[TextBytes(kStructureTextChars)] = {};
    char name[TextBytes(kStructureTextChars)] = {};
    char addition[TextBytes(kStructureTextChars)] = {};
    uint8_t currency = 0, currencyKind = 0, periodType = 0, partPeriodType = 0, control = 0, status = 0, type = 0;
    int32_t consolidating = 0;
    MeroFD structureField = DataField("BdjStr_Rcd", &id, kTypeInt32);
    MeroFD results[] = {DataField("BdjStr_Grp", &group, kTypeInt32),
                        DataField("BdjStr_Cd", code, kTypeText, kStructureTextChars),
                        DataField("BdjStr_Nm", name, kTypeText, kStructureTextChars),
                        DataField("BdjStr_Add", addition, kTypeText, kStructureTextChars),
                        DataField("BdjStr_Val", &currency, kTypeByteNumber),
                        DataField("BdjStr_CurTyp", &currencyKind, kTypeByteNumber),
                        DataField("BdjStr_PerTypG", &periodType, kTypeByteNumber),
                        DataField("BdjStr_PerTypP", &partPeriodType, kTypeByteNumber),
                        DataField("BdjStr_Control", &control, kTypeByteNumber),
                        DataField("BdjStr_Stat", &status, kTypeByteNumber),
                        DataField("BdjStr_Type", &type, kTypeByteNumber),
                        DataField("BdjStr_Tmpl", &consolidating, kTypeInt32)};
    NamedQuery query(kStructureInfo, {&structureField}, results);
    if (!query.Run() || !query.Next()) return false;
    info.periodType = periodType;
    info.consolidating = consolidating;
    return true;
}

// The structure's receivers with their place flags, no item chosen yet.
RcvPlaceMap StructurePlaces(int32_t structure) {
    int32_t id = structure;
    int16_t receiver = 0;
    uint8_t place = 0;
    MeroFD structureField = DataField("BdjStr_Rcd", &id, kTypeInt32);
    MeroFD results[] = {DataField("BdjSR_Rcv", &receiver, kTypeInt16),
                        DataField("BdjSR_Place", &place, kTypeByteNumber)};
    RcvPlaceMap places;
    NamedQuery query(kStructurePlaces, {&structureField}, results);
    if (!query.Run()) return places;
    while (query.Next()) places[receiver] = {place, 0};
    return places;
}

// The structure's receivers under their levels, in level order.
RcvLevels StructureLevels(int32_t structure) {
    int32_t id = structure;
    uint8_t level = 0;
    int16_t receiver = 0;
    char name[TextBytes(kLevelNameChars)] = {};
    MeroFD structureField = DataField("pBdjStr", &id, kTypeInt32);
    MeroFD results[] = {DataField("pLvl", &level, kTypeByteNumber), DataField("pRcv", &receiver, kTypeInt16),
                        DataField("pNm", name, kTypeText, kLevelNameChars)};
    RcvLevels levels;
    NamedQuery query(kStructureLevels, {&structureField}, results);
    if (!query.Run()) return levels;
    while (query.Next()) levels.emplace_back(level, TRcvItem{static_cast<uint16_t>(receiver), name});
    return levels;
}

PlacementMap PlacementsOf(const RcvPlaceMap& places) {
    PlacementMap placements;
    for (const auto& [receiver, place] : places)
        placements[static_cast<uint16_t>(receiver)] = {place.place, place.analytic};
    return placements;
}

}  // namespace

// The budget the card describes, written by the window that holds it; its number, 0 when it was not
// saved.
int32_t CSelvanCWindow::SaveCreated(CFullBdj& budget, CSelvanCEdt& editor, const char* number,
                                    const char* addition) const {
    budget.SetPeriodByDate(editor.GetPerDate());
    budget.SetNumberAndAddition(number, addition);
    RcvPlaceMap places;
    editor.GetRcvPlaces(places);
    budget.SetPlacements(PlacementsOf(places));
    budget.SetTemplate(editor.GetCvBdj());
    budget.SetRespCentre(editor.GetEdtFlag());
    budget.SetJrn(static_cast<int16_t>(state_.journal));
    budget.SetCnBdj(editor.GetCnBdj());
    // The header's fill ends with the window's save.
    budget.InitHeaderFields();
    if (budget.BudgetId() == 0) obligations::TellNotSaved();
    return budget.BudgetId();
}

// The budget just created opens, whatever row the grid stands on.
void CSelvanCWindow::OpenCreated(int32_t budget, int32_t structure, int32_t controlBudget) {
    const auto journal = static_cast<int16_t>(state_.journal);
    // The grid, when it lists the budget, stands on it afterwards.
    SeekBudget(budget);
    CFullBdj window(budget, structure, kBudgetForm);
    if (!JournalAllows(journal, 0, 1)) window.SetReadOnly();
    window.SetJrn(journal);
    window.SetCnBdj(controlBudget);
    window.QuickView(1);
}

void CSelvanCWindow::CreateBudget() {
    // Every journal is no journal a budget can be written into; the grid asks with 60468 all the same.
    if (state_.journal == kAllJournals || !JournalAllows(static_cast<int16_t>(state_.journal), 1, 0)) return;
    const int32_t structure = g_register.structure;
    CFullBdj budget(0, structure, kBudgetForm);
    char number[TextBytes(CSelvanCEdt::kNumberChars)] = {};
    char addition[TextBytes(CSelvanCEdt::kAdditionChars)] = {};
    CSelvanCEdt editor(structure, 0, number, addition, kCardForm);
    StructureInfo info;
    if (!ReadStructureInfo(structure, info)) return;
    editor.SetPerTyp(info.periodType);
    editor.SetRcvPlaces(StructurePlaces(structure));
    editor.SetRcvLevels(StructureLevels(structure));
    editor.SetStrTmpl(info.consolidating);
    editor.SetBdjRcd(structure);
    editor.SetJournal(journalCode_.ValueStr().c_str(), static_cast<int16_t>(state_.journal));
    editor.SetEdtFlag(0);
    if (editor.Run(kCardMode) == kEventOk) {
        const int32_t created = SaveCreated(budget, editor, number, addition);
        g_register.structure = state_.structure;
        g_register.journal = state_.journal;
        HandleCommand(kTakeSelection, 0);
        if (created != 0) OpenCreated(created, structure, editor.GetCnBdj());
    }
    g_register.structure = structure;
}

}  // namespace velta::budget
