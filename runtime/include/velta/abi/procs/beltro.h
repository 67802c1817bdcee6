// Procedures of the host's trade system BELTRO that the obligation modules call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"
#include "velta/abi/utf8.h"

namespace velta::decl::beltro {

// The texts of trade documents: a code, a long text and a name.
constexpr size_t kDocumentCodeChars = 20;
constexpr size_t kDocumentTextChars = 100;
constexpr size_t kDocumentNameChars = 50;

// An account of the trade system as s_GetAccPrm_ fills it; only the fields read are named. The
// caller zero-fills the record and names the field that receives the account's sum.
struct AccountRecord {
    char code[TextBytes(kDocumentCodeChars)];
    char text[TextBytes(kDocumentTextChars)];
    uint16_t date;
    MeroFD* sum;
    int32_t counterparty;
    int32_t counterpartyAccount;  // the counterparty's settlement account
    char name[TextBytes(kDocumentNameChars)];
};

// Fills the record of the account; non-zero when found.
VELTA_PROCEDURE(BELTRO, s_GetAccPrm_, int(int32_t account, AccountRecord* record));

// An invoice as s_GetNakPrm_ fills it, likewise.
struct InvoiceRecord {
    char code[TextBytes(kDocumentCodeChars)];
    char text[TextBytes(kDocumentTextChars)];
    uint16_t date;
    MeroFD* sum;
    int32_t counterparty;
    char name[TextBytes(kDocumentNameChars)];
};
VELTA_PROCEDURE(BELTRO, s_GetNakPrm_, int(int32_t invoice, InvoiceRecord* record));

// What the invoice selection tells its filter of each invoice it would offer.
#pragma pack(push, 1)
struct InvoiceOffer {
    uint16_t date;
    uint8_t reserved2[34];
    int32_t invoice;
};
#pragma pack(pop)
static_assert(offsetof(InvoiceOffer, invoice) == 36);
// Non-zero offers the invoice.
using InvoiceFilter = int (*)(const InvoiceOffer* offer);

// The selection dialog of the invoices of a kind (of the counterparty, 0 for any), as far as the
// filter offers them; non-zero when one was chosen, its id then in the cell.
VELTA_PROCEDURE(BELTRO, s_SklNkSel_,
                int(int kind, int one2, int one3, int32_t counterparty, int reserved5, InvoiceFilter filter,
                    int reserved7, int32_t* invoice, char* text, int reserved10, int reserved11, int one12));
// The selection dialog of the accounts; non-zero when one was chosen, its id then in the cell.
VELTA_PROCEDURE(BELTRO, s_AccSel_,
                int(int one, int reserved2, int reserved3, int reserved4, int reserved5, int32_t* account,
                    int reserved7, int reserved8));

// The currency of a trade document and the kind of rate it is kept at.
struct DocumentCurrency {
    uint8_t currency;
    uint8_t rateKind;
};

// An invoice's or an account's currency, and its rate into the rate field; non-zero when found.
VELTA_PROCEDURE(BELTRO, s_GetNakInfo_, int(int32_t invoice, MeroFD* rate, DocumentCurrency* currency));
VELTA_PROCEDURE(BELTRO, s_GetAccInfo_, int(int32_t account, MeroFD* rate, DocumentCurrency* currency));

// The sums of a trade document: the caller hands a cleared record and reads the sums from the
// posting-template fields S_OSN_TMC, S_OSN_SRV, S_OSN_DOP, S_OSN_SEB, S_OSN_TAXTMC, S_OSN_TAXSRV and
// S_OSN_TAXDOP the procedure sets (kind 2 an account, 1 an invoice); non-zero on success. The
// parameter reads s_GetNakPrm_ and s_GetAccPrm_ set S_OSN_OPL and S_OSN_OTG likewise.
struct TradeDocumentSums {
    uint8_t reserved[36];
};
VELTA_PROCEDURE(BELTRO, s_TrdGetDocSum_, int(int kind, int32_t document, TradeDocumentSums* record));
// The sum of the account's itemised lines into the sum field; non-zero on success.
VELTA_PROCEDURE(BELTRO, s_GetSpecSum_,
                int(int kind, int32_t document, int reserved3, int mode, int reserved5, MeroFD* sum, int reserved7));

}  // namespace velta::decl::beltro
