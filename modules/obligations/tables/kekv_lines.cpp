// The KEKV lines: RubFKEK (stored), TRubFKEK (the open obligation's breakdown, sharing RubFKEK's
// descriptors so one record buffer serves both) and tmKEKV (the legal commitment's lines).
#include "obligation_tables.h"
#include "table_definition.h"

namespace velta::obligations {

// RubFKEK and TRubFKEK both work through this buffer, so loading a line from one replaces the
// current line of the other. It also lets a line pass between them without copying the shared
// members. Two differences matter then: smRest, kekvNmr, kekvCd, rcdScrk and smScrk are not in the
// stored list and keep their previous values after a stored line is read, and rcdOu is not in the
// working list, so it has to be set before a working line is stored.
KekvLineRecord g_kekvLine;
CommitmentKekvRecord g_commitmentKekv;
// Kept outside both records because the working list and the tmKEKV list use the same descriptor
// for it; loading a line of either table changes the name seen through the other.
char g_kekvName[TextBytes(50)];

namespace {
// These short names stay local to this file; legal_commitments.cpp has its own k, bound to a
// different record.
KekvLineRecord& k = g_kekvLine;
CommitmentKekvRecord& c = g_commitmentKekv;
}  // namespace

// This descriptor and the next two are named directly by other code through the header, so they
// stand apart from g_stored with external linkage. The first two belong to both line tables, the
// rest to TRubFKEK alone.
MeroFD g_kekvSmField = StoredField("RubFKEK_Sm", "Сумма разноски", &k.sm, kSum);
MeroFD g_kekvSmOplField = StoredField("RubFKEK_SmOpl", "Сумма оплаты", &k.smOpl, kSum);
MeroFD g_kekvSmRestField = StoredField("RubFKEK_SmRest", "Остаток оплатить по шифру", &k.smRest, kSum);

namespace {

// Positions in g_stored, in a namespace of their own so that none hides a field type (kDate).
namespace at {
// Must list the entries of g_stored in the same order; a row added to one without the other makes
// the lists below pick wrong columns. These numbers are not table positions: kOwP is 7 here, but
// RubFKEK_OwP is field 9 of RubFKEK, because the two sums are put in before it.
enum : size_t { kRcd, kFinRcd, kKekRcd, kRecRcd, kKekNpp, kYear, kRcdOu, kOwP, kRkRcd, kSmb, kDate };
}  // namespace at
MeroFD g_stored[] = {
    StoredField("RubFKEK_Rcd", "Rcd", &k.rcd, kInt32),
    StoredField("RubFKEK_FinRcd", "Rcd фин обязательства", &k.finRcd, kInt32),
    StoredField("RubFKEK_KEKRcd", "Rcd кекв", &k.kekRcd, kInt32),
    StoredField("RubFKEK_RecRcd", "Rcd юр обязательства", &k.recRcd, kInt32),
    StoredField("RubFKEK_KEKNpp", "Номер фин обязательства", &k.kekNpp, kInt16),
    StoredField("RubFKEK_Year", "Год дня фин обязательства", &k.year, kInt16),
    StoredField("RubFKEK_RcdOU", "Ид объекта учета", &k.rcdOu, kInt16),
    StoredField("RubFKEK_OwP", "В т.ч. предварительная оплата", &k.owP, kSum),
    StoredField("RubFKEK_RKRcd", "Ссылка на RubKEK", &k.rkRcd, kInt32),
    StoredField("RubFKEK_Smb", "Символ совпадения КЕКВ", &k.smb, kInt8),
    StoredField("RubFKEK_Date", "Примечание (Дата)", &k.date, kDate),
};

// Picked by plain number below: entry 2, the name, also goes into the tmKEKV list. A new row
// belongs at the end, or those numbers must be changed.
MeroFD g_working[] = {
    StoredField("sRub_KEKVNmr", "Номер КЕКВ", &k.kekvNmr, kInt16),
    TextField("sRub_KEKVCd", "Код КЕКВ", k.kekvCd),
    TextField("sRub_KEKVNm", "Наименование КЕКВ", g_kekvName),
    StoredField("RubFKEK_RcdSCRK", "RcdSCRK в разрезе сокращенных КЕКВ", &k.rcdScrk, kInt32),
    StoredField("RubFKEK_SmSCRK", "Сумма разноски в разрезе сокращенных КЕКВ", &k.smScrk, kSum),
};

// The order here defines the positions used by kStoredIndexes, counted from 0. The run 8,
// Duplicates(3), 6, 5, 4 is index 8 with three parts: RubFKEK_RcdOU, RubFKEK_Year and
// RubFKEK_KEKNpp. A field put in before them shifts the bytes that must be written.
constexpr FieldList g_storedList =
    FieldsOf(g_stored[at::kRcd], g_stored[at::kFinRcd], g_stored[at::kKekRcd], g_stored[at::kRecRcd],
             g_stored[at::kKekNpp], g_stored[at::kYear], g_stored[at::kRcdOu], g_kekvSmField, g_kekvSmOplField,
             g_stored[at::kOwP], g_stored[at::kRkRcd], g_stored[at::kSmb], g_stored[at::kDate]);

// 1 Rcd; 2 FinRcd, KEKRcd; 3 RecRcd, KEKRcd; 4 KEKNpp; 5 Year, KEKNpp; 6 Year; 7 FinRcd, KEKNpp;
// 8 RcdOU, Year, KEKNpp; 9 KEKRcd.
constexpr uint8_t kStoredIndexes[] = {9,
                                      1,
                                      Unique(1),
                                      0,
                                      2,
                                      Duplicates(2),
                                      1,
                                      2,
                                      3,
                                      Duplicates(2),
                                      3,
                                      2,
                                      4,
                                      Duplicates(1),
                                      4,
                                      5,
                                      Duplicates(2),
                                      5,
                                      4,
                                      6,
                                      Duplicates(1),
                                      5,
                                      7,
                                      Duplicates(2),
                                      1,
                                      4,
                                      8,
                                      Duplicates(3),
                                      6,
                                      5,
                                      4,
                                      9,
                                      Duplicates(1),
                                      2};

// The same descriptors in another order, so index bytes cannot be carried over from the stored
// table: position 2 is RubFKEK_KEKRcd there and RubFKEK_Rcd here. The unique index on it means
// that each working line needs an Rcd of its own, new lines included.
constexpr FieldList g_workingList = FieldsOf(
    g_stored[at::kKekRcd], g_stored[at::kKekNpp], g_stored[at::kRcd], g_stored[at::kFinRcd], g_stored[at::kYear],
    g_kekvSmField, g_kekvSmOplField, g_stored[at::kOwP], g_stored[at::kRkRcd], g_stored[at::kRecRcd], g_kekvSmRestField,
    g_stored[at::kSmb], g_stored[at::kDate], g_working[0], g_working[1], g_working[2], g_working[3], g_working[4]);

// 1 KEKRcd; 2 KEKNpp; 3 Rcd (unique).
constexpr uint8_t kWorkingIndexes[] = {3, 1, Duplicates(1), 0, 2, Duplicates(1), 1, 3, Unique(1), 2};

// Array places and table positions part after entry 11: the shared name takes position 12, so
// KEKV_RcdSCRK, entry 12 here, is field 13 of the table, and KEKV_SmSCRK is field 14. With the
// name the list has the 15 fields that kCommitmentKekvFieldCount promises.
MeroFD g_commitment[] = {
    TextField("KEKV_Cd", "Код КЕКВ", c.cd),
    StoredField("KEKV_KEKRcd", "Ид КЕКВ", &c.kekRcd, kInt32),
    StoredField("KEKV_KEKVNpp", "Номер KEK", &c.kekvNpp, kInt16),
    StoredField("KEKV_Otz", "Отзыв", &c.otz, kInt16),
    StoredField("KEKV_Rcd", "Rcd записи", &c.rcd, kInt32),
    StoredField("KEKV_Sm", "Сумма КЕКВ", &c.sm, kSum),
    StoredField("KEKV_Paid", "Оплачено по КЕКВ", &c.paid, kSum),
    StoredField("KEKV_Rest", "Остаток оплатить по КЕКВ", &c.rest, kSum),
    StoredField("KEKV_OwP", "В т.ч. предоплата", &c.owP, kSum),
    TextField("KEKV_RegNum", "Номер регистрации", c.regNum),
    StoredField("KEKV_RegDat", "Дата регистрации", &c.regDat, kDate),
    StoredField("KEKV_EraseFlg", "Флаг удаления для вирт. записей", &c.eraseFlg, kInt8),
    StoredField("KEKV_RcdSCRK", "RcdSCRK в разрезе сокращенных КЕКВ", &c.rcdScrk, kInt32),
    StoredField("KEKV_SmSCRK", "Сумма разноски в разрезе сокращенных КЕКВ", &c.smScrk, kSum),
};

}  // namespace

// Exported as an object, not a pointer, so the temporary-table definitions stay constant expressions.
extern const FieldList<kCommitmentKekvFieldCount> g_commitmentKekvList =
    FieldsOf(g_commitment[0], g_commitment[1], g_commitment[2], g_commitment[3], g_commitment[4], g_commitment[5],
             g_commitment[6], g_commitment[7], g_commitment[8], g_commitment[9], g_commitment[10], g_commitment[11],
             g_working[2], g_commitment[12], g_commitment[13]);

// 1 KEKV_Cd; 2 KEKV_KEKRcd; 3 KEKV_KEKVNpp, KEKV_Otz; 4 KEKV_Rcd. A KEKV may have several lines: a
// head grouped across a year end has one of each year.
const uint8_t kCommitmentKekvIndexes[] = {4, 1, Duplicates(1), 0, 2, Duplicates(1), 1, 3, Duplicates(2), 2,
                                          3, 4, Duplicates(1), 4};

TableDescr g_rubFkekTable = TableDefinition("RubFKEK", "Разноска фин. обязательств", kTableFile, g_storedList,
                                            "QZSRV:DAT\\RUBFKEK.DT", kStoredIndexes);
// A temporary table has no file, hence the null path.
TableDescr g_tRubFkekTable =
    TableDefinition("TRubFKEK", "Разноска фин. обязательств", kTableTemporary, g_workingList, nullptr, kWorkingIndexes);

}  // namespace velta::obligations
