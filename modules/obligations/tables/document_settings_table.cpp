// PrdDocUsr: the users' document settings, one parameter block per (user, document code).
#include "obligation_tables.h"
#include "table_definition.h"

namespace velta::obligations {

PrdDocUsrRecord g_prdDocUsr;

// Passed as an array together with its size, 1024 bytes; kept out of the anonymous namespace
// because the header exports it by name.
MeroFD g_prdDocUsrBlockField =
    StoredField("L_PrdDocUsr", "Блок параметров настройки", g_prdDocUsr.block, kBlock, sizeof g_prdDocUsr.block);

namespace {

MeroFD g_fields[] = {
    StoredField("PrdUsr_Cd", "Код пользователя", &g_prdDocUsr.cd, kInt32),
    StoredField("PrdUsr_CdDoc", "Код документа", &g_prdDocUsr.cdDoc, kInt16),
};
constexpr FieldList g_list = FieldsOf(g_fields[0], g_fields[1], g_prdDocUsrBlockField);
// One index, number 1, unique over positions 0 and 1 of g_list, so a user has at most one block
// for a document code.
constexpr uint8_t kIndexes[] = {1, 1, Unique(2), 0, 1};

}  // namespace

TableDescr g_prdDocUsrTable = TableDefinition("PrdDocUsr", "Пользовательские настройки (для документов)", kTableFile,
                                              g_list, "QZSRV:DAT\\PRDDCUSR.DT", kIndexes);

}  // namespace velta::obligations
