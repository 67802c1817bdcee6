// The template fields of a flow that host modules answer by value: the responsible's code, the
// employee's department, the tax sums, the journal and the counterparty's notes payable.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::dobrant {

// FIN_OTV_CD, PDR, S_NDS and TAXBS_ASSIGNED of the flow in FinFlow's record buffer.
void FillAnsweredFlowFields();
// A settlement document's DAT_DOC, NMR_DOC, TYP_DOC, FIN_OTV_CD and S_NDS from its BalCnt row;
// FIN_JRN_CD and FIN_JRN_NM of the journal, the counterparty's PTN_CD_* codes and PTN_SM_BAL.
void FillAnsweredBaseDocFields(int32_t journal);
// The department of the employee (by tab number, else by personal record) on the date.
int ReadDepartment(int32_t* tabNumber, int32_t* person, uint16_t date, MeroFD* department);

}  // namespace velta::dobrant
