// The link-picture dictionaries that Savrel links at start-up, in link order, null-terminated:
// "_URO_PRFD", the commitment's fields as the posting templates read them, and "_RUBRU", the
// editor's working fields and the settings of obligation documents.
#pragma once

#include <cstdint>
#include <span>

#include "document_settings.h"
#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::savrel {

// The editor's working values that the script and report language read.
struct WorkingValues {
    int64_t rfoAnlPaid, rfoAnlPaidTotal, rfoAnlRest, rfoAnlRestTotal, rfoAnlTotal;
    int64_t rubAnlPaid, rubAnlPaidTotal, rubAnlRest, rubAnlRestTotal, rubAnlTotal;
    char comboKekvCode[TextBytes(50)];
    char comboKekvName[TextBytes(50)];
    int64_t comboKekvSum;
    int16_t obligationLine;
    char obligationState[TextBytes(50)];
    char journalName[TextBytes(50)];
    char defaultJournalName[TextBytes(50)];
    uint8_t localAnalyticsType;  // sRubNstRdAnlL: the document's own choice, reset after each run
    uint8_t postingMode;         // tmCrd_PrwMode: the user's automatic postings
};
extern WorkingValues g_working;
// The working value's field by name; null for another name.
MeroFD* WorkingField(const char* name);

// The settings of obligation documents as this module reads them.
extern obligations::DocumentSettings g_settings;

extern PIC* const g_linkedDictionaries[];

}  // namespace velta::savrel
