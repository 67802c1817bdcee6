// ObligationCargo: the 38-byte settings record of obligation documents, as the settings row of
// document code 35 gives it to the editors and to callers of s_LoadBAcCargoFinOb_.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velta::obligations {

#pragma pack(push, 1)
struct ObligationCargo {
    uint16_t reserved0;
    int32_t defaultCounterparty;  // sRub_KAgRcd
    uint8_t defaultDate;          // sRubNstRdDt
    uint8_t docTypeNumber;        // sRub_DcTpNum
    uint16_t journal;             // sRub_DcJrnRcd
    uint8_t distributionControl;  // sRubNstRdCont: 1 by KEKV, 2 by analytic cards, 3 both
    uint8_t commitmentNumbering;  // sRubNstRdNmr
    uint8_t obligationNumbering;  // sRubNstRdNmrF
    uint8_t autoNoteDate;         // sRubNstRdAvt
    int8_t autoNoteDays;          // sRubNstAvtDay
    uint8_t analyticsType;        // sRubNstRdAnlT
    uint32_t kekvCode;            // sRubNstKEKVCd
    uint8_t checkAccount;         // sRubNstPtnSch
    uint8_t kekvDictionary;       // sRubNstRdAnlS
    int32_t lastJournal;          // sRub_DcJrnRcdLV
    uint16_t autoNoteFixedDate;   // sRubNstAvtDt
    uint8_t useFixedNoteDate;     // sRubNstKEKVDt
    uint8_t showUnpublished;      // sRubNstShowNO
    uint8_t insertByCodes;        // sRubNstInsFnSh
    uint8_t sumFromBaseDocument;  // sRubNstRpFnSDc
    uint8_t noSevenDayLimit;      // sRubNstN7DayLm
    uint8_t noZeroAnalytics;      // sRubNstInsPPNull
    uint8_t copyPurpose;          // sRubNstCpyNaznPP
    uint8_t controlByEstimate;    // sRubCtrlSumSmt
    uint8_t crossNumbering;       // sRubCrossNum
    uint8_t reserved37;
};
#pragma pack(pop)

static_assert(sizeof(ObligationCargo) == 38);
static_assert(offsetof(ObligationCargo, journal) == 8);
static_assert(offsetof(ObligationCargo, kekvCode) == 16);
static_assert(offsetof(ObligationCargo, lastJournal) == 22);
static_assert(offsetof(ObligationCargo, autoNoteFixedDate) == 26);
static_assert(offsetof(ObligationCargo, crossNumbering) == 36);

}  // namespace velta::obligations
