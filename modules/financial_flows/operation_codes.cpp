/*
 * Turns an accounting object and its operation into two numbers, without shared state. The code
 * comes from a linear search in a constant table; the kind is computed from two flag bits, the
 * side and, for some objects, the object kind.
 */
#include "operation_codes.h"

#include <iterator>

namespace velta::dobrant {
namespace {

struct CodeRow {
    uint8_t objectKind;
    uint8_t operation;
    uint16_t code;
};

// Searched in this order; the first row's code answers a pair no row holds.
constexpr CodeRow kCodes[] = {
    {1, 1, 501},  {1, 2, 502},  {1, 3, 503},  {1, 4, 504},  {1, 5, 505},  {1, 6, 506}, {1, 7, 0},    {1, 8, 0},
    {1, 9, 581},  {1, 10, 507}, {1, 11, 508}, {1, 12, 509}, {1, 13, 509}, {2, 1, 501}, {2, 2, 502},  {2, 3, 503},
    {2, 4, 504},  {2, 5, 582},  {2, 6, 505},  {2, 7, 583},  {2, 8, 0},    {2, 9, 0},   {2, 10, 584}, {2, 11, 581},
    {2, 12, 507}, {2, 13, 508}, {2, 14, 509}, {2, 15, 509}, {3, 1, 502},  {3, 2, 585}, {3, 3, 503},  {3, 4, 501},
    {3, 5, 509},  {3, 6, 509},  {14, 1, 0},   {14, 2, 0},   {15, 1, 0},   {15, 2, 0},  {6, 1, 510},  {6, 2, 511},
    {6, 3, 512},  {6, 4, 513},  {6, 5, 514},  {6, 6, 515},  {6, 7, 516},  {6, 8, 517}, {6, 9, 586},  {6, 10, 518},
    {6, 11, 518}, {7, 1, 510},  {7, 2, 511},  {7, 3, 512},  {7, 4, 513},  {7, 5, 514}, {7, 6, 515},  {7, 7, 516},
    {7, 8, 517},  {7, 9, 586},  {7, 10, 518}, {7, 11, 518}, {8, 2, 587},  {8, 1, 519}, {8, 3, 588},  {8, 4, 520},
    {8, 5, 521},  {9, 2, 587},  {9, 1, 519},  {9, 3, 588},  {9, 4, 520},  {9, 5, 521}, {10, 1, 589}, {10, 2, 590},
    {10, 3, 591}, {11, 1, 589}, {11, 2, 590}, {11, 3, 591}, {4, 1, 0},    {5, 1, 0},   {25, 1, 509},
};
// Stops the build when a row is added or lost without the count being changed too.
static_assert(std::size(kCodes) == 79);

constexpr uint8_t kPairedBit = 1;  // bit value 1 of the kind flags
constexpr uint8_t kSecondBit = 2;  // bit value 2

}  // namespace

uint16_t FlowOperationCode(uint8_t objectKind, uint8_t operation) {
    for (const CodeRow& row : kCodes)
        if (row.objectKind == objectKind && row.operation == operation) return row.code;
    // The first row doubles as the default, so it must stay first. A 0 in the table is a real
    // answer: (1, 7) gives 0, while (3, 7) has no row and gives 501.
    return kCodes[0].code;
}

// Without the second bit the answer is 1 to 4 and the object kind plays no part. With it, objects
// 8 to 11 get 9 or 10 whatever the side and the paired bit, and the rest get 5 to 8. Flags 3, side
// 0 and object 1 give 5 + 2 + 1 = 8.
int FlowOperationKind(uint8_t kindFlags, uint8_t side, uint8_t objectKind) {
    const int paired = (kindFlags & kPairedBit) != 0 ? 2 : 0;
    const int outgoing = side == 0 ? 1 : 0;
    if ((kindFlags & kSecondBit) == 0) return 1 + paired + outgoing;
    if (objectKind == 8 || objectKind == 9) return 9;
    if (objectKind == 10 || objectKind == 11) return 10;
    return 5 + paired + outgoing;
}

}  // namespace velta::dobrant
