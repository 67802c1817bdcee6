/*
 * Holds the commitment being edited in two global structures and describes their members as named
 * fields. The descriptors point straight into the structures, so a value assigned through a field
 * is seen at once by code that reads the member, and the other way round. Other code finds a
 * descriptor by its name, as the exchange with the tables does for each column it copies.
 */
#include "commitment_header.h"

#include <cstring>

#include "table_definition.h"

namespace velta::obligations {

CommitmentHeader g_commitmentHeader;
CommitmentCardValues g_commitmentCard;

namespace {

// References, so the addresses taken in the table below are those of the globals themselves.
CommitmentHeader& h = g_commitmentHeader;
CommitmentCardValues& c = g_commitmentCard;

// The type given to a descriptor must fit its member: kSum goes with int64_t, kDate with uint16_t,
// kByte with uint8_t. A wider type would read and write into the neighbouring member. A new member
// can be reached by name once it has an entry here.
MeroFD g_fields[] = {
    StoredField("sRub_Vc", "Признаки", &h.vc, kByte),
    StoredField("sRub_DcDate", "Дата документа-основания", &h.dcDate, kDate),
    TextField("sRub_DcCd", "Номер документа-основания", h.dcCd),
    TextField("sRub_KAgNm", "Наименование контрагента", h.kAgNm),
    TextField("sRub_KAgEg", "ЕГРПОУ контрагента", h.kAgEg),
    TextField("sRub_KAgCd", "Код контрагента", h.kAgCd),
    TextField("sRub_Other", "Другие существенные условия", h.other),
    TextField("sRub_Predm", "Предмет", h.predm),
    StoredField("sRub_DtD", "Действует до", &h.dtD, kDate),
    StoredField("sRub_DtDBg", "Действует с", &h.dtDBg, kDate),
    StoredField("sRub_DcTpNum", "Номер типа документа-основания", &h.dcTpNum, kInt8),
    StoredField("sRub_DcSm", "Сумма документа-основания", &h.dcSm, kSum),
    StoredField("sRub_DcRcd", "ИД документа-основания", &h.dcRcd, kInt32),
    StoredField("sRub_KAgRcd", "Rcd контрагента", &h.kAgRcd, kInt32),
    StoredField("sRub_OpRcd", "Id операции", &h.opRcd, kInt32),
    TextField("sRub_CellX", "Ячейка X", h.cellX),
    TextField("sRub_CellY", "Ячейка Y", h.cellY),
    StoredField("sRub_KEKVSmI", "Сумма по КЕКВ итоговая", &h.kekvTotal, kSum),
    StoredField("sRub_KEKVPaidI", "Оплачено по КЕКВ итоговая", &h.kekvPaidTotal, kSum),
    StoredField("sRub_KEKVRestI", "Остаток по КЕКВ итоговый", &h.kekvRestTotal, kSum),
    TextField("sRubD_OuNm", "Объект учета", h.ouNm),
    StoredField("sRub_DcSm0", "Сумма документа-основания в его валюте", &h.dcSm0, kSum),
    StoredField("sRub_DcDateTmp", "Дата документа-основания для программы пользователя", &h.dcDateTmp, kDate),
    TextField("sDC_BnkAccOu", nullptr, c.bnkAccOu),
    StoredField("sDC_DcTp", nullptr, &c.dcTp, kByte),
    StoredField("sDC_OpRcd", nullptr, &c.opRcd, kInt32),
    TextField("sDC_DcCd", nullptr, c.dcCd),
    StoredField("sDC_DcSm", nullptr, &c.dcSm, kSum),
    StoredField("sDC_KAgRcd", nullptr, &c.kAgRcd, kInt32),
    TextField("sDC_KAgEG", nullptr, c.kAgEg),
    TextField("sDC_Predm", nullptr, c.predm),
    TextField("sDC_Other", nullptr, c.other),
    StoredField("sDC_ValidDt", nullptr, &c.validDt, kDate),
    StoredField("sDC_ValidDtBg", nullptr, &c.validDtBg, kDate),
    StoredField("sDC_DocDate", nullptr, &c.docDate, kDate),
    StoredField("sDC_FlgClose", nullptr, &c.flgClose, kByte),
    StoredField("sDC_DocRcd", nullptr, &c.docRcd, kInt32),
    StoredField("sDC_AnlOU", nullptr, &c.anlOu, kInt16),
    StoredField("sDC_Rest", nullptr, &c.rest, kSum),
    StoredField("sDC_Paid", nullptr, &c.paid, kSum),
    StoredField("sDC_PrZkp", nullptr, &c.prZkp, kByte),
};

}  // namespace

// The match is exact, case included: "sDC_KAgEG" is found, "sDC_KAgEg" gives null. CopyPairs
// passes the result on without a check, so each name in its pair tables must stand in g_fields.
// The pointer refers to a static entry and stays valid.
MeroFD* CommitmentField(const char* name) {
    for (MeroFD& field : g_fields)
        if (std::strcmp(field.name, name) == 0) return &field;
    return nullptr;
}

}  // namespace velta::obligations
