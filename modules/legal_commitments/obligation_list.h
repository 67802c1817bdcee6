// The financial obligations of the editor's commitment: the list query of its obligations page with
// their KEKV and analytic sums, what was paid and what remains, and the page's totals.
#pragma once

#include <cstdint>

#include "statement.h"
#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::savrel {

// An obligation's sums by KEKV and by analytic card, what was paid and what remains; the page's
// totals are the same over all rows.
struct ObligationSums {
    int64_t kekvSum;
    int64_t kekvPaid;
    int64_t kekvRest;
    int64_t cardSum;
    int64_t cardPaid;
    int64_t cardRest;
};

// One row of the list.
struct ObligationRow {
    int32_t rcd;
    int32_t recRcd;
    uint16_t dt;
    int32_t ptnRcd;
    int16_t bnkRcd;
    int8_t stt;  // 1 closed
    int32_t shtRcd;
    int32_t nmrR;
    int8_t err;
    uint16_t regDat;
    uint16_t rgDocDt;
    char regNum[TextBytes(100)];
    ObligationSums sums;
    char accountName[TextBytes(50)];  // sRub_FinShtNm
    int16_t cdDoc;
    int32_t rcdTo;
    uint8_t posted;  // RUBFIN_MB: the posting state
    uint8_t nstRd;
    char ptnEg[TextBytes(15)];
    char ptnCd[TextBytes(30)];
    char ptnNm[TextBytes(255)];
    char ptnAcc[TextBytes(30)];
};

extern ObligationRow g_obligationRow;
extern ObligationSums g_obligationTotals;  // sFinI_KEKVSm ... sFinI_AnlRest

constexpr uint32_t kObligationsGrid = 0x9000002;

// The text of the list's statement for a server type (2 Oracle, 1 Microsoft SQL Server) and the
// server's major version: the common table expression only where the server has it.
const obligations::Statement& ObligationListStatement(int serverType, int majorVersion);

// CreateUobFinList: prepares the list (empty); false when the statement was refused (reported).
bool CreateUobFinList();
// Closes the list's query; the next load makes it anew.
void CloseUobFinList();
// The obligations grid of the opened form shows the list: the list is made before the form opens.
void BindUobFinListGrid();
// Whether CreateUobFinList made the list.
bool HasUobFinList();
// ReloadUobFinList: the list of the editor's commitment, its rests and the totals; the row that was
// current stays current.
void ReloadUobFinList();
// The obligation's row becomes the list's current one; false when the list lacks it.
bool PositionUobFinList(int32_t obligation);
// The list's rows, null before CreateUobFinList.
TableDescr* UobFinList();
// The number of obligations the list holds.
int64_t UobFinListCount();
// A field of the list's rows by name, null for none.
MeroFD* UobFinListField(const char* name);

}  // namespace velta::savrel
