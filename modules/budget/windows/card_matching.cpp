/*
 * Runs two batch passes, each under a wait message and in one write transaction. The first
 * collects the structures' numbers, then finds or makes a card for each and stores its number in
 * the structure's record; the second drives the report engine over a list of budgets. The helpers
 * of the first pass work through the shared record buffers g_bdjStr and g_bdjStrRcv, which the
 * entry point guards before calling them. They report failure as 0 or false, and the structure's
 * savepoint is then left uncommitted.
 */
#include "card_matching.h"

#include <string>
#include <string_view>
#include <vector>

#include "Quilmar_statements.h"
#include "budget_tables.h"
#include "card_tables.h"
#include "import_hooks.h"
#include "named_query.h"
#include "pic_fields.h"
#include "record_guards.h"
#include "report_engine.h"
#include "velta/abi/letter_case.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/tables.h"

namespace velta::budget {

namespace {

using obligations::Statement;

constexpr Statement kMatchingCard = sql::Named("pGetAnlCrd");
constexpr Statement kInsertCard = sql::Named("pInsAnlCrd");
constexpr Statement kInsertCardLevels = sql::Named("InsAnlCrdRcv");
constexpr Statement kAllStructures = sql::Named("pBdjStr");
constexpr Statement kStructuresWithoutCard = sql::Under("pBdjStr", "pBdjStrWithoutCard");
constexpr Statement kBudgetsOfStructures = sql::Named("pBdj");
constexpr Statement kUnmatchedBudgetsOfStructures = sql::Under("pBdj", "pBdjUnmatched");
constexpr uint32_t kStructureById = 2;
constexpr uint32_t kReceiverByStructure = 1;
constexpr int32_t kCardNameChars = 50;
constexpr int32_t kCardShortNameChars = 20;

// At most `chars` characters of the UTF-8 text, in upper case when asked; a malformed byte is dropped.
std::string FirstChars(std::string_view text, int32_t chars, bool upper) {
    // Counting characters and not bytes keeps a Cyrillic letter from being cut in half: "Бюджет("
    // is 7 characters but 13 bytes.
    std::string out;
    std::size_t at = 0;
    for (int32_t count = 0; at < text.size() && count < chars;) {
        const char32_t c = letters::NextCodePoint(text, at);
        if (c >= letters::kRawByteBase) continue;
        letters::AppendCodePoint(out, upper ? letters::UpperCodePoint(c) : c);
        ++count;
    }
    return out;
}

// The structures, read into BdjStr's own record buffer.
std::vector<int32_t> StructuresToMatch(uint8_t all) {
    // The numbers are all collected before any matching, because SetStructureCard reuses the same
    // record buffer. A query that cannot run gives an empty list.
    std::vector<int32_t> structures;
    rt::TSimpleQuery query;
    CopyPicFields(&g_bdjStrTable, query);
    const Statement& statement = all != 0 ? kAllStructures : kStructuresWithoutCard;
    if (query.Prepare(statement.name, statement.text, 1) == 0 || query.Execute() == 0) return structures;
    rt::XTop(query.DataSet());
    while (rt::XNext(query.DataSet()) != 0) structures.push_back(g_bdjStr.rcd);
    return structures;
}

// The card whose levels are the structure's receivers; 0 when there is none.
int32_t MatchingCard(int32_t structure) {
    int32_t card = 0;
    MeroFD structureFd = DataField("BdjStr_Rcd", &structure, kTypeInt32);
    MeroFD cardFd = DataField("BdjStr_AnlCrd", &card, kTypeInt32);
    MeroFD* const params[] = {&structureFd};
    MeroFD* const results[] = {&cardFd};
    return obligations::RunKept(kMatchingCard, params, results) ? card : 0;
}

// The structure's receiver names joined by "+", and their count.
std::pair<std::string, int32_t> ReceiverNames(int32_t structure) {
    std::pair<std::string, int32_t> names{"", 0};
    // The index and strRcd are set before the range is turned on, since they decide which records
    // it keeps.
    rt::XSetIndex(&g_bdjStrRcvTable, kReceiverByStructure, __FILE_NAME__, __LINE__);
    g_bdjStrRcv.strRcd = structure;
    rt::XRange(&g_bdjStrRcvTable, 1, __FILE_NAME__, __LINE__);
    rt::XTop(&g_bdjStrRcvTable);
    while (rt::XNext(&g_bdjStrRcvTable) != 0) {
        // The count is tested before it goes up, so no plus precedes the first name: receivers A
        // and B give "A+B" and 2, no receivers an empty text and 0.
        if (names.second++ != 0) names.first += '+';
        names.first += g_bdjStrRcv.nm;
    }
    // The range is a state of the shared table; left on, it would limit later reads to this
    // structure.
    rt::XRange(&g_bdjStrRcvTable, 0, __FILE_NAME__, __LINE__);
    return names;
}

// A new card named after the structure's receivers, with them as its levels; 0 when it was not made.
int32_t InsertCard(int32_t structure) {
    int32_t card = maltorn::s_InsertRecordPrm_(&g_anlCardTable, __FILE_NAME__, __LINE__);
    if (card == 0) return 0;
    auto [joined, levels] = ReceiverNames(structure);
    const std::string name = "Бюджет(" + joined + ")";
    std::string fullName = FirstChars(name, kCardNameChars, false);
    // The prefix takes 7 of the 20 characters, which leaves 13: joined names of up to 12
    // characters keep the closing bracket, longer ones lose it.
    std::string shortName = FirstChars(name, kCardShortNameChars, true);
    std::string code;
    // The buffers get their full field size before DataField takes their addresses, since a later
    // resize could move them. The zeros added end the texts, and code stays an empty one.
    fullName.resize(TextBytes(kCardNameChars));
    shortName.resize(TextBytes(kCardShortNameChars));
    code.resize(TextBytes(8));
    MeroFD cardFd = DataField("AnlCrd_Rcd", &card, kTypeInt32);
    MeroFD codeFd = DataField("AnlCrd_Cd", code.data(), kTypeText, 8);
    MeroFD shortFd = DataField("AnlCrd_NmS", shortName.data(), kTypeText, kCardShortNameChars);
    MeroFD nameFd = DataField("AnlCrd_Nm", fullName.data(), kTypeText, kCardNameChars);
    MeroFD levelsFd = DataField("AnlCrd_NumLvl", &levels, kTypeInt32);
    MeroFD structureFd = DataField("BdjStr_Rcd", &structure, kTypeInt32);
    MeroFD* const cardParams[] = {&cardFd, &codeFd, &shortFd, &nameFd, &levelsFd};
    MeroFD* const levelParams[] = {&cardFd, &structureFd};
    // Either failure returns 0, which keeps MatchStructure from committing its savepoint, so no
    // card without levels stays behind.
    if (!obligations::RunKept(kInsertCard, cardParams, {})) return 0;
    if (!obligations::RunKept(kInsertCardLevels, levelParams, {})) return 0;
    return card;
}

bool SetStructureCard(int32_t structure, int32_t card) {
    rt::XSetIndex(&g_bdjStrTable, kStructureById, __FILE_NAME__, __LINE__);
    // The number in the buffer is the search key. The record is read before anlCrd is set, so the
    // update writes its other fields back as they were.
    g_bdjStr.rcd = structure;
    if (rt::XFastGetKey(&g_bdjStrTable, __FILE_NAME__, __LINE__) == 0) return false;
    g_bdjStr.anlCrd = card;
    return rt::XUpdate(&g_bdjStrTable) != 0;
}

// The structure's card, made when none matches, in a savepoint of its own.
void MatchStructure(int32_t structure) {
    rt::TableTransaction savepoint(&g_bdjStrTable);
    if (!savepoint.IsOpen()) return;
    int32_t card = MatchingCard(structure);
    if (card == 0) card = InsertCard(structure);
    if (card != 0 && SetStructureCard(structure, card)) savepoint.Commit();
}

// AnlCard open for the run, so the kernel can draw its record numbers; closed again when the run opened it.
class CardsOpen {
public:
    // opened_ is true only when the table was closed and this open succeeded, so the destructor
    // leaves alone a table that was already open.
    CardsOpen() : opened_(rt::XIsOpen(&g_anlCardTable) == 0 && rt::XOpen(&g_anlCardTable, kSharedOpen) != 0) {}
    ~CardsOpen() {
        if (opened_) rt::XClose(&g_anlCardTable);
    }
    CardsOpen(const CardsOpen&) = delete;
    CardsOpen& operator=(const CardsOpen&) = delete;

private:
    static constexpr uint32_t kSharedOpen = 2;
    bool opened_;
};

std::vector<int32_t> BudgetsToMatch(uint8_t all) {
    std::vector<int32_t> budgets;
    int32_t budget = 0;
    MeroFD budgetFd = DataField("Bdj_Rcd", &budget, kTypeInt32);
    obligations::NamedQuery query(all != 0 ? kBudgetsOfStructures : kUnmatchedBudgetsOfStructures, {}, {&budgetFd});
    if (!query.Run()) return budgets;
    // A plan line of a budget that is gone has no structure: budget 0 would stand for the current one.
    while (query.Next())
        if (budget != 0) budgets.push_back(budget);
    return budgets;
}

}  // namespace

// Locals end in reverse order: the transaction first, then the buffer guards, then AnlCard is
// closed if this run opened it. Keep the transaction declared after the others.
void MatchTemplatesToAnlCards(uint8_t all) {
    const WaitCoffee wait(kMatchingCardsWait);
    const CardsOpen cards;
    const RecBufGuard structures(&g_bdjStrTable);
    const RecBufGuard receivers(&g_bdjStrRcvTable);
    const std::vector<int32_t> toMatch = StructuresToMatch(all);
    rt::TableTransaction run(&g_bdjStrTable);
    if (!run.IsOpen()) return;
    for (const int32_t structure : toMatch) MatchStructure(structure);
    run.Commit();
}

void MatchPlanSumsToAnalytics(uint8_t all) {
    const WaitCoffee wait(kMatchingPlansWait);
    const RecBufGuard budgets(&g_bdjTable);
    const std::vector<int32_t> toMatch = BudgetsToMatch(all);
    rt::TableTransaction run(&g_bdjParamTable);
    if (!run.IsOpen()) return;
    for (const int32_t budget : toMatch) {
        // Each budget gets an engine of its own, switched to matching mode before Build does the
        // work.
        CBldBdjTreeAndCrc32 engine(nullptr, budget);
        engine.SetMatchingMode();
        engine.Build();
    }
    run.Commit();
}

}  // namespace velta::budget
