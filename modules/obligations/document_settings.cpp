/*
 * Reads the shared settings row into named fields, hands the values to a module as a cargo record,
 * and writes changes back. The row's parameter block is unpacked and packed through the field
 * list, whose descriptors point into values_. A second copy, loaded_, remembers the state after
 * the last load or save, and Save compares against it to tell this module's changes from those
 * others made to the row. Load therefore has to come before the fields are edited and saved.
 */
#include "document_settings.h"

#include <cstddef>
#include <cstring>

#include "obligation_tables.h"
#include "table_definition.h"
#include "velta/fields.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/tables.h"

namespace velta::obligations {
namespace {

constexpr int16_t kSettingsDocCode = 35;  // one row serves both obligation editors

}  // namespace

void DocumentSettings::CopyInto(ObligationCargo& cargo) const {
    cargo.defaultCounterparty = values_.counterparty;
    cargo.defaultDate = values_.defaultDate;
    cargo.docTypeNumber = values_.docTypeNumber;
    cargo.journal = static_cast<uint16_t>(values_.journal);
    cargo.distributionControl = values_.distributionControl;
    cargo.commitmentNumbering = values_.commitmentNumbering;
    cargo.obligationNumbering = values_.obligationNumbering;
    cargo.autoNoteDate = values_.autoNoteDate;
    cargo.autoNoteDays = values_.autoNoteDays;
    cargo.analyticsType = values_.analyticsType;
    // A stored -1 becomes 65535.
    cargo.kekvCode = static_cast<uint16_t>(values_.kekvCode);  // zero-extended
    cargo.checkAccount = values_.checkAccount;
    cargo.kekvDictionary = values_.kekvDictionary;
    cargo.lastJournal = values_.lastJournal;
    cargo.autoNoteFixedDate = values_.autoNoteFixedDate;
    cargo.useFixedNoteDate = values_.useFixedNoteDate;
    cargo.showUnpublished = values_.showUnpublished;
    cargo.insertByCodes = values_.insertByCodes;
    cargo.sumFromBaseDocument = values_.sumFromBaseDocument;
    cargo.noSevenDayLimit = values_.noSevenDayLimit;
    cargo.noZeroAnalytics = values_.noZeroAnalytics;
    cargo.copyPurpose = values_.copyPurpose;
    cargo.controlByEstimate = values_.controlByEstimate;
    cargo.crossNumbering = values_.crossNumbering;
}

// Positions PrdDocUsr on the settings row and reads its values into the setting fields; false,
// with the fields cleared, when there is no row.
bool DocumentSettings::ReadRow() {
    TableDescr* table = &g_prdDocUsrTable;
    rt::XSelectIndex(table, 1);
    // The lookup takes its key from the record buffer, so both parts are set before XGetKey.
    g_prdDocUsr.cd = 0;
    g_prdDocUsr.cdDoc = kSettingsDocCode;
    values_ = {};
    if (rt::XGetKey(table, __FILE_NAME__, __LINE__) == 0) return false;
    maltorn::s_RestoreRkBlk_(&g_prdDocUsrBlockField, list_);
    return true;
}

int DocumentSettings::Load(ObligationCargo& cargo) {
    cargo = {};
    const bool found = ReadRow();
    if (found) {
        // The older one-byte number counts just when the newer is 0: 0 and 7 give 7, while 300 and
        // 7 stay 300.
        if (values_.journal == 0 && values_.oldJournal != 0) values_.journal = values_.oldJournal;
        CopyInto(cargo);
    }
    // Values other than 1, 2 and 3 become 1, which includes the 0 left by a missing row. The cargo
    // is set as well, because CopyInto has already run or, without a row, does not run at all.
    if (values_.distributionControl < 1 || values_.distributionControl > 3) {
        values_.distributionControl = 1;
        cargo.distributionControl = 1;
    }
    // Taken after the corrections above, so Save does not mistake them for changes made by the
    // user.
    loaded_ = values_;
    return found ? 1 : 0;
}

int DocumentSettings::Save(ObligationCargo& moduleCargo) {
    // Must be copied before ReadRow, which overwrites values_ with what the row holds now.
    const SettingValues mine = values_;
    const bool exists = ReadRow();
    const auto* base = reinterpret_cast<const char*>(&values_);
    for (MeroFD* const* field = list_; *field != nullptr; ++field) {
        // The field's offset within values_ is valid in mine and loaded_ too, as all three have
        // the same type. If 5 was loaded and the row now holds 7, an untouched 5 leaves the 7,
        // while an edited 6 replaces it.
        const ptrdiff_t at = static_cast<const char*>((*field)->storage) - base;
        const size_t size = rt::XFldSize(*field, 0);
        const char* changed = reinterpret_cast<const char*>(&mine) + at;
        if (std::memcmp(changed, reinterpret_cast<const char*>(&loaded_) + at, size) != 0)
            std::memcpy(reinterpret_cast<char*>(&values_) + at, changed, size);
    }
    maltorn::s_SaveRkBlk_(&g_prdDocUsrBlockField, list_);
    if (exists) {
        rt::XUpdate(&g_prdDocUsrTable);
    } else {
        // The new row gets the key ReadRow looks for, so the next load finds it.
        g_prdDocUsr.cd = 0;
        g_prdDocUsr.cdDoc = kSettingsDocCode;
        rt::XInsert(&g_prdDocUsrTable);
    }
    // The next Save then counts changes from what was just written.
    loaded_ = values_;
    CopyInto(moduleCargo);
    return 0;
}

}  // namespace velta::obligations
