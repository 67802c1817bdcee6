/*
 * Decides whether the organisation in the shared edit buffer may be accepted, by checking its
 * fields and querying for clashes with other organisations. The queries take their parameters
 * straight from the buffer, so they judge what the user has just entered and not what is stored.
 * The checks run in a fixed order and stop at the first refusal, so one message is shown at a
 * time. A separate entry point compares the EDRPOU with the own one when a new period has no own
 * organisation yet.
 */
#include "organisation_checks.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lookups.h"
#include "named_query.h"
#include "network_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/kavune.h"
#include "velta/boxes.h"
#include "velta/controls.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proxies.h"
#include "velta/site.h"
#include "velta/text.h"

namespace velta::network {

namespace {

using obligations::NamedQuery;

constexpr uint32_t Control(uint32_t n) { return 0x6000000 + n; }
constexpr uint32_t kBookmarks = 0x1000001;
constexpr uint32_t kMainPage = 0x2000001;
constexpr int32_t kLargestNetCode = 999999;

OrgRecord& Edit() { return g_kshOrgEdt.org; }

// The answer is 1 even without a window to show the message in, so the refusal itself never
// depends on the display.
int Refuse(uint32_t control, const char* text) {
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->ShowCtlError(nullptr, control, text);
    return 1;
}

int RefuseInBox(const char* text) {
    rt::XMessBoxStr("Внимание", "%s", 0, 0, text);
    return 1;
}

// Strips spaces only, at both ends: "  12 " has its first other character at 2 and its last at 3,
// which gives "12". A text of nothing but spaces becomes empty, so the mandatory field checks
// treat it as not filled in.
std::string Trimmed(const char* text) {
    std::string value = text;
    const size_t first = value.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return value.substr(first, value.find_last_not_of(' ') - first + 1);
}

// The pending buffer's fields the statements name, with the level as :psrk.
class EditParams {
public:
    // The fields point into the edit buffer and at this object's own site value, and the query is
    // given pointers to the fields. The object must therefore outlive the running of the query it
    // was added to.
    EditParams()
        : rcd_(DataField("OrgEdt_Rcd", &Edit().rcd, kTypeInt32)),
          kpol_(DataField("OrgEdt_KPOL", &Edit().kpol, kTypeInt32)),
          edrpou_(DataField("OrgEdt_EDRPOU", Edit().edrpou, kTypeText, 10)),
          kvk_(DataField("OrgEdt_KVK", Edit().kvk, kTypeText, 10)),
          dtBeg_(DataField("OrgEdt_DtBeg", &Edit().dtBeg, kTypeDate)),
          srk_(DataField("psrk", &Edit().srk, obligations::kInt8)),
          site_(DataField("pCdSte", &site_value_, kTypeInt32)) {}
    void AddTo(NamedQuery& query) {
        for (MeroFD* field : {&rcd_, &kpol_, &edrpou_, &kvk_, &dtBeg_, &srk_, &site_}) query.Params().Add(field);
    }

private:
    int32_t site_value_ = rt::XSite();
    MeroFD rcd_, kpol_, edrpou_, kvk_, dtBeg_, srk_, site_;
};

// True when the statement yields at least one row. A query that fails to run counts as nothing
// found, so the check that uses it passes.
bool Finds(const sql::Statement& statement) {
    int32_t found = 0;
    MeroFD result = DataField("fRcd", &found, kTypeInt32);
    EditParams params;
    NamedQuery query(statement, {}, {&result});
    params.AddTo(query);
    return query.Run() && query.Next();
}

// Another open organisation, accepted or pending, with the same key (net code or level), EDRPOU
// and KVK.
bool AnotherOpenWith(const sql::Statement& accepted, const sql::Statement& pending) {
    return Finds(accepted) || Finds(pending);
}

struct OwnOrganisation {
    char edrpou[TextBytes(15)];
    char kvk[TextBytes(10)];
    int32_t kpol;
};

// The network's own organisation open on the opening date; false when there is none.
bool ReadOwnOrganisation(OwnOrganisation& own) {
    // Cleared first, so that a failed read leaves empty texts and a zero code instead of old
    // values.
    own = {};
    MeroFD edrpouField = DataField("pEDRPOU", own.edrpou, kTypeText, 15);
    MeroFD kvkField = DataField("pkvk", own.kvk, kTypeText, 10);
    MeroFD kpolField = DataField("pkpol", &own.kpol, kTypeInt32);
    EditParams params;
    // Both statements return the same three columns and are given the same parameters; only the
    // statement chosen depends on multi-site mode.
    NamedQuery query(rt::XMultiSite() ? sql::kOwnOrganisationSite : sql::kOwnOrganisationFirm, {},
                     {&edrpouField, &kvkField, &kpolField});
    params.AddTo(query);
    return query.Run() && query.Next();
}

// The own organisation again: same EDRPOU, KVK and net code as edited.
bool IsTheOwnOrganisationAgain() {
    // Texts are compared without their outer spaces, so padding in a stored value does not hide a
    // match. Without an own organisation on the opening date the answer is false.
    OwnOrganisation own{};
    return ReadOwnOrganisation(own) && Trimmed(own.edrpou) == Trimmed(Edit().edrpou) &&
           Trimmed(own.kvk) == Trimmed(Edit().kvk) && own.kpol == Edit().kpol;
}

int CheckSuperiorCode() {
    const std::string code = Trimmed(Edit().krk);
    const char* const askSuperior = "Укажите Распорядителя верхнего уровня";
    // Exactly "0" also opens the superior's control, so that the user can enter a code there.
    if (code == "0") {
        XEnableCtl(nullptr, Control(6), 1);
        XShowCtl(nullptr, Control(6), 1);
        return Refuse(Control(6), askSuperior);
    }
    if (code.find_first_not_of("0123456789") != std::string::npos)
        return Refuse(Control(6), "Поле должно содержать только цифры");
    // Catches what the digit test lets through but is still no code: an empty text, or zeros such
    // as "000", both of which convert to 0.
    if (std::strtol(code.c_str(), nullptr, 10) == 0) return Refuse(Control(6), askSuperior);
    return 0;
}

// The open organisations sharing the net code: another EDRPOU, or the same superior and KVK.
int CheckSameNetCode() {
    int32_t kpol = 0;
    char edrpou[TextBytes(11)] = "";
    char krk[TextBytes(7)] = "";
    char kvk[TextBytes(11)] = "";
    MeroFD kpolField = DataField("fld_KPOL", &kpol, kTypeInt32);
    MeroFD edrpouField = DataField("fld_EDRPOU", edrpou, kTypeText, 11);
    MeroFD krkField = DataField("fld_KRK", krk, kTypeText, 7);
    MeroFD kvkField = DataField("fld_KVK", kvk, kTypeText, 11);
    EditParams params;
    NamedQuery query(sql::kSameNetCode, {}, {&kpolField, &edrpouField, &krkField, &kvkField});
    params.AddTo(query);
    // If the query cannot run, no clash is reported and validation goes on.
    if (!query.Run()) return 0;
    while (query.Next()) {
        // A differing EDRPOU refuses at once. With an equal one, superior and KVK must both match
        // to refuse: the same net code and superior under another KVK is accepted, and the next
        // row is looked at.
        if (Trimmed(edrpou) != Trimmed(Edit().edrpou))
            return RefuseInBox("Уже существует организация с таким же кодом в сети, но другим ЕГРПОУ!");
        if (Trimmed(krk) == Trimmed(Edit().krk) && Trimmed(kvk) == Trimmed(Edit().kvk))
            return RefuseInBox(
                "Уже существует организация с таким же кодом в сети и таким же кодом распорядителя верхнего уровня и "
                "таким же КВК!");
    }
    return 0;
}

}  // namespace

void SuggestFirstOrganisationEdrpou() {
    OwnOrganisation own{};
    // An own organisation already open on the date means this is not the first one of the period,
    // and nothing is suggested.
    if (ReadOwnOrganisation(own)) return;
    const std::string ownEdrpou = OwnEdrpou();
    if (ownEdrpou == Trimmed(Edit().edrpou)) return;
    // Only a blank EDRPOU is filled in. The message below is shown in both cases, and its return
    // value is dropped, since this is advice given while editing and does not stop the form from
    // being accepted.
    if (Trimmed(Edit().edrpou).empty()) rt::XStrCopy(Edit().edrpou, ownEdrpou.c_str(), 10);
    Refuse(Control(2),
           "ЕГРПОУ первой организации в новом периоде должен соответствовать ЕГРПОУ текущей организации (структурной "
           "единицы)! ");
    rt::XRedrawCtl(nullptr, Control(2));
    XEnableCtl(nullptr, Control(6), 1);
    XShowCtl(nullptr, Control(6), 1);
}

int ValidateOrganisation() {
    static rt::Proxy<decl::kavune::s_Bm_Select_> s_Bm_Select_;
    const OrgRecord& org = Edit();
    // The date comes first because the own-organisation query below takes it as a parameter. The
    // main page is selected before the refusal, since the date's control is on it.
    if (org.dtBeg == 0) {
        s_Bm_Select_(nullptr, kBookmarks, kMainPage);
        return Refuse(Control(18), "Укажите дату открытия");
    }
    if (!Trimmed(org.edrpou).empty() && IsTheOwnOrganisationAgain())
        return Refuse(Control(2),
                      "Распорядитель бюджетных средств с ЕГРПОУ и Кодом в сети и КВК текущей организации (структурной "
                      "единицы) может быть только один!");
    if (org.kpol == 0) return Refuse(Control(1), "Укажите Код учреждения в Сети");
    if (AnotherOpenWith(sql::kOpenWithNetCode, sql::kPendingWithNetCode))
        return Refuse(Control(1), "Предприятие с таким Кодом и ЕГРПОУ и КВК в Сети уже существует");
    // 999999 is the largest code of six digits, so 1000000 is the first one refused here.
    if (org.kpol > kLargestNetCode) return Refuse(Control(1), "Код в Сети должен не превышать шести символов");
    if (Trimmed(org.edrpou).empty()) return Refuse(Control(2), "Укажите ЕГРПОУ");
    if (Trimmed(org.shNm).empty()) return Refuse(Control(3), "Укажите Наименование");
    if (Trimmed(org.nm).empty()) return Refuse(Control(4), "Укажите Полное наименование");
    if (org.srk == 0) return Refuse(Control(5), "Укажите Степень распорядителя средств");
    if (org.rgn == 0) return Refuse(Control(7), "Укажите Область");
    if (org.dku == 0) return Refuse(Control(9), "Укажите Казначейство");
    // The superior code is checked before the clash query, which compares it with those of the
    // rows found. The second check is skipped once the first has shown its message.
    if (CheckSuperiorCode() != 0 || CheckSameNetCode() != 0) return 1;
    if (AnotherOpenWith(sql::kOpenWithLevel, sql::kPendingWithLevel))
        return Refuse(Control(1), "Предприятие с таким Кодом распорядителя и ЕГРПОУ и КВК в Сети уже существует");
    return 0;
}

}  // namespace velta::network
