/*
 * Splits a change of card file into a question now and a deletion at save. Two flags carry it
 * across the calls: one remembers whether the header had a card file when the form opened, the
 * other whether the user agreed to drop the distributions. CardFileOpened must therefore run
 * first, CardFileChanged after a change, and DeleteReplacedDistributions when the header is saved.
 */
#include "card_file_change.h"

#include <utility>
#include <vector>

#include "bilingual.h"
#include "estimate_tables.h"
#include "named_query.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/norgai.h"
#include "velta/boxes.h"
#include "velta/proc.h"
#include "velta/tables.h"
#include "window_statements.h"
#include "write_failure.h"

namespace velta::estimates {

namespace {

using obligations::Bilingual;
using obligations::InLanguage;

rt::Proxy<decl::norgai::f_DelFinAnl_> f_DelFinAnl_;

constexpr Bilingual kTitle = {"Внимание", "Увага!"};
constexpr Bilingual kQuestion = {
    "Смена аналитической картотеки приведёт к удалению предыдущего разнесения по аналитическим карточкам. "
    "Продолжить?",
    "Зміна аналітичної картотеки призведе до видалення попереднього рознесення по аналітичним карткам. "
    "Продовжити?"};

bool g_hadCardFile = false;
bool g_replacePending = false;

}  // namespace

void CardFileOpened() {
    g_hadCardFile = g_tervane.anlKrt != 0;
    g_replacePending = false;
}

void CardFileChanged(int16_t previous) {
    if (!g_hadCardFile || g_tervane.anlKrt == previous) return;
    if (rt::XQueryBoxStr(InLanguage(kTitle), InLanguage(kQuestion), 0, 0) == decl::maltorn::kAnswerYes) {
        g_replacePending = true;
        return;
    }
    // Changing 5 to 7 and answering no puts 5 back; an earlier yes stays pending.
    g_tervane.anlKrt = previous;
}

int DeleteReplacedDistributions(int32_t estimate) {
    if (!g_replacePending) return 1;
    int64_t id = estimate;
    int64_t cell = 0;
    int16_t documentCode = 0;
    MeroFD document = DataField("pDocRcd", &id, kTypeInt64);
    MeroFD cellField = DataField("pCelRcd", &cell, kTypeInt64);
    MeroFD codeField = DataField("pCdDoc", &documentCode, kTypeInt16);
    rt::TableTransaction transaction(&g_kshDetTable);
    if (!obligations::Saved(transaction.IsOpen())) return 0;
    // The cells are gathered first and the query ends with its block, so no deletion runs while
    // the result is still being read.
    std::vector<std::pair<int16_t, int64_t>> cells;
    {
        obligations::NamedQuery query(sql::kDistributedCells, {&document}, {&cellField, &codeField});
        if (!query.Run()) return 0;
        while (query.Next()) cells.emplace_back(documentCode, cell);
    }
    for (const auto& [code, cellId] : cells)
        if (!obligations::Saved(f_DelFinAnl_(code, static_cast<int32_t>(cellId), 0) != 0)) return 0;
    if (!obligations::Saved(transaction.Commit() == 1)) return 0;
    // Cleared only after the commit, so a failed save keeps the change pending for the next try.
    g_replacePending = false;
    g_hadCardFile = g_tervane.anlKrt != 0;
    return 1;
}

}  // namespace velta::estimates
