/*
 * Supplies the date and number of a new change certificate and checks the entries when the form is
 * confirmed. Both public functions work on the KshChanges buffer and pass its fields straight to
 * the queries and the numbering service, so the buffer must hold the certificate before either is
 * called. The service is used through the handle the caller gives, once to draw a number and once
 * to test for a duplicate.
 */
#include "certificate_header.h"

#include <cstdlib>
#include <string>

#include "bilingual.h"
#include "estimate_tables.h"
#include "module_fields.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "table_definition.h"
#include "velta/abi/procs/numbering.h"
#include "velta/boxes.h"
#include "velta/dates.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/text.h"
#include "window_statements.h"

namespace velta::estimates {

namespace {

using obligations::Bilingual;
using obligations::FieldOf;
using obligations::InLanguage;

rt::Proxy<decl::maltorn::s_TestDupNumber_> s_TestDupNumber_;
rt::Proxy<decl::brisel::s_IsDocNumerable_> s_IsDocNumerable_;
rt::Proxy<decl::brisel::s_DocNmrSetPartValues_> s_DocNmrSetPartValues_;
rt::Proxy<decl::brisel::s_GetDocNumberPrm_> s_GetDocNumberPrm_;

// The number register's table kind and part count for change certificates.
constexpr int kRegisterKind = 3;
// The two parts are the estimate and the network code that NumberNewCertificate hands over.
constexpr int kRegisterParts = 2;
constexpr uint32_t kLargestRegisterNumber = 999;

constexpr Bilingual kWarning = {"Внимание!", "Увага!"};
constexpr Bilingual kWrongDate = {"Введена неверная дата!", "Введена некорректна дата!"};
constexpr Bilingual kExists = {"Уже существует!", "Вже існує!"};

MeroFD* Certificate(const char* name) { return FieldOf(g_kshChangesTable, name); }

// The date lies in the year of the module's month.
bool DateInYear(int month) {
    // Any day of the year serves as the reference, so month 0 becomes January just to make a valid
    // date; both ends of the year are included.
    const uint16_t reference = rt::XDateMake(1, month == 0 ? 1 : month, g_values.year);
    return g_kshChanges.dt >= rt::XYearBegin(reference) && g_kshChanges.dt <= rt::XYearEnd(reference);
}

// Read as an unsigned 32-bit number, as the users' registers have always been: blanks and a sign
// before the digits pass, and a negative number wraps round above 999.
bool ReadRegisterNumber(uint32_t& number) {
    char* end = nullptr;
    // An empty text gives 0 and passes, 12a stops at the letter and fails, and -1 becomes
    // 4294967295, which the caller's limit refuses.
    number = static_cast<uint32_t>(std::strtoul(g_kshChanges.numRst, &end, 10));
    return end != nullptr && *end == '\0';
}

bool IsDuplicate(uint16_t handle, uint8_t isNew) {
    // Looked up as a plain number: 007 becomes 7, and a portion that does not start with a number
    // becomes 0.
    std::string portion = std::to_string(std::strtol(g_kshChanges.portion, nullptr, 10));
    char portionText[TextBytes(20)] = {};
    rt::XStrCopy(portionText, portion.c_str(), sizeof portionText - 1);
    MeroFD portionField = DataField("pPortion", portionText, kTypeText, 20);
    int32_t found = 0;
    MeroFD foundField = DataField("pRcd", &found, kTypeInt32);
    obligations::NamedQuery query(sql::kDuplicateNumber,
                                  {Certificate("KshChng_KshRcd"), &portionField, Certificate("KshChng_KRK"),
                                   Certificate("KshChng_Dt"), Certificate("KshChng_Rcd")},
                                  {&foundField});
    if (query.Run() && query.Next()) return true;
    // The register is asked only when the query above shows no match, and it gets the portion as
    // typed.
    return s_TestDupNumber_(handle, &g_kshChangesTable, kRegisterKind, kRegisterParts, g_kshChanges.portion,
                            Certificate("KshChng_Dt"), g_kshChanges.dt, isNew) != 0;
}

}  // namespace

bool NumberNewCertificate(uint16_t handle) {
    if (s_IsDocNumerable_(handle) == 0) return false;
    // The date is set first, because the request for a number is passed it.
    g_kshChanges.dt = static_cast<uint16_t>(maltorn::s_GetSrvDateTime_(0));
    s_DocNmrSetPartValues_(handle, Certificate("KshChng_KshRcd"), Certificate("KshChng_KRK"), 0);
    g_kshChanges.rcdNmr =
        s_GetDocNumberPrm_(Certificate("KshChng_Portion"), handle, g_kshChanges.dt, &g_kshChangesTable, kRegisterKind,
                           kRegisterParts, Certificate("KshChng_Dt"), __FILE_NAME__, __LINE__);
    return true;
}

bool ConfirmCertificateHeader(uint16_t handle, int month, uint8_t isNew) {
    // Collected so that a wrong date and a number such as 1200 are both reported in one go; the
    // duplicate test waits until both are right.
    bool failed = false;
    if (!DateInYear(month)) {
        rt::XMessBoxStr(InLanguage(kWarning), InLanguage(kWrongDate), 0, 0);
        failed = true;
    }
    uint32_t registerNumber = 0;
    if (!ReadRegisterNumber(registerNumber)) {
        rt::XMessBoxStr("Внимание!", "Номер реестра должен содержать только цифры", 0, 0);
        return false;
    }
    if (registerNumber > kLargestRegisterNumber) {
        rt::XMessBoxStr("Ошибка", "Номер реестра не должен превышать 999.", 0, 0);
        failed = true;
    }
    if (failed) return false;
    if (IsDuplicate(handle, isNew)) {
        rt::XMessBoxStr(InLanguage(kWarning), InLanguage(kExists), 0, 0);
        return false;
    }
    return true;
}

}  // namespace velta::estimates
