// TestQuilmarRoutines' procedures over the full-budget window: its tree built from a structure and its
// quick view.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::test_quilmar_full_bdj {

// A window of budget `budget` (0: a new one) of the year 2024 by months saves itself `saves` times,
// its addition changed before each further save; then it commits its undo stack.
struct SaveRequest {
    int32_t budget;
    int32_t structure;
    int32_t newBudget;
    int32_t saves;
    // Plan cells of April: (line, amount); line 0 ends the list.
    int32_t cells[2][2];
    // Placements: (receiver kind, flag, analytic record); kind 0 ends the list.
    int32_t placements[3][3];
    int32_t results[2];  // what each save answered
    int32_t budgetAfter;
    int32_t queued;     // entries on the undo stack
    int32_t committed;  // what the commit of the stack answered
};

// A window of the structure builds its tree: 1 when built. `out` gets one line per level
// ("<ids with their ancestries>") and one per entry of the receiver map ("rcv <level> <kind> <name>").
VELTA_PROCEDURE(TestQuilmarRoutines, f_FullBdjTree_,
                int32_t(int32_t structure, int32_t byName, char* out, uint32_t size));
// A window of the structure runs its quick view: what it answered.
VELTA_PROCEDURE(TestQuilmarRoutines, f_FullBdjQuickView_, int32_t(int32_t structure));
// A window of the period type, its period first set to `start`, given the day: its start and end.
VELTA_PROCEDURE(TestQuilmarRoutines, f_FullBdjPeriod_,
                int32_t(int32_t type, uint16_t start, uint16_t date, uint16_t* begin, uint16_t* end));

VELTA_PROCEDURE(TestQuilmarRoutines, f_FullBdjSave_, int32_t(SaveRequest* request));

// A window's header after InitHeaderFields; the window's period was set by months from 15 May 2024.
struct HeaderFields {
    int32_t periodType;
    uint16_t start, end;
    char number[256], addition[256], journalCode[64], journalName[256], centreCode[64], centreName[256];
    uint8_t group;
    int32_t structureType, status;
    int32_t horizon, columnPeriod;
    uint16_t dataStart;
    uint8_t currency;
};
VELTA_PROCEDURE(TestQuilmarRoutines, f_FullBdjHeader_,
                int32_t(int32_t budget, int32_t structure, int16_t journal, int16_t centre, HeaderFields* out));
// The canonical ids of the re-keying, ascending, into `ids`; answers their count, -1 when not read.
VELTA_PROCEDURE(TestQuilmarRoutines, f_CanonicalIds_, int32_t(uint32_t* ids, int32_t capacity));

}  // namespace velta::decl::test_quilmar_full_bdj

namespace velta::test_quilmar {

int32_t FullBdjTree(int32_t structure, int32_t byName, char* out, uint32_t size);
int32_t FullBdjQuickView(int32_t structure);
int32_t FullBdjSave(decl::test_quilmar_full_bdj::SaveRequest* request);
int32_t CanonicalIds(uint32_t* ids, int32_t capacity);
int32_t FullBdjHeader(int32_t budget, int32_t structure, int16_t journal, int16_t centre,
                      decl::test_quilmar_full_bdj::HeaderFields* out);
int32_t FullBdjPeriod(int32_t type, uint16_t start, uint16_t date, uint16_t* begin, uint16_t* end);

}  // namespace velta::test_quilmar
