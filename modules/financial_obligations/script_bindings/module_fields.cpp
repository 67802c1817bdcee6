/*
 * Holds the module-wide fields through which bindings hand 8-byte numbers and texts to a script.
 * Each field points at static storage of its own, so an answer outlives the call that wrote it.
 * Bindings share these fields, so a later call through the same one replaces the earlier answer.
 */
#include "script_bindings/module_fields.h"

#include <cstdint>
#include <cstring>

#include "velta/abi/utf8.h"
#include "velta/values.h"

namespace velta::brasko::bindings {
namespace {

// Each wide field owns one slot, 0 to 10. A new field needs a larger array and an unused index, or
// two fields would overwrite each other.
int64_t g_values[11];
char g_itemText[TextBytes(50)];
char g_partnerText[TextBytes(50)];
char g_currencyText[TextBytes(3)];
char g_noteText[TextBytes(255)];

constexpr MeroFD Wide(const char* name, int64_t& value, uint8_t decimals = 0, const char* caption = nullptr) {
    return DataField(name, &value, kTypeSum, 8, decimals, caption);
}

}  // namespace

MeroFD g_wideFirst = Wide("I8Fld1", g_values[0]);
MeroFD g_wideSecond = Wide("I8Fld2", g_values[1]);
MeroFD g_cardResult = Wide("I8Ret", g_values[2]);
MeroFD g_accountResult = Wide("I8Ret", g_values[3]);
MeroFD g_flowResult = Wide("I8Ret", g_values[4]);
MeroFD g_tableResult = Wide("FTBL_A_I8Ret", g_values[5]);
MeroFD g_contractResult = Wide("pRet", g_values[6]);
MeroFD g_taxSum = Wide("stSUMTAXD", g_values[7], 6, "Внутреннее поле для расчета суммы налога");
MeroFD g_documentRate = Wide("stDOCVALCUR", g_values[8], 8, "Курс валюты");
MeroFD g_entryCurrency = Wide("gCur", g_values[9], 2);
MeroFD g_entrySum = Wide("gSm", g_values[10], 6);
MeroFD g_item = DataField("stITEM", g_itemText, kTypeText, 50, 0, "Код шифра");
MeroFD g_partnerName = DataField("stPTNNM", g_partnerText, kTypeText, 50, 0, "Наименование контрагента");
MeroFD g_documentCurrency = DataField("stDOCVAL", g_currencyText, kTypeText, 3, 0, "Код валюты");
MeroFD g_documentNote = DataField("stDOCNOTE", g_noteText, kTypeText, 255, 0, "Наименование");

MeroFD* WideField(int index) { return index == 0 ? &g_wideFirst : &g_wideSecond; }

// Clears what an earlier call left behind, except in g_item, whose content survives into the next
// call.
void PrepareAnswerField(MeroFD* field) {
    if (field != &g_item) rt::XClearFld(field);
}

std::vector<FdHead*> FinancingFields() { return {&g_taxSum, &g_item, &g_partnerName}; }
std::vector<FdHead*> MoneyFlowFields() { return {&g_documentRate, &g_documentCurrency, &g_documentNote}; }

}  // namespace velta::brasko::bindings
