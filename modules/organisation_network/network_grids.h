// The main window's two data-source grids: the organisations of the network view and the
// distributions, each over a statement of its own, with the row the grid stands on.
#pragma once

#include <cstdint>

#include "network_tables.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/utf8.h"

namespace velta::network {

constexpr uint32_t kOrganisationGrid = 0x9000001;
constexpr uint32_t kDistributionGrid = 0x9000004;
constexpr uint32_t kMarkedOrganisations = 2968;
constexpr uint32_t kMarkedDistributions = 3003;

// The organisation grid's row: the network view, its pending operation (0 none) and the count of
// its pending executor links.
struct OrgGridRow {
    int32_t rcd;
    int32_t grpRcd;
    int32_t kpol;
    char edrpou[TextBytes(10)];
    char shNm[TextBytes(255)];
    char krk[TextBytes(6)];
    char kvk[TextBytes(10)];
    uint16_t dtBeg;
    uint16_t dtEnd;
    int32_t cdSte;
    int32_t oper;
    int32_t kvvEdt;
};
extern OrgGridRow g_orgRow;

enum GridIndex : int { kOrganisations = 0, kDistributions = 1 };
decl::kavune::DsrxList& Grid(GridIndex index);

// Sets the grid up; false when the window library refuses it.
bool InitGrid(GridIndex index);
void TermGrid(GridIndex index);
// Runs the grid's statement anew and refreshes the list; the window library's answer.
int RefreshGrid(GridIndex index);
bool GridHasRow(GridIndex index);
// The distribution grid's current header; 0 without a row.
int32_t CurrentDistribution();
// The columns the grid shows of its current header; false without a row.
bool ReadDistributionRow(DistrRecord& shown);

// Refreshes the grid in place for the document: the row it stood on is found again and redisplayed
// when it is still there, else the whole grid; 1.
int KshRefreshGridKeep(decl::kavune::DsrxList* grid, int32_t document);

}  // namespace velta::network
