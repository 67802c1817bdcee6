// The link-picture dictionaries that Savrel links at start-up, in link order, null-terminated:
// "_URO_PRFD", the commitment's fields as the posting templates read them, and "_RUBRU", the
// editor's working fields and the settings of obligation documents.
#pragma once

#include "document_settings.h"
#include "velta/abi/fd.h"

namespace velta::savrel {

// The settings of obligation documents as this module reads them.
extern obligations::DocumentSettings g_settings;

extern PIC* const g_linkedDictionaries[];

}  // namespace velta::savrel
