/*
 * Defines two unrelated tables over global record buffers: the stored analytic cards and a
 * temporary list of receivers by position. Each buffer is bound to its columns by address, and the
 * descriptors at the end join columns, storage and indexes.
 */
#include "card_tables.h"

#include "budget_fields.h"

namespace velta::budget {

AnlCardRecord g_anlCard;
AnlStr2Record g_anlStr2;

namespace {

MeroFD g_cardFields[] = {
    StoredField("AnlCrd_Rcd", "ИД картотеки", &g_anlCard.rcd, kInt32),
    TextField("AnlCrd_Cd", "Код", g_anlCard.cd),
    TextField("AnlCrd_NmS", "Краткое наименование", g_anlCard.nmS),
    TextField("AnlCrd_Nm", "Наименование", g_anlCard.nm),
    StoredField("AnlCrd_NumLvl", "Уровней", &g_anlCard.numLvl, kInt32),
};
constexpr FieldList g_cardList = FieldsOf(g_cardFields);
// 1 AnlCrd_Rcd.
constexpr uint8_t kCardIndexes[] = {0x01, 1, Unique(1), 0};

// The position column is second, and the index refers to it as 1 counting from 0. Its key allows
// duplicates, so two rows may share a position.
MeroFD g_anlStr2Fields[] = {
    StoredField("AnlCrdR_Iteration", "Итерация", &g_anlStr2.iteration, kInt8),
    StoredField("AnlStr2_Nmr", "Позиция", &g_anlStr2.nmr, kInt8),
    StoredField("AnlStr2_Cd", "Реквизит", &g_anlStr2.cd, kInt16),
    TextField("AnlStr2_Nm", "Наименование", g_anlStr2.nm),
    StoredField("AnlStr2_Flag", "Признак", &g_anlStr2.flag, kInt8),
};
constexpr FieldList g_anlStr2List = FieldsOf(g_anlStr2Fields);
// 1 AnlStr2_Nmr.
constexpr uint8_t kAnlStr2Indexes[] = {0x01, 1, Duplicates(1), 1};

}  // namespace

// A temporary table has no file, hence the null path where the card table names one.
TableDescr g_anlStr2Table = TableDefinition("A_AnlStr2", "Массив структуры трансформанта аналитики 2", kTableTemporary,
                                            g_anlStr2List, nullptr, kAnlStr2Indexes);
TableDescr g_anlCardTable = TableDefinition("AnlCard", "БД аналитических картотек", kTableFile, g_cardList,
                                            "QZSRV:\\DAT\\ANLCARD.DT", kCardIndexes);

}  // namespace velta::budget
