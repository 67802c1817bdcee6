// What the save of a legal commitment reads besides the editor's working fields: the settings of
// the run, what the form binds for the document, and the caller's list. The document run and the
// form fill it.
#pragma once

#include <cstdint>

#include "obligation_cargo.h"
#include "velta/abi/platform.h"
#include "velta/abi/procs/kavune.h"

namespace velta::savrel {

struct SaveContext {
    obligations::ObligationCargo cargo;  // controlByEstimate: the estimate control runs
    IMeroAttach* attach;                 // the form's attachments, while attachOn
    uint8_t attachOn;
    int32_t estimate;  // the estimate record the document is linked to, 0 for none
    // The caller's list, its record-id field and its second key field: refreshed to show the saved
    // commitment when all three are given.
    decl::kavune::DsrxList* callerList;
    MeroFD* callerKey;
    MeroFD* callerSecondKey;
};

extern SaveContext g_saveContext;

}  // namespace velta::savrel
