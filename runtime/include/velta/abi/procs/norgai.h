// Procedures of the host's module NORGAI: a document's distribution over analytic cards, between
// the stored FinAnl rows and the editor's working table TFinAnl; the choice of a payment document
// and the protocol of a payment's changes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::norgai {

// TFinAnl := the FinAnl rows of the document; non-zero on success.
VELTA_PROCEDURE(NORGAI, f_LoadFinAnl_, uint8_t(int16_t docKind, int32_t document, int32_t reserved));
// The FinAnl rows of the document := the rows of TFinAnl; non-zero on success.
VELTA_PROCEDURE(NORGAI, f_SaveFinAnl_, uint8_t(int16_t docKind, int32_t document, int32_t reserved));
// The distribution editor over TFinAnl for one sum cell (its record in `cell`, 0 for a new one) of a
// document of the card file; non-zero when the user saved a changed distribution.
VELTA_PROCEDURE(NORGAI, f_FinAnlSm_,
                int(uint8_t readOnly, int16_t cardFile, MeroFD* cell, int a4, int16_t docKind, uint16_t date));

// The payment selection's request: the module's values by address, the answer cells filled.
struct DocSelFinBlock {
    uint8_t marker;                 // 1
    const int16_t* one;             // a value 1
    const int16_t* journal;         // the journal the selection starts in
    const char* accountName;        // sRub_FinShtNm
    int32_t* chosen;                // 0 before the call: the chosen payment's BnkDoc_Rcd
    const uint16_t* date;           // the obligation's date
    MeroFD* amount;                 // a sum field: the chosen payment's amount
    const int32_t* counterparty;    // the obligation's counterparty
    const char* paymentAccount;     // the organisation's payment account, or null
    const int16_t* obligationKind;  // 311
    const int32_t* obligation;      // RubFin_Rcd
    int32_t organisation;
};

// The flows' requests to the payment selection's combo procedure (message decl::kavune::kComboShow),
// each record's first byte its request code; the cells named (out) are the procedure's to fill.
// 1: the base document of a flow's document.
struct FlowBaseDocRequest {
    uint8_t code = 1;
    int32_t* journal;  // (out)
    const int32_t* document;
    int16_t* baseKind;    // (out)
    int32_t* baseRecord;  // (out)
};
// 2: the account and analytic card of a cash or statement document, and its base document.
struct FlowAccountRequest {
    uint8_t code = 2;
    uint8_t one = 1;
    const int32_t* document;
    int32_t* account;     // (out)
    int64_t* card;        // (out)
    int16_t* baseKind;    // (out)
    int32_t* baseRecord;  // (out)
    int32_t* journal;     // (out)
};
// 3: the advance report of the document loaded into the operations base WrkAvnOpr.
struct AdvanceReportRequest {
    uint8_t code = 3;
    const int32_t* document;
    uint8_t one = 1;
};
// 4: the tax-payment details of the document; each text holds its width and a terminating zero.
constexpr size_t kTaxBudgetCodeChars = 50;
constexpr size_t kTaxTerritoryChars = 13;
constexpr size_t kTaxPeriodChars = 11;
constexpr size_t kTaxDocumentNumberChars = 8;
struct TaxPaymentRequest {
    uint8_t code = 4;
    const uint16_t* date;
    const int16_t* docKind;
    const int32_t* document;
    const char* number;
    int16_t* payerStatus;       // (out) entry of its name list
    char* budgetCode;           // (out)
    char* territory;            // (out)
    int16_t* basis;             // (out) entry of its name list
    char* period;               // (out)
    char* taxDocumentNumber;    // (out)
    uint16_t* taxDocumentDate;  // (out)
    int16_t* paymentType;       // (out) entry of its name list
};
// The payment selection (its block, message decl::kavune::kComboSelect) or one of the flows' requests: non-zero when
// the user chose a payment, or when the request was answered.
VELTA_PROCEDURE(NORGAI, b_DocSelFinProc_, int(int command, int reserved1, int reserved2, void* request));
// Deletes the document's FinAnl rows of the kind; non-zero on success.
VELTA_PROCEDURE(NORGAI, f_DelFinAnl_, uint8_t(int16_t docKind, int32_t document, int32_t reserved));
// The protocol of a payment's changes: opened, one payment's change begun, its kind, ended, closed.
VELTA_PROCEDURE(NORGAI, f_CDP_EntryBnkDoc_, int());
VELTA_PROCEDURE(NORGAI, f_CDP_BegBnkDoc_, int(int32_t payment));
VELTA_PROCEDURE(NORGAI, f_CDP_BnkDocChg_, int(int change));
VELTA_PROCEDURE(NORGAI, f_CDP_EndBnkDoc_, int(int reserved));
VELTA_PROCEDURE(NORGAI, f_CDP_ExitBnkDoc_, int());

// Which payment document the editor opens: its document code and journal, the rest 0.
#pragma pack(push, 1)
struct BnkDocOpenRequest {
    int16_t docCode;
    int16_t journal;
    uint8_t reserved[30];
};
#pragma pack(pop)
static_assert(sizeof(BnkDocOpenRequest) == 34);
// The payment document's editor: mode 0 just created, 1 editable, 2 view only; it saves what the
// user saved. Non-zero when the editor ran.
VELTA_PROCEDURE(NORGAI, f_LoadBankDoc_, int(int32_t payment, int mode, BnkDocOpenRequest* request));
// With 1 the next editor run treats its document as not saved yet.
VELTA_PROCEDURE(NORGAI, f_SetBnkDocNeedSave_, int(int needSave));
// Fills the posting-template fields of the bank document whose analytics NORGAF was given last.
VELTA_PROCEDURE(NORGAI, f_FillBnkDocPrwFld_, int());

// Reads the user fields of the base document of that kind; non-zero on success.
VELTA_PROCEDURE(NORGAI, f_UFRead_DocSel_, int(int32_t document, int16_t docKind));

}  // namespace velta::decl::norgai
