// The receiver-order dialog: the structure's receivers in their order, moved up (397) and down (401)
// one place at a time; accepted with moves, it tells its creator each level's new position.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "full_bdj.h"
#include "velta/abi/forms.h"

namespace velta::budget {

constexpr char kReceiverOrderForm[] = "FIN\\wSelvanCRcv";

// Old level -> (new position, receiver).
using RcvOrderMap = std::map<uint8_t, std::pair<uint8_t, TRcvItem>>;

class CSelvanCRcv final : public MeroBFrame {
public:
    static constexpr uint32_t kRowsGrid = 0x9000001;
    static constexpr int kMoveUp = 397;
    static constexpr int kMoveDown = 401;

    CSelvanCRcv(std::vector<std::pair<uint8_t, TRcvItem>> levels, RcvOrderMap* result, uint8_t readOnly,
                const char* form);
    ~CSelvanCRcv() = default;
    CSelvanCRcv(const CSelvanCRcv&) = delete;
    CSelvanCRcv& operator=(const CSelvanCRcv&) = delete;

    int OnEvent(int event, intptr_t argument) override;

private:
    friend int RunAnlStr2Edit(CSelvanCRcv& dialog, int mode);
    // Swaps the current row's position with its neighbour's `step` away; 1 when there is none.
    int Move(int step);

    uint8_t changed_ = 0;
    RcvOrderMap* result_;
    std::vector<std::pair<uint8_t, TRcvItem>> levels_;
    uint8_t readOnly_;
};

// Fills A_AnlStr2 with the dialog's receivers and runs it (mode 1 extended). Accepted (60417) with a
// move, the creator's map gets every level's new position and the answer is 60417; otherwise 60423 and
// the map as it was. A_AnlStr2 is closed in every case.
int RunAnlStr2Edit(CSelvanCRcv& dialog, int mode);

}  // namespace velta::budget
