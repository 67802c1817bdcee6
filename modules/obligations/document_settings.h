// The settings of obligation documents: the parameter block of the PrdDocUsr row (0, 35) that the
// editors of legal and financial obligations share, read into an ObligationCargo. Each module keeps
// one object (its setting fields) and its own cargo.
#pragma once

#include <cstdint>

#include "obligation_cargo.h"
#include "table_definition.h"
#include "velta/abi/fd.h"

namespace velta::obligations {

class DocumentSettings {
public:
    // Constant-initialised, so the dictionaries built at load time already find the fields.
    constexpr DocumentSettings();
    DocumentSettings(const DocumentSettings&) = delete;
    DocumentSettings& operator=(const DocumentSettings&) = delete;

    // Fills the record from the settings row; 1 when the row exists, else 0.
    int Load(ObligationCargo& cargo);
    // Writes the settings back into the row, each field only when this module changed it since its
    // last load, so one user's choice does not revert another's; then refreshes the module's record.
    int Save(ObligationCargo& moduleCargo);
    // The setting fields, null-terminated; the settings dialog and the script language find them by name.
    MeroFD* const* Fields() const { return list_; }

private:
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
    static constexpr int kFieldCount = 26;

    void CopyInto(ObligationCargo& cargo) const;
    bool ReadRow();

    SettingValues values_{};
    SettingValues loaded_{};  // the values as the row held them at the last load
    MeroFD fields_[kFieldCount];
    MeroFD* list_[kFieldCount + 1];
};

constexpr DocumentSettings::DocumentSettings()
    : fields_{
          StoredField("sRub_KAgRcd", "Ид контрагента", &values_.counterparty, kInt32),
          StoredField("sRubNstRd", "Переключатель для настройки", &values_.selector, kByte),
          StoredField("sRubNstRdDt", "Радиокнопка для настройки даты по умолчанию", &values_.defaultDate, kByte),
          StoredField("sRub_DcTpNum", "Номер типа документа", &values_.docTypeNumber, kByte),
          StoredField("sRub_DcJrnRcdO", "ID журнала(OLD)", &values_.oldJournal, kByte),
          StoredField("sRubNstRdCont", "Радиокнопка для контроля сумм", &values_.distributionControl, kByte),
          StoredField("sRubNstRdNmr", "Радиокнопка для форм. номера юр.об.", &values_.commitmentNumbering, kByte),
          StoredField("sRubNstRdNmrF", "Радиокнопка для форм. номера фин.об.", &values_.obligationNumbering, kByte),
          StoredField("sRubNstRdAvt", "Радиокнопка для автозаполнения", &values_.autoNoteDate, kByte),
          StoredField("sRubNstAvtDay", "Автозаполнение (дни)", &values_.autoNoteDays, kInt8),
          StoredField("sRubNstRdAnlT", "Радиокнопка для типа создаваемой аналитики фин обязательств",
                      &values_.analyticsType, kByte),
          StoredField("sRubNstKEKVCd", "Код КЕКВ для корректировки сумм аналитики", &values_.kekvCode, kInt16),
          StoredField("sRubNstPtnSch", "Радиокнопка Контроль расчетного счета контрагента по документу-основанию",
                      &values_.checkAccount, kByte),
          StoredField("sRubNstRdAnlS", "Радиокнопка для выбора типа справочника КЕКВ", &values_.kekvDictionary, kByte),
          StoredField("sRub_DcJrnRcd", "ID журнала", &values_.journal, kInt32),
          StoredField("sRub_DcJrnRcdLV", "ID журнала(последнего выбранного)", &values_.lastJournal, kInt32),
          StoredField("sRubNstAvtDt", "Автозаполнение (дата)", &values_.autoNoteFixedDate, kDate),
          StoredField("sRubNstKEKVDt", "Радиокнопка для настройки даты примечания в КЕКВ", &values_.useFixedNoteDate,
                      kByte),
          StoredField("sRubNstShowNO", "Снять ограничение по КВК для Не публиковать (НО)  ", &values_.showUnpublished,
                      kByte),
          StoredField("sRubNstInsFnSh", "Создавать фин.об. с разноской по шифрам, на сумму остатка",
                      &values_.insertByCodes, kByte),
          StoredField("sRubNstRpFnSDc", "Подставлять сумму разноски фин.об. из суммы документа основания",
                      &values_.sumFromBaseDocument, kByte),
          StoredField("sRubNstN7DayLm", "Не ограничивать выбор документов фин.обязательств по дате ( 7дн.)",
                      &values_.noSevenDayLimit, kByte),
          StoredField("sRubNstInsPPNull", "Не создавать разноску аналитики с нулевыми суммами в П/П",
                      &values_.noZeroAnalytics, kByte),
          StoredField("sRubNstCpyNaznPP", "Копировать назначение платежа из фин.об. в П/П", &values_.copyPurpose,
                      kByte),
          StoredField("sRubCtrlSumSmt", "Контоль сумм обязательств по смете", &values_.controlByEstimate, kByte),
          StoredField("sRubCrossNum", "Сквозная нумерация реестров обязательств в разрезе всех счетов",
                      &values_.crossNumbering, kByte),
      } {
    for (int i = 0; i < kFieldCount; ++i) list_[i] = &fields_[i];
    list_[kFieldCount] = nullptr;
}

}  // namespace velta::obligations
