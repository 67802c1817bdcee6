// The search dialog of the analytic cards: a code or a name to look for, and the level to look on,
// all levels or one of the card's. Only one of the two texts holds a value at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "anl_records.h"
#include "field_holders.h"
#include "velta/abi/forms.h"

namespace velta::budget::analytic_cards {

inline constexpr char kLevelSearchForm[] = "FIN\\wAnlSeek";
inline constexpr char kLevelRowsBase[] = "AnlSeek::pCmb";
inline constexpr char kAllLevels[] = "Все уровни";

// A row of the level list: its number (0: all levels), the level's kind and name.
struct LevelRow {
    uint8_t row = 0;
    uint16_t kind = 0;
    std::string name;
    bool operator==(const LevelRow&) const = default;
};

class AnlSeek final : public MeroBFrame {
public:
    static constexpr uint32_t kCodeControl = 0x6000001;
    static constexpr uint32_t kNameControl = 0x6000002;
    static constexpr uint32_t kLevelControl = 0x6000003;
    static constexpr uint32_t kFoundControl = 0x8000001;

    explicit AnlSeek(std::vector<TAnlRcvEntry> levels);
    AnlSeek(const AnlSeek&) = delete;
    AnlSeek& operator=(const AnlSeek&) = delete;

    // 1 when the level list's work base cannot be made, else 0.
    int OnEvent(int event, intptr_t argument) override;
    int Run();

    std::string Code() const { return code_.ValueStr(); }
    std::string Name() const { return name_.ValueStr(); }
    // The level row the user chose last; row 0 (all levels) until then.
    const LevelRow& ChosenLevel() const { return chosen_; }

private:
    int BuildLevelRows();
    void ChooseLevel();
    void ClearAndRedraw(LocFDStr& field, uint32_t control);

    std::vector<TAnlRcvEntry> levels_;
    LocFDStr code_{"AnlSeek_Cd", 50};
    LocFDStr name_{"AnlSeek_Nm", 255};
    LocFDStr level_{"AnlSeek_Lvl", 50};
    LocFDStr found_{"AnlSeek_Fnd", 255};
    LevelRow chosen_;
};

// The level list's rows as the work base holds them; empty while it is not open.
std::vector<LevelRow> LevelSearchRows();
// Closes the level list's work base; the module's exit does it too.
void CloseLevelSearchRows();

}  // namespace velta::budget::analytic_cards
