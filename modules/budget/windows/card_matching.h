// The analytic side of the budgets kept in step with their structures: every structure gets an analytic
// card whose levels are its receivers, and the plan lines and balances without analytics get the card's
// items of their paths.
#pragma once

#include <cstdint>

namespace velta::budget {

constexpr char kMatchingCardsWait[] =
    "Ожидайте... Выполняется сопоставление структур шаблонов аналитическим карточкам...";
constexpr char kMatchingPlansWait[] = "Ожидайте... Выполняется сопоставление плановых сумм аналитике...";

// Gives the structures (all of them with `all`, else those without a card) the card whose levels match
// their receivers by number and kind, or a new one made of them. One write transaction; each
// structure's card, levels and BdjStr_AnlCrd are a savepoint together, so a structure whose writes fail
// keeps no part of them and the run goes on with the next.
void MatchTemplatesToAnlCards(uint8_t all);

// Runs the report engine in matching mode for the smallest budget of every structure with plan lines
// and with plan balances (with `all` 0: balances not matched yet), in one write transaction.
void MatchPlanSumsToAnalytics(uint8_t all);

}  // namespace velta::budget
