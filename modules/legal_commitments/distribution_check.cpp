/*
 * Judges whether the KEKV and card distributions of the commitment agree with its document sum. It
 * reads totals that the header and the working state already hold and recalculates none, so the
 * verdict is only as fresh as those totals. The tests run in a fixed order and the first that
 * fails ends the check; a failed comparison also turns the form to the page concerned, unless the
 * caller asked for silence. A negative rest comes last and is the one finding the user can accept.
 */
#include "distribution_check.h"

#include "bilingual.h"
#include "commitment_header.h"
#include "dictionaries.h"
#include "distribution_sums.h"
#include "document_form.h"
#include "document_run.h"
#include "obligation_tables.h"
#include "velta/abi/procs/kavune.h"
#include "velta/boxes.h"
#include "velta/proxies.h"
#include "velta/tables.h"

namespace velta::savrel {
namespace {

namespace ob = obligations;

// Compared with g_cargo.distributionControl. Any other value skips the sum comparisons, which
// leaves the number and the negative rest, then taken from the cards.
enum Distribution : uint8_t { kByKekv = 1, kByCards = 2, kByBoth = 3 };

constexpr MessageCode kNoNumber{0x90300, 5};
constexpr int kAnswerYes = 60417;

constexpr ob::Bilingual kTitle = {"Внимание!", "Увага!"};
constexpr ob::Bilingual kKekvDiffers = {"Сумма разноски по КЭКРам не равна сумме документа!",
                                        "Сума розноски по КЕКВам не дорівнює сумі документа"};
constexpr ob::Bilingual kCardsAboveKekv = {
    "Сумма по аналитическим карточкам не должна быть больше \\nсуммы по КЭКРам!",
    "Сума по аналітичним карточками не повинна бути більша \\nвід суми по КЕКВам!"};
constexpr ob::Bilingual kCardsDiffer = {"Сумма разноски по аналит.карточкам не равна сумме документа!",
                                        "Сума розноски по аналіт. карточнам не дорівнює сумі документа!"};
constexpr ob::Bilingual kKekvAboveDocument = {"Сумма по КЭКРам не должна быть больше\\n суммы документа!",
                                              "Сума по КЕКВам не повинна перевищувати \\nсуму документа!"};
constexpr ob::Bilingual kNothingDistributed = {"Отсутствует разноска по шифрам!", "Відсутня розноска по шифрам!"};
constexpr ob::Bilingual kNegativeRest = {
    "Сумма остатка по юридическому обязательству меньше нуля.\\nСохранить документ?",
    "Сума залишку по юридичному зобов'язанню менша за нуль.\\nЗберегти документ?"};

rt::Proxy<decl::kavune::s_Bm_Select_> s_Bm_Select_;

// The message, then the page whose grid holds what is wrong, in front with the grid focused.
int Refuse(uint8_t verbose, const ob::Bilingual& text, uint32_t page, uint32_t grid) {
    if (verbose == 0) return 0;
    rt::XMessBoxStr(ob::InLanguage(kTitle), ob::InLanguage(text), 0, 0);
    s_Bm_Select_(CommitmentForm(), kPagesControl, page);
    FocusFormControl(grid);
    return 0;
}

int RefuseKekv(uint8_t verbose, const ob::Bilingual& text) { return Refuse(verbose, text, kKekvPage, kKekvGrid); }
int RefuseCards(uint8_t verbose, const ob::Bilingual& text) { return Refuse(verbose, text, kCardsPage, kCardsGrid); }

// TFinAnl is open for the editor's run only, so openness is tested before the size is asked.
bool HasCardLines() {
    TableDescr* cards = &ob::g_tFinAnlTable;
    return rt::XIsOpen(cards) != 0 && rt::YSize(cards) != 0;
}

}  // namespace

int CheckUobDistribution(uint32_t control, uint8_t verbose) {
    const ob::CommitmentHeader& h = ob::g_commitmentHeader;
    const uint8_t mode = g_cargo.distributionControl;
    const bool byKekv = mode == kByKekv || mode == kByBoth;
    const bool cards = g_run.cardFile != 0;
    const bool kekvLines = rt::YSize(&ob::g_tmKekvTable) != 0;

    if ((control == 0 || control == kBasisControl) && h.dcCd[0] == '\0') {
        if (verbose != 0) maltorn::s_MessBox_(kNoNumber);
        return 0;
    }
    if (byKekv && h.dcSm != h.kekvTotal) return RefuseKekv(verbose, kKekvDiffers);
    // The KEKV total equals the document sum by now, so a card total above it would fail the next
    // test too; standing first, this one names the closer cause.
    if (byKekv && cards && HasCardLines() && mode == kByBoth &&
        ob::SmallerOrOtherSign(h.kekvTotal, g_working.rubAnlTotal))
        return RefuseCards(verbose, kCardsAboveKekv);
    if ((mode == kByCards || mode == kByBoth) && cards && h.dcSm != g_working.rubAnlTotal)
        return RefuseCards(verbose, kCardsDiffer);
    // Under card control the KEKV lines may cover just a part: with a document sum of 1000, a KEKV
    // total of 600 passes and 1200 is refused.
    if (mode == kByCards && kekvLines && ob::SmallerOrOtherSign(h.dcSm, h.kekvTotal))
        return RefuseKekv(verbose, kKekvAboveDocument);
    // Nothing at all distributed: no cards kept and no KEKV lines.
    if (mode == kByCards && !cards && !kekvLines) return RefuseKekv(verbose, kNothingDistributed);
    const int64_t rest = byKekv ? h.kekvRestTotal : g_working.rubAnlRestTotal;
    if (rest < 0) {
        if (verbose == 0) return 0;
        return rt::XQueryBoxStr(ob::InLanguage(kTitle), ob::InLanguage(kNegativeRest), 0, 0) == kAnswerYes ? 1 : 0;
    }
    return 1;
}

}  // namespace velta::savrel
