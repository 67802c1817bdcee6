// The budget card editor's routines in TestQuilmarRoutines: the card's period range and the card run
// as a window sets it up.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::test_quilmar_card {

// The card's period range of the period kind around the day number: 1 with `range` the first and last
// day numbers, 0 when the kind has none.
VELTA_PROCEDURE(TestQuilmarRoutines, f_CardPeriod_, int32_t(int32_t kind, uint16_t date, uint16_t* range));

constexpr int kCardPlaces = 4;
// What a window hands the card: budget 0 is a new one; receivers with their place flag and item, each a
// level of the structure in this order; the period locked or not.
struct CardSetup {
    int32_t structure;
    int32_t budget;
    int32_t structureTemplate;
    int32_t periodKind;
    int32_t consolidated;
    int32_t controlBudget;
    char journalCode[32];
    char number[64];
    int32_t placeCount;
    int32_t receivers[kCardPlaces];
    int32_t places[kCardPlaces];
    int32_t items[kCardPlaces];
    int32_t lockPeriod;
    // The visa outline row's flag and user as the form fills them for each row drawn.
    int32_t rowFlag;
    int32_t rowUser;
    // 1: the consolidated budget's list is asked for once the card is open, whatever its controls allow.
    int32_t requestList;
    int32_t visaPageFirst;
};
// What the card hands back: the number text, its period date and the server's date ("D.M.YYYY"), the
// consolidated and control budgets, the item of each receiver in the setup's order, and the consolidated
// budget's list as the card closed: its rows (-1 when not prepared), the first of them and its current;
// the visa outline's row fields.
struct CardResult {
    char number[64];
    char periodDate[16];
    char serverDate[16];
    int32_t consolidated;
    int32_t controlBudget;
    int32_t items[kCardPlaces];
    int32_t listRows;
    int32_t listed[kCardPlaces];
    int32_t listCurrent;
    // The visa outline's row fields in order, "name type size kind;" each: kind "unique" for a run-time
    // field registered under the name and its address, "run-time" under the name, "local" for the module's.
    char visaRowFields[256];
};
// The card run with the queued UI script: the end code.
VELTA_PROCEDURE(TestQuilmarRoutines, f_BudgetCardRun_, int32_t(const CardSetup* setup, CardResult* out));

}  // namespace velta::decl::test_quilmar_card
