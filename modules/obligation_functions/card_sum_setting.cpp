#include "card_sum_setting.h"

#include "analytic_object.h"
#include "card_lines.h"
#include "obligation_iterators.h"
#include "obligation_tables.h"
#include "report.h"
#include "table_walk.h"
#include "velta/abi/platform.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::keltrin {

namespace {

namespace ob = obligations;

constexpr uint32_t kByCard = 1;  // TFinAnl: FinAnl_RcdAnl

// What differs between the two families: the owner of their reports, the document code and kind
// of their lines, and their report texts.
struct Family {
    const char* owner;
    int16_t docCode;
    AnlDocumentKind kind;
    const char* notUpdated;
    const char* sumNotTaken;  // a new line's sum could not be set
    const char* notInserted;  // formatted with the card id
};

constexpr Family kCommitmentLines = {
    "UB_Anl_SetSm_",
    kCommitmentDocCode,
    kAnlCommitment,
    "Ошибка модификации записи аналитики.",
    "Ошибка модификации записи аналитики при вставке.",
    "Новая запись аналитической карточки не создана. ИД - %lu",
};
constexpr Family kObligationLines = {
    "FB_Anl_SetSm_",
    ob::kObligationDocCode,
    kAnlObligation,
    "Ошибка модификации записи аналитики фин обязательства.",
    "Ошибка модификации записи аналитики фин обязательства при вставке.",
    "Ошибка модификации записи аналитики фин обязательства при вставке.",
};

// The sum field's value into the line's FinAnl_Sm; false, the line's sum unchanged, when the
// field gives no value that fits.
bool TakeSum(MeroFD* sum) {
    static MeroFD* const lineSum = FieldOf(ob::g_finAnlTable, "FinAnl_Sm");
    if (rt::XPushFld(sum) != kStackOk) return false;
    if (rt::XPopFld(lineSum) == kStackOk) return true;
    rt::XStkDrop();
    return false;
}

// The line the table stands on takes the sum.
uint8_t UpdateLine(const Family& family, TableDescr* table, MeroFD* sum) {
    if (TakeSum(sum) && rt::XUpdate(table) != 0) return 1;
    Report(family.owner, family.notUpdated);
    return 0;
}

// A new line of the card, written whole by one insert: nothing of a row read before is carried
// into it, and a failure leaves no line behind.
uint8_t InsertLine(const Family& family, TableDescr* table, int32_t document, int64_t card, MeroFD* sum) {
    rt::XClearRecord(table);
    ob::g_finAnl.cdDoc = family.docCode;
    ob::g_finAnl.docRcd = document;
    ob::g_finAnl.flowRcd = 0;
    ob::g_finAnl.rcdAnl = card;
    if (!TakeSum(sum)) {
        Report(family.owner, family.sumNotTaken);
        return 0;
    }
    if (rt::XInsert(table) != 0) return 1;
    Report(family.owner, family.notInserted, static_cast<unsigned long>(card));
    return 0;
}

// The open editor's line of the card, when the card may be written there.
uint8_t SetInOpenDocument(const Family& family, int64_t card, MeroFD* sum) {
    if (CheckAnlCrdByDefault(card) == 0) return 0;
    TableDescr* table = &ob::g_tFinAnlTable;
    rt::ScopeState state(table);
    SelectUnrestricted(table, kByCard);
    ob::g_finAnl.rcdAnl = card;
    if (rt::XGetKey(table, __FILE_NAME__, __LINE__) != 0) return UpdateLine(family, table, sum);
    return InsertLine(family, table, 0, card, sum);
}

// The document's line of the card on the register, for a card of its accounting object's card
// file. An obligation's new line needs a line of the card in its legal commitment.
uint8_t SetOnRegister(const Family& family, int32_t document, int64_t card, MeroFD* sum) {
    AnlObjectScope object;
    if (AnlObjectReady(document, family.kind) == 0) {
        Report(family.owner, kAnlObjectNotCreated);
        return 0;
    }
    if (!CardInCardFile(card, family.owner)) return 0;
    TableDescr* table = &ob::g_finAnlTable;
    rt::ScopeState state(table);
    if (FindCardLine(family.docCode, document, card)) return UpdateLine(family, table, sum);
    if (family.kind == kAnlObligation && !FindCardLine(kCommitmentDocCode, f_Fb_GetUbID_(document), card)) return 0;
    return InsertLine(family, table, document, card, sum);
}

// Card 0 names no card: nothing is written for it, in the open editor either.
uint8_t SetCardSum(const Family& family, int32_t document, int64_t card, MeroFD* sum) {
    if (card == 0) return 0;
    return document == 0 ? SetInOpenDocument(family, card, sum) : SetOnRegister(family, document, card, sum);
}

}  // namespace

uint8_t UB_Anl_SetSm_(int32_t commitment, int64_t card, MeroFD* sum) {
    return SetCardSum(kCommitmentLines, commitment, card, sum);
}

uint8_t FB_Anl_SetSm_(int32_t obligation, int64_t card, MeroFD* sum) {
    return SetCardSum(kObligationLines, obligation, card, sum);
}

}  // namespace velta::keltrin
