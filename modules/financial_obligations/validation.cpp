/*
 * Tests the obligation held in the editor's buffers and stops at the first rule broken.
 * CheckRfoDocument reads the record, the named totals and whether each grid has lines, then
 * compares them as the distribution mode and the card setting demand. Refuse shows the message,
 * moves the user to the control concerned and supplies the 0 that is handed back, so the order of
 * the tests decides which message appears.
 */
#include "validation.h"

#include <cstdint>

#include "distribution_sums.h"
#include "editor_state.h"
#include "form.h"
#include "kekv_breakdown.h"
#include "messages.h"
#include "module_settings.h"
#include "named_fields.h"
#include "obligation_tables.h"
#include "velta/abi/procs/kavune.h"
#include "velta/proxies.h"
#include "velta/tables.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;

// The modes are compared as whole values, not as bits. A mode of 0 matches none of them, which
// leaves only the number and the dates to check.
enum Distribution : uint8_t { kByKekv = 1, kByCards = 2, kByBoth = 3 };

constexpr Bilingual kNoNumber = {"Не введен номер финансового обязательства!",
                                 "Не введено номер фінансового зобов'язання"};
constexpr Bilingual kNoDate = {"Не введена дата финансового обязательства!",
                               "Не введена дата фінансового зобов'язання!"};
// The doubled backslash puts a backslash and the letter n into the string, not a line break
// character.
constexpr Bilingual kBeforeCommitment = {
    "Дата финансового обязательства не может быть\\nменьше даты юридического обязательства!",
    "Дата фінансового зобов'язання не може бути\\nменша від дати юридичного зобов'язання!"};
constexpr Bilingual kNoKekvLines = {"Не выполнена разноска по КЭКРам!", "Не виконана розноска по КЕКВам"};
constexpr Bilingual kCardsAboveKekv = {"Сумма по аналитическим карточкам не должна быть больше \\nсуммы по КЭКРам!",
                                       "Сума по аналітичним карточкам не повинна бути більша \\nза суму по КЕКВам"};
constexpr Bilingual kNoCardLines = {"Не выполнена разноска по аналитической картотеке!",
                                    "Не виконана розноска по аналітичній картотеці!"};
constexpr Bilingual kTotalsDiffer = {
    "Разноска выполнена неправильно: не совпадает сумма разноски по КЭКРам \\nс суммой разноски по "
    "аналитической картотеке!",
    "Розноска виконана неправильно: не співпадає сума розноски по КЕКВам \\nз сумою розноски по аналітичній "
    "картотеці!"};
constexpr Bilingual kKekvAboveCards = {"Сумма по КЭКРам не должна быть больше \\nсуммы по аналитическим карточкам!",
                                       "Сума по КЕКВам не повинна бути більша \\nза суму по аналітичним карточкам!"};
constexpr Bilingual kKekvMissing = {"Отсутствует разноска по КЭКРам!", "Відсутня розноска по КЕКВам!"};

constexpr uint32_t kPagesControl = 0x1000001;

rt::Proxy<decl::kavune::s_Bm_Select_> s_Bm_Select_;

int Refuse(const Bilingual& text, uint32_t focus) {
    ShowWarning(text);
    // A grid lies on its page, which is shown first so that the user sees what is missing.
    if (focus == kKekvGrid) s_Bm_Select_(ObligationForm(), kPagesControl, kKekvPage);
    if (focus == kCardsGrid) s_Bm_Select_(ObligationForm(), kPagesControl, kAnalyticsPage);
    FocusControl(ObligationForm(), focus);
    return 0;
}

}  // namespace

int CheckRfoDocument() {
    const ob::RubFinRecord& f = ob::g_rubFin;
    const NamedValues& v = g_named;
    const uint8_t distribution = g_cargo.distributionControl;
    const bool cards = g_editor.analyticsCardMode != 0;
    const bool kekvLines = HasKekvLines() != 0;
    const bool cardLines = rt::YSize(&ob::g_tFinAnlTable) != 0;

    if (f.nmrR == 0) return Refuse(kNoNumber, kNumberControl);
    if (f.dt == 0) return Refuse(kNoDate, kDateControl);
    // Equal dates pass; only an earlier obligation date is refused.
    if (f.dt < v.commitmentDate) return Refuse(kBeforeCommitment, kDateControl);
    const bool checksKekv = distribution == kByKekv || distribution == kByBoth;
    if (checksKekv && !kekvLines) return Refuse(kNoKekvLines, kKekvGrid);
    // This runs before the plain comparison of totals, so that cards the helper objects to get a
    // message of their own. Without card lines it is skipped, and the next test reports their
    // absence.
    if (checksKekv && cards && cardLines && distribution == kByBoth &&
        ob::SmallerOrOtherSign(v.kekvTotal, v.analyticsTotal))
        return Refuse(kCardsAboveKekv, kCardsGrid);
    const bool checksCards = distribution == kByCards || distribution == kByBoth;
    if (cards && checksCards && !cardLines) return Refuse(kNoCardLines, kCardsGrid);
    // Both grids have lines by now, since the tests above returned otherwise. Totals of 500 and
    // 500 pass; 500 and 499 are refused here if the earlier comparison let them through.
    if (cards && distribution == kByBoth && v.kekvTotal != v.analyticsTotal) return Refuse(kTotalsDiffer, kCardsGrid);
    // With cards in use, mode 2 leaves the KEKV lines optional: their total is held against the
    // cards' total only when some exist.
    if (cards && distribution == kByCards && kekvLines && ob::SmallerOrOtherSign(v.analyticsTotal, v.kekvTotal))
        return Refuse(kKekvAboveCards, kKekvGrid);
    // With cards off, mode 2 requires KEKV lines instead of card lines. Modes 1 and 3 were already
    // tested for them above.
    if (!cards && distribution == kByCards && !kekvLines) return Refuse(kKekvMissing, kKekvGrid);
    // The check against the estimate guards the write: the save runs it inside its transaction.
    return 1;
}

}  // namespace velta::brasko
