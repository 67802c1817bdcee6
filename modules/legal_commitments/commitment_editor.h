// What one editor run of a legal commitment keeps between the phases of its document callback.
#pragma once

#include <cstdint>

namespace velta::savrel {

enum ChangedBits : uint8_t { kChangedDocument = 1 };

struct CommitmentEditor {
    uint8_t saving;     // a save runs: another one arriving meanwhile is refused
    uint8_t savedOnce;  // the run saved the commitment at least once
    uint8_t isNew;      // the commitment is not stored yet
    uint8_t distrErr;   // stored as RubRec_Err: the distribution check failed silently
    uint8_t changed;    // ChangedBits since the last save
};

extern CommitmentEditor g_editor;

}  // namespace velta::savrel
