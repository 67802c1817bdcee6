#include "fin_commitments_page.h"

#include "payment_group_sums.h"
#include "statements.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/boxes.h"
#include "velta/controls.h"

namespace velta::ardelin {
namespace {

constexpr int kRefreshWindow = 351;
constexpr int32_t kAllPayments = 0;

const obligations::PaymentGroupStatements kGroupSums = {
    sql::kGroupArticleSums, sql::kGroupCardSums, sql::kStaleCardGroups, sql::kOrphanAnalytics, sql::kDuplicateGroups};

}  // namespace

void RepairPaymentGroupsCommand() {
    if (rt::XQueryBoxStr("Внимание",
                         "Выполнить доктор, который уравняет суммы оплаты по шифрам в ПП и ФО(за исключением тех ПП "
                         "которые используются в нескольких ФО)?",
                         0, 0) != decl::maltorn::kAnswerYes)
        return;
    obligations::UpdRfoSm(kGroupSums, kAllPayments);
    rt::XPostCmd(kRefreshWindow);
}

}  // namespace velta::ardelin
