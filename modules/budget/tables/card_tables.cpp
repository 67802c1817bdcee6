#include "card_tables.h"

#include "budget_fields.h"

namespace velta::budget {

AnlCardRecord g_anlCard;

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

}  // namespace

TableDescr g_anlCardTable = TableDefinition("AnlCard", "БД аналитических картотек", kTableFile, g_cardList,
                                            "QZSRV:\\DAT\\ANLCARD.DT", kCardIndexes);

}  // namespace velta::budget
