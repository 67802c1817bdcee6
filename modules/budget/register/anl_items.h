// The analytic item of each level of a structure, through which the card editor, the analytic-card
// engine and the full-budget window's filter exchange levels and items.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace velta::budget {

struct TAnlStrItem {
    // Fills every member; the level is editable.
    void Init(uint16_t kind, uint32_t itemLow, uint32_t itemHigh, std::string levelName, int32_t extraValue) {
        analyticKind = kind;
        low = itemLow;
        high = itemHigh;
        name = std::move(levelName);
        editable = 1;
        extra = extraValue;
    }
    bool HasItem() const { return low != 0 || high != 0; }

    uint16_t analyticKind = 0;  // the receiver of the level: 33 responsibility centres, above 1000 custom
    uint32_t low = 0;           // the chosen item's record number; 0 none
    uint32_t high = 0;
    std::string name;      // the level's name
    uint8_t editable = 1;  // the code and name controls show while the level is current
    int32_t extra = 0;     // what the item combo answered with the last choice
};

// Level number -> its item, in ascending level order. A missing level comes in empty and editable.
using TAnlStrMap = std::map<uint8_t, TAnlStrItem>;

}  // namespace velta::budget
