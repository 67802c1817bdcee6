/*
 * Keeps the obligation settings in step between one PrdDocUsr row, the setting fields and the
 * cargo records. Loading unpacks the row's parameter block into g_settings through the field list,
 * corrects two values, fills the cargo and remembers the result in g_loaded. Saving reads the row
 * again, lays over it the fields that differ from g_loaded and writes it back. A load must
 * therefore come before a save, or there is no baseline to compare with.
 */
#include "document_settings.h"

#include <cstring>

#include "obligation_tables.h"
#include "table_definition.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/fields.h"
#include "velta/tables.h"

namespace velta::brasko {

obligations::ObligationCargo g_cargo;

namespace {

namespace ob = obligations;
using ob::StoredField;

constexpr int16_t kSettingsDocCode = 35;  // one row serves both obligation editors

// A new setting needs a member here, a StoredField in g_fields to be read and saved, and a line in
// CopyIntoCargo to reach the editor. Two members, selector and oldJournal, stay out of the cargo.
struct SettingValues {
    int32_t counterparty;
    uint8_t selector;
    uint8_t defaultDate;
    uint8_t docTypeNumber;
    uint8_t oldJournal;
    uint8_t distributionControl;
    uint8_t commitmentNumbering;
    uint8_t obligationNumbering;
    uint8_t autoNoteDate;
    int8_t autoNoteDays;
    uint8_t analyticsType;
    int16_t kekvCode;
    uint8_t checkAccount;
    uint8_t kekvDictionary;
    int32_t journal;
    int32_t lastJournal;
    uint16_t autoNoteFixedDate;
    uint8_t useFixedNoteDate;
    uint8_t showUnpublished;
    uint8_t insertByCodes;
    uint8_t sumFromBaseDocument;
    uint8_t noSevenDayLimit;
    uint8_t noZeroAnalytics;
    uint8_t copyPurpose;
    uint8_t controlByEstimate;
    uint8_t crossNumbering;
};

SettingValues g_settings;
SettingValues& s = g_settings;
SettingValues g_loaded;  // the values as the row held them at the last load

// Each storage pointer must lead into g_settings, because SavePrdDocUsr takes its distance from
// the start of that struct to find the same member in the other copies.
MeroFD g_fields[] = {
    StoredField("sRub_KAgRcd", "Ид контрагента", &s.counterparty, ob::kInt32),
    StoredField("sRubNstRd", "Переключатель для настройки", &s.selector, ob::kByte),
    StoredField("sRubNstRdDt", "Радиокнопка для настройки даты по умолчанию", &s.defaultDate, ob::kByte),
    StoredField("sRub_DcTpNum", "Номер типа документа", &s.docTypeNumber, ob::kByte),
    StoredField("sRub_DcJrnRcdO", "ID журнала(OLD)", &s.oldJournal, ob::kByte),
    StoredField("sRubNstRdCont", "Радиокнопка для контроля сумм", &s.distributionControl, ob::kByte),
    StoredField("sRubNstRdNmr", "Радиокнопка для форм. номера юр.об.", &s.commitmentNumbering, ob::kByte),
    StoredField("sRubNstRdNmrF", "Радиокнопка для форм. номера фин.об.", &s.obligationNumbering, ob::kByte),
    StoredField("sRubNstRdAvt", "Радиокнопка для автозаполнения", &s.autoNoteDate, ob::kByte),
    StoredField("sRubNstAvtDay", "Автозаполнение (дни)", &s.autoNoteDays, ob::kInt8),
    StoredField("sRubNstRdAnlT", "Радиокнопка для типа создаваемой аналитики фин обязательств", &s.analyticsType,
              ob::kByte),
    StoredField("sRubNstKEKVCd", "Код КЕКВ для корректировки сумм аналитики", &s.kekvCode, ob::kInt16),
    StoredField("sRubNstPtnSch", "Радиокнопка Контроль расчетного счета контрагента по документу-основанию",
              &s.checkAccount, ob::kByte),
    StoredField("sRubNstRdAnlS", "Радиокнопка для выбора типа справочника КЕКВ", &s.kekvDictionary, ob::kByte),
    StoredField("sRub_DcJrnRcd", "ID журнала", &s.journal, ob::kInt32),
    StoredField("sRub_DcJrnRcdLV", "ID журнала(последнего выбранного)", &s.lastJournal, ob::kInt32),
    StoredField("sRubNstAvtDt", "Автозаполнение (дата)", &s.autoNoteFixedDate, ob::kDate),
    StoredField("sRubNstKEKVDt", "Радиокнопка для настройки даты примечания в КЕКВ", &s.useFixedNoteDate, ob::kByte),
    StoredField("sRubNstShowNO", "Снять ограничение по КВК для Не публиковать (НО)  ", &s.showUnpublished, ob::kByte),
    StoredField("sRubNstInsFnSh", "Создавать фин.об. с разноской по шифрам, на сумму остатка", &s.insertByCodes,
              ob::kByte),
    StoredField("sRubNstRpFnSDc", "Подставлять сумму разноски фин.об. из суммы документа основания",
              &s.sumFromBaseDocument, ob::kByte),
    StoredField("sRubNstN7DayLm", "Не ограничивать выбор документов фин.обязательств по дате ( 7дн.)",
              &s.noSevenDayLimit, ob::kByte),
    StoredField("sRubNstInsPPNull", "Не создавать разноску аналитики с нулевыми суммами в П/П", &s.noZeroAnalytics,
              ob::kByte),
    StoredField("sRubNstCpyNaznPP", "Копировать назначение платежа из фин.об. в П/П", &s.copyPurpose, ob::kByte),
    StoredField("sRubCtrlSumSmt", "Контоль сумм обязательств по смете", &s.controlByEstimate, ob::kByte),
    StoredField("sRubCrossNum", "Сквозная нумерация реестров обязательств в разрезе всех счетов", &s.crossNumbering,
              ob::kByte),
};
constexpr FieldList g_list = FieldsOf(g_fields);

void CopyIntoCargo(ob::ObligationCargo& cargo) {
    cargo.defaultCounterparty = s.counterparty;
    cargo.defaultDate = s.defaultDate;
    cargo.docTypeNumber = s.docTypeNumber;
    // The cast keeps the low 16 bits, so 70000 would become 4464; lastJournal below is passed on
    // without a cast.
    cargo.journal = static_cast<uint16_t>(s.journal);
    cargo.distributionControl = s.distributionControl;
    cargo.commitmentNumbering = s.commitmentNumbering;
    cargo.obligationNumbering = s.obligationNumbering;
    cargo.autoNoteDate = s.autoNoteDate;
    cargo.autoNoteDays = s.autoNoteDays;
    cargo.analyticsType = s.analyticsType;
    // The cast turns -1 into 65535 before the assignment.
    cargo.kekvCode = static_cast<uint16_t>(s.kekvCode);  // zero-extended
    cargo.checkAccount = s.checkAccount;
    cargo.kekvDictionary = s.kekvDictionary;
    cargo.lastJournal = s.lastJournal;
    cargo.autoNoteFixedDate = s.autoNoteFixedDate;
    cargo.useFixedNoteDate = s.useFixedNoteDate;
    cargo.showUnpublished = s.showUnpublished;
    cargo.insertByCodes = s.insertByCodes;
    cargo.sumFromBaseDocument = s.sumFromBaseDocument;
    cargo.noSevenDayLimit = s.noSevenDayLimit;
    cargo.noZeroAnalytics = s.noZeroAnalytics;
    cargo.copyPurpose = s.copyPurpose;
    cargo.controlByEstimate = s.controlByEstimate;
    cargo.crossNumbering = s.crossNumbering;
}

// Positions PrdDocUsr on the settings row and reads its values into the setting fields; false,
// with the fields cleared, when there is no row.
bool ReadSettingsRow() {
    // Index 1 is searched by the values standing in the record buffer, so both key parts are set
    // before XGetKey.
    TableDescr* table = &ob::g_prdDocUsrTable;
    rt::XSelectIndex(table, 1);
    ob::g_prdDocUsr.cd = 0;
    ob::g_prdDocUsr.cdDoc = kSettingsDocCode;
    // Cleared before the lookup, so that a missing row cannot leave the values of an earlier load
    // in the fields.
    s = {};
    if (rt::XGetKey(table, __FILE_NAME__, __LINE__) == 0) return false;
    maltorn::s_RestoreRkBlk_(&ob::g_prdDocUsrBlockField, g_list);
    return true;
}

}  // namespace

int LoadPrdDocUsrCargo(ob::ObligationCargo& cargo) {
    cargo = {};
    const bool found = ReadSettingsRow();
    if (found) {
        // A row that holds just the old one-byte journal number still yields a journal: with
        // journal 0 and oldJournal 7, journal becomes 7. A journal already set wins.
        if (s.journal == 0 && s.oldJournal != 0) s.journal = s.oldJournal;
        CopyIntoCargo(cargo);
    }
    // Stands outside the found branch because a missing row leaves 0 here. Both 0 and 4 become 1,
    // while 2 stays 2, in the setting and in the cargo alike.
    if (s.distributionControl < 1 || s.distributionControl > 3) {
        s.distributionControl = 1;
        cargo.distributionControl = 1;
    }
    // Taken after the corrections above, so they do not count as changes when SavePrdDocUsr
    // compares.
    g_loaded = s;
    return found ? 1 : 0;
}

int SavePrdDocUsr() {
    // Must be copied first: ReadSettingsRow clears g_settings and refills it from the row, which
    // would wipe out the edits.
    const SettingValues mine = s;
    const bool exists = ReadSettingsRow();
    for (MeroFD* const* field = g_list; *field != nullptr; ++field) {
        // The byte offset of the member within SettingValues. For defaultDate it is 5, after the
        // four bytes of counterparty and the one of selector.
        const ptrdiff_t at = static_cast<const char*>((*field)->storage) - reinterpret_cast<const char*>(&s);
        const size_t size = rt::XFldSize(*field, 0);
        const char* changed = reinterpret_cast<const char*>(&mine) + at;
        // Suppose autoNoteDays was loaded as 5 and the row now holds 7. If it is still 5 here, the
        // 7 stays; if it was set to 10 here, 10 replaces the 7. When both sides changed a field,
        // this save wins.
        if (std::memcmp(changed, reinterpret_cast<const char*>(&g_loaded) + at, size) != 0)
            std::memcpy(reinterpret_cast<char*>(&s) + at, changed, size);
    }
    // Packs the merged fields into the block of the record buffer, so it has to precede the update
    // or insert that writes the buffer out.
    maltorn::s_SaveRkBlk_(&ob::g_prdDocUsrBlockField, g_list);
    if (exists) {
        rt::XUpdate(&ob::g_prdDocUsrTable);
    } else {
        // The key is set again so that the new row is stored where ReadSettingsRow looks for it.
        ob::g_prdDocUsr.cd = 0;
        ob::g_prdDocUsr.cdDoc = kSettingsDocCode;
        rt::XInsert(&ob::g_prdDocUsrTable);
    }
    // The merged values become the new baseline, so a second save compares against what was just
    // written, including values taken over from the row.
    g_loaded = s;
    CopyIntoCargo(g_cargo);
    return 0;
}

// The list points at the live g_settings, so a write through it takes effect there at once but
// reaches the row and g_cargo only through SavePrdDocUsr.
MeroFD* const* SettingFields() { return g_list; }

// Besides filling the given record, a call reloads g_settings and g_loaded, so setting edits not
// yet saved are replaced by the row's values.
int s_LoadBAcCargoFinOb_(ob::ObligationCargo* cargo, int32_t) {
    if (cargo == nullptr) return 0;
    return LoadPrdDocUsrCargo(*cargo);
}

}  // namespace velta::brasko
