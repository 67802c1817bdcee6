// The report parameter record as the two print plug-ins read it: packed overlays of QUENTAR's
// 1024-byte record. Byte 0 selects the job; a plug-in sets it to kJobPrinted once a job has printed
// and closed its report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "velta/abi/procs/quentar.h"

namespace velta::report_print {

constexpr uint8_t kJobPrinted = 255;
constexpr size_t kOrganisationTextBytes = 255;

#pragma pack(push, 1)
// Ardelin_P: jobs 0..3; the selection of job 1.
struct CommitmentPrintCargo {
    uint8_t job;
    char report[decl::quentar::kReportNameBytes];
    char organisationText[kOrganisationTextBytes];  // PRN_NMOU of job 1
    int32_t day;                                    // SRcd: a register day, 0 for none
    int32_t organisation;                           // SOuRcd
    uint16_t firstDate;                             // SDate1
    uint16_t lastDate;                              // SDate2
    int32_t registerNumber;                         // SNmr
};
// Lunofar_P: job 1 only; the selection dialog may rewrite organisation..registerNumber.
struct ObligationPrintCargo {
    uint8_t job;
    char report[decl::quentar::kReportNameBytes];
    int16_t organisation;
    uint8_t type;
    uint16_t firstDate;
    uint16_t lastDate;
    int32_t registerNumber;
};
#pragma pack(pop)

static_assert(offsetof(CommitmentPrintCargo, organisationText) == 68);
static_assert(offsetof(CommitmentPrintCargo, day) == 323);
static_assert(offsetof(CommitmentPrintCargo, organisation) == 327);
static_assert(offsetof(CommitmentPrintCargo, firstDate) == 331);
static_assert(offsetof(CommitmentPrintCargo, lastDate) == 333);
static_assert(offsetof(CommitmentPrintCargo, registerNumber) == 335);
static_assert(offsetof(ObligationPrintCargo, organisation) == 68);
static_assert(offsetof(ObligationPrintCargo, type) == 70);
static_assert(offsetof(ObligationPrintCargo, firstDate) == 71);
static_assert(offsetof(ObligationPrintCargo, lastDate) == 73);
static_assert(offsetof(ObligationPrintCargo, registerNumber) == 75);
static_assert(sizeof(CommitmentPrintCargo) <= decl::quentar::kReportCargoSize);

// The report name, read within its bytes whether or not it is terminated.
inline std::string ReportName(const char (&report)[decl::quentar::kReportNameBytes]) {
    return {report, strnlen(report, sizeof report)};
}

}  // namespace velta::report_print
