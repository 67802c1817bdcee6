// The edit of one card line of an analytics distribution, as both obligation editors make it: the
// card engine's context, the sums of the line being edited and the name shown for the tree's row.
#pragma once

#include <cstdint>
#include <span>

#include "velta/abi/fd.h"
#include "velta/abi/procs/hadrel.h"
#include "velta/abi/utf8.h"

namespace velta::obligations {

// Sums with 6 decimals.
struct AnalyticsEdit {
    int64_t sm;     // tFinAnl_Sm: the card's amount before the edit
    int64_t smE;    // tFinAnl_SmE: the amount being edited
    int64_t smAnl;  // tFinAnl_SmAnl: distributed total
    int64_t smOst;  // tFinAnl_SmOst: rest
    int64_t sumM;   // tFinAnl_SumM: the largest distributable sum
    int64_t sumMP;  // tFinAnl_SumMP: the limit per card
    uint8_t flg;    // tFinAnl_Flg: the limit per card is in force
    uint8_t treeMode;
    char cardName[TextBytes(320)];  // tFinAnl_CrdNm: the tree row shown
};

extern AnalyticsEdit g_anlEdit;
// The card engine's context of the editor's page and card form.
extern decl::hadrel::AnlEditState g_anlContext;

// The edit's fields by name; null for another name.
MeroFD* CardEditField(const char* name);
std::span<MeroFD> CardEditFields();

}  // namespace velta::obligations
