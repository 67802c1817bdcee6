// The edit form's OK check, in its order: each case changes one thing of a valid organisation and
// meets the first check that refuses it, or none.
#include <functional>
#include <string>
#include <vector>

#include "maintenance_fixture.h"

namespace velta::test {
namespace {

// One row of the table below: change edits only the org part of a copy of the valid organisation,
// and refusal is compared with the whole recorded text, so a changed wording or control number
// fails the case.
struct CheckCase {
    const char* what;
    std::function<void(network::OrgRecord&)> change;
    std::string refusal;  // the control message or box; empty when accepted
};

class OrganisationChecksTest : public OrganisationMaintenanceTest {
protected:
    // The first refusal of the check, or empty when it accepts.
    std::string Check(const network::OrgEdtRecord& edited) {
        // Messages left by an earlier call would otherwise be read as this one's, since the first
        // entry found is returned.
        Host().transcript().Clear();
        // The check answers 0 when it accepts and non-zero when it refuses.
        const int answer = Call<routines::f_ValidateOrganisation_>(&edited);
        const std::vector<std::string> errors = CallsOf("window.ShowCtlError");
        const std::vector<std::string> boxes = BoxTexts();
        // Accepting must also be silent: a message shown along with 0 gives a text that no case
        // expects, so the case fails.
        if (answer == 0) return errors.empty() && boxes.empty() ? "" : "accepted after a message";
        // A control message takes precedence over a box, and a refusal that shows neither is
        // reported as such rather than passing for acceptance.
        return !errors.empty() ? errors.front() : !boxes.empty() ? boxes.front() : "refused without a message";
    }
};

TEST_F(OrganisationChecksTest, TheFirstFailingCheckRefuses) {
    // The stored organisation that the duplicate cases collide with: net code 120, EDRPOU
    // 11111111.
    network::OrgEdtRecord accepted = Organisation(1, 120, "Школа");
    std::strcpy(accepted.org.edrpou, "11111111");
    accepted.org.rgn = 1;
    accepted.org.dku = 1;
    Accepted(accepted);
    // Its own record number and net code 500 keep the unchanged baseline clear of the stored
    // organisation.
    network::OrgEdtRecord valid = Organisation(10, 500, "Сад");
    valid.org.rgn = 1;
    valid.org.dku = 1;
    // Both prefixes stop inside the quoted message; each case adds the text and the closing quote
    // and bracket.
    const std::string at1 = "window.ShowCtlError(0x6000001, \"";
    const std::string at6 = "window.ShowCtlError(0x6000006, \"";
    const std::vector<CheckCase> cases = {
        {"valid", [](network::OrgRecord&) {}, ""},
        {"no opening date", [](network::OrgRecord& o) { o.dtBeg = 0; },
         "window.ShowCtlError(0x6000012, \"Укажите дату открытия\")"},
        {"net code 0", [](network::OrgRecord& o) { o.kpol = 0; }, at1 + "Укажите Код учреждения в Сети\")"},
        {"same code, EDRPOU and KVK open",
         [](network::OrgRecord& o) {
             // Net code and EDRPOU now equal the stored ones while KVK stays as the fixture made
             // it for both, so all three match.
             o.kpol = 120;
             std::strcpy(o.edrpou, "11111111");
         },
         at1 + "Предприятие с таким Кодом и ЕГРПОУ и КВК в Сети уже существует\")"},
        {"net code 1000000", [](network::OrgRecord& o) { o.kpol = 1000000; },
         at1 + "Код в Сети должен не превышать шести символов\")"},
        {"net code 999999", [](network::OrgRecord& o) { o.kpol = 999999; }, ""},
        {"no EDRPOU", [](network::OrgRecord& o) { std::strcpy(o.edrpou, " "); },
         "window.ShowCtlError(0x6000002, \"Укажите ЕГРПОУ\")"},
        {"no short name", [](network::OrgRecord& o) { o.shNm[0] = '\0'; },
         "window.ShowCtlError(0x6000003, \"Укажите Наименование\")"},
        {"no level", [](network::OrgRecord& o) { o.srk = 0; },
         "window.ShowCtlError(0x6000005, \"Укажите Степень распорядителя средств\")"},
        {"no treasury", [](network::OrgRecord& o) { o.dku = 0; },
         "window.ShowCtlError(0x6000009, \"Укажите Казначейство\")"},
        {"superior 0", [](network::OrgRecord& o) { std::strcpy(o.krk, "0"); },
         at6 + "Укажите Распорядителя верхнего уровня\")"},
        {"superior 00", [](network::OrgRecord& o) { std::strcpy(o.krk, "00"); },
         at6 + "Укажите Распорядителя верхнего уровня\")"},
        {"superior 12a", [](network::OrgRecord& o) { std::strcpy(o.krk, "12a"); },
         at6 + "Поле должно содержать только цифры\")"},
        {"same net code, other EDRPOU", [](network::OrgRecord& o) { o.kpol = 120; },
         "Внимание | Уже существует организация с таким же кодом в сети, но другим ЕГРПОУ!"},
        {"same net code and EDRPOU, other KVK and superior",
         [](network::OrgRecord& o) {
             // The same pair as in the duplicate case, but KVK 751 breaks the three-way match, and
             // the equal EDRPOU keeps the box about another EDRPOU away.
             o.kpol = 120;
             std::strcpy(o.edrpou, "11111111");
             std::strcpy(o.kvk, "751");
             std::strcpy(o.krk, "2");
         },
         ""},
    };
    for (const CheckCase& c : cases) {
        // A fresh copy for each case, or a net code of 0 set by one would make the later ones fail
        // too.
        network::OrgEdtRecord edited = valid;
        c.change(edited.org);
        EXPECT_EQ(Check(edited), c.refusal) << c.what;
    }
}

}  // namespace
}  // namespace velta::test
