// The payment groups' sums brought in line with the payment documents' own breakdowns, and their
// stale and duplicate rows removed, after a payment document was created or edited.
#pragma once

#include <cstdint>

#include "statement.h"

namespace velta::obligations {

// The calling module's texts of the five steps, each limited by the parameter tBnkrRcd.
struct PaymentGroupStatements {
    const Statement& articleSums;      // group sums by article
    const Statement& cardSums;         // group sums by analytic card
    const Statement& staleCards;       // groups of cards the payment no longer has
    const Statement& orphanAnalytics;  // analytics rows of payment documents that are gone
    const Statement& duplicates;       // duplicate groups
};

// For the payment document, or for all with 0.
void UpdRfoSm(const PaymentGroupStatements& statements, int32_t payment);

}  // namespace velta::obligations
