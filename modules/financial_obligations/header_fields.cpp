/*
 * Fills the shown header values of an obligation from its legal commitment and the register day
 * that commitment belongs to. ReadRegisterDay puts the day, year and organisation into g_named,
 * and FillRfoHeaderFields reads them from there, so it must run after the day is read for the same
 * commitment.
 */
#include "header_fields.h"

#include "card_fields.h"
#include "messages.h"
#include "named_fields.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "statements.h"
#include "velta/abi/procs/lantem.h"
#include "velta/abi/procs/quentar.h"
#include "velta/proxies.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;

constexpr uint32_t kBaseDocumentTypes = 0x90301;  // the system name list of base-document types
constexpr int32_t kOrganisationMode = 6;
constexpr Bilingual kClosed = {"Закрыто", "Закрито"};
constexpr Bilingual kOpen = {"Открыто", "Відкрито"};

constexpr const char* kHeaderFields[] = {"sRubD_OuNm",  "sRub_DcTpNm", "sRub_DcCd",  "sRub_DcDate",
                                         "sRub_KAgCdF", "sRub_KAgNm",  "sRub_KAgEg", "sRub_KAgRcdF"};

rt::Proxy<decl::lantem::f_ReadOu_> f_ReadOu_;
rt::Proxy<decl::quentar::s_SysReadNm_> s_SysReadNm_;

}  // namespace

void ReadRegisterDay() {
    // Zeroed first, so a commitment without a register day doesn't keep the values of the one read
    // before.
    g_named.registerDate = 0;
    g_named.registerYear = 0;
    g_named.registerOuRcd = 0;
    ob::NamedQuery query(sql::kRegisterDay, {ob::FieldOf(ob::g_rubRecTable, "RubRec_DRcd")},
                         {NamedField("RubDDate"), NamedField("RubDYear"), NamedField("RubDOuRcd")});
    if (query.Run()) query.Next();
}

void ClearRfoHeaderFields() {
    for (const char* name : kHeaderFields) rt::XClearFld(CardField(name));
    g_named.commitmentDate = 0;
}

void FillRfoHeaderFields() {
    // Clearing first means that fields not filled below, such as the organisation name when its
    // code is 0, end up blank.
    ClearRfoHeaderFields();
    TableDescr* rubRec = &ob::g_rubRecTable;
    if (rt::XHasRecord(rubRec) != 0) rt::XLoadCurrent(rubRec);
    int16_t organisation = g_named.registerOuRcd;
    if (organisation != 0)
        f_ReadOu_(&organisation, CardField("sRubD_OuNm"), 0, nullptr, 0, 0, kOrganisationMode, 0, 0, 0);
    g_named.commitmentDate = g_named.registerDate;
    const ob::RubRecRecord& commitment = ob::g_rubRec;
    s_SysReadNm_(kBaseDocumentTypes, commitment.dcTpNum, g_header.docTypeName, 0);
    rt::XSetFldText(CardField("sRub_DcCd"), commitment.dcCd);
    g_header.docDate = commitment.dcDate;
    // Only status 1 reads as closed; any other value is shown as open.
    rt::XSetFldText(CardField("sRub_FinStt"), InLanguage(ob::g_rubFin.stt == 1 ? kClosed : kOpen));
}

}  // namespace velta::brasko
