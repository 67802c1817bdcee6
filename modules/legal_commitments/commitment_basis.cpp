/*
 * Puts the shared header, the KEKV table and the record buffer's closed flag back to their
 * starting values in one pass.
 */
#include "commitment_basis.h"

#include "commitment_header.h"
#include "obligation_tables.h"
#include "velta/dates.h"
#include "velta/procs/maltorn.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::savrel {

void UobClearBasis() {
    namespace ob = obligations;
    ob::CommitmentHeader& h = ob::g_commitmentHeader;
    h.dcCd[0] = '\0';
    h.dcDate = 0;
    h.dcSm = 0;
    h.dtD = rt::XYearEnd(maltorn::s_GetSrvDateTime_(0));
    h.kAgRcd = 0;
    h.dcRcd = 0;
    for (char* text : {h.kAgEg, h.kAgNm, h.kAgCd, h.cellY, h.cellX, h.other, h.predm}) text[0] = '\0';
    rt::XDeleteAll(&ob::g_tmKekvTable);
    // The buffer is cleared apart from the rows, so no value of the last line stays in it.
    rt::XClearRecord(&ob::g_tmKekvTable);
    rt::XSetBit(&h.vc, 1, 1);
    ob::g_rubRec.flgCls = 0;
}

}  // namespace velta::savrel
