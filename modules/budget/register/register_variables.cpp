/*
 * Holds the register's shared variables and the table that gives each of them a field name, so
 * that a query can bind it as a parameter or a result column.
 */
#include "register_variables.h"

#include <strings.h>

namespace velta::budget {

RegisterVariables g_register;

MeroFD g_registerVariables[kRegisterVariableCount] = {
    DataField("sBdjStr_Rcd", &g_register.structure, kTypeLongNumber, 0, 0, "Структура бюджета"),
    DataField("sBdj_Jrn", &g_register.journal, kTypeLongNumber, 0, 0, "Журнал бюджетов"),
    DataField("sBdjStr_Grp", &g_register.group, kTypeLongNumber, 0, 0, "Группа структур"),
    DataField("sBdj_Usr", &g_register.user, kTypeLongNumber, 0, 0, "Пользователь"),
    DataField("sBdj_Firm", &g_register.firm, kTypeLongNumber, 0, 0, "Организация"),
    DataField("sBdj_Otv", &g_register.byCentre, kTypeLongNumber, 0, 0, "Доступ по ЦО"),
    DataField("sBdj_Dat", &g_register.dateFrom, kTypeDate, 0, 0, "Дата с"),
    DataField("sBdj_DatE", &g_register.dateTo, kTypeDate, 0, 0, "Дата по"),
    DataField("sBdj_R", g_register.requisites, kTypeText, kRequisitesLength, 0, "Реквизиты"),
    DataField("sBdj_P", g_register.period, kTypeText, kPeriodTextLength, 0, "Период"),
};

// The name is matched without regard to case, and an unknown one gives null. The field points
// straight into g_register, so a query bound to it reads or overwrites the shared variable itself.
MeroFD* RegisterVariable(const char* name) {
    for (MeroFD& field : g_registerVariables)
        if (strcasecmp(field.name, name) == 0) return &field;
    return nullptr;
}

}  // namespace velta::budget
