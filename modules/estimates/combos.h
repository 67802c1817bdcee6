// The combo procedures of the KPKV, KEKV, KDB and organisation fields, and the lists and lookups
// they run. A procedure writes the chosen record through its block's first member.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::estimates {

// The KPKV list of the workstation's organisations (part 20 of KshTmpS) open in the year; 1 when
// the user chose a code (the record and the fields when given take it).
int SelectKshKpk(MeroFD* codeField, MeroFD* nameField, int32_t* record, uint8_t budget, int16_t year, bool withEdits,
                 bool withoutAll, int32_t organisation);

int KshKPKCmbProc(int message, uint32_t codeControl, uint32_t nameControl, void* block);
int KshImpKPKCmbProc(int message, uint32_t codeControl, uint32_t nameControl, void* block);
int KshKEKVCmbProc(int message, uint32_t codeControl, uint32_t nameControl, void* block);
int KshKDBCmbProc(int message, uint32_t codeControl, uint32_t nameControl, void* block);
int KshOrgCmbProc(int message, uint32_t codeControl, uint32_t nameControl, void* block);
void CmbAddItemKshOrg(uint32_t control, uint32_t column, int32_t* record, int16_t year);

int32_t KshSelKPKforReport(uint8_t budget, int16_t year, int32_t withEdits);
int32_t KshSelKPKforReportEdt(uint8_t budget, int16_t year, int32_t withEdits, uint8_t organisation);
int32_t KshSelOrgForReport();

}  // namespace velta::estimates
