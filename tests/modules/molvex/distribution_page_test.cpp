// The distribution page's new headers with the host's own numbering: a cancelled header's number
// proposed again, a number another header holds refused by the register, the saved header's audit
// record under its record number, and a header the store refuses. Its print parameters and its
// change of site.
#include <cstring>
#include <string>
#include <vector>

#include "dalpin/site_dictionary.h"
#include "kavune/window_library.h"
#include "maltorn/boxes.h"
#include "molvex_fixture.h"
#include "quentar/module_state.h"
#include "quentar/record_marks.h"
#include "system/system_layer.h"
#include "velta/abi/forms.h"

namespace velta::test {
namespace {

constexpr int kPrint = 1949;
constexpr int kChangeOfSite = 994;
constexpr uint32_t kMarkedDistributions = 3003;

using Texts = std::vector<std::string>;

// The own fund manager 101 on 5 March 2026; header 1 ("12" of 10 March) holds number record 1 of the
// register of KshDistr, whose last number is 8.
class DistributionPageTest : public MolvexTest {
protected:
    void SetUp() override {
        Start();
        Host().system().SetClock(SystemTime{2026, 3, 4, 5, 10, 0, 0, 0});
        Execute(
            "INSERT INTO CrtFrm1 (CrtFrm_Rcd, CrtFrm_OKPO) VALUES (1, '11111111');"
            "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_GrpRcd, KshOrg_KPOL, KshOrg_EDRPOU, KshOrg_ShNm, KshOrg_SRK,"
            " KshOrg_KRK, KshOrg_DtBeg, KshOrg_DtEnd, KshOrg_CdSte) VALUES"
            " (1, 0, 101, '11111111', 'Управление', 2, 101, '2020-01-01', '1876-12-31', 0);"
            "INSERT INTO KshDistr (Distr_Rcd, Distr_Num, Distr_Dt, Distr_KRK, Distr_RcdNmr) VALUES"
            " (1, '12', '2026-03-10', 101, 1);"
            "INSERT INTO NmrReg (NmrReg_Rcd, NmrReg_Table, NmrReg_Last) VALUES (1, 'KshDistr', 12);"
            "INSERT INTO NmrNum (NmrNum_Rcd, NmrNum_Reg, NmrNum_Nmr, NmrNum_Free) VALUES (1, 1, 12, 0)");
    }
    void RunPage(host::UiScript& script) {
        script.Close();
        RunMain("Molvex");
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
    host::UiScript& OnPage() { return Script().Page("distributions-page"); }
    Texts Headers() { return Rows("SELECT Distr_Rcd, Distr_Num, Distr_RcdNmr FROM KshDistr ORDER BY 1", 3); }
    Texts Numbers() { return Rows("SELECT NmrNum_Rcd, NmrNum_Nmr, NmrNum_Free FROM NmrNum ORDER BY 1", 3); }
    Texts Audit() {
        Texts records;
        for (const auto& record : Host().windowLibrary().protocol())
            if (record.action == 31)
                records.push_back(std::to_string(record.docType) + " " + std::to_string(record.record) + " " +
                                  record.text);
        return records;
    }
};

TEST_F(DistributionPageTest, ACancelledNewHeaderGivesItsNumberBackForTheNextOne) {
    OnPage().Press(kEventInsertRequest).ExpectText("number", "13").Press(kEventCancel);
    OnPage().Press(kEventInsertRequest).ExpectText("number", "13").Press(kEventOk);
    RunPage(Script());
    EXPECT_EQ(Headers(), (Texts{"1|12|1", "2|13|2"}));
    EXPECT_EQ(Numbers(), (Texts{"1|12|0", "2|13|0"}));
    EXPECT_EQ(Rows("SELECT NmrReg_Last FROM NmrReg", 1), Texts{"13"});
}

// The register knows the numbers of every header, whatever its date, which the page's own check of
// one date does not see; the refused form's number goes back.
TEST_F(DistributionPageTest, TheRegisterRefusesANumberAnotherHeaderHolds) {
    OnPage()
        .Press(kEventInsertRequest)
        .Type("number", "12")
        .Press(kEventOk)
        .ExpectBox("Уже существует!")
        .Press(kEventCancel);
    RunPage(Script());
    EXPECT_EQ(Headers(), Texts{"1|12|1"});
    EXPECT_EQ(Numbers(), (Texts{"1|12|0", "2|13|1"}));
}

// The changed new header's audit record follows its insert, which gives it its record number; the
// register keeps the number typed over its proposal.
TEST_F(DistributionPageTest, ANewHeadersAuditRecordCarriesItsRecordNumber) {
    OnPage().Press(kEventInsertRequest).Type("number", "20").Press(kEventOk);
    RunPage(Script());
    EXPECT_EQ(Headers(), (Texts{"1|12|1", "2|20|2"}));
    EXPECT_EQ(Audit(), Texts{"730 2 20 от 05.03.2026"});
    EXPECT_EQ(Numbers(), (Texts{"1|12|0", "2|20|0"}));
}

// The header's statement reports the refusal; the number the form kept goes back and no audit
// record claims a save.
TEST_F(DistributionPageTest, AHeaderTheStoreRefusesGivesItsNumberBack) {
    Execute("CREATE TEMP TRIGGER refuse BEFORE INSERT ON KshDistr BEGIN SELECT RAISE(ABORT, 'refused'); END");
    OnPage().Press(kEventInsertRequest).Type("number", "20").Press(kEventOk);
    RunPage(Script());
    const Texts boxes = BoxTexts();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "Error | SQL statement qInsDistr failed:\nrefused");
    EXPECT_EQ(Headers(), Texts{"1|12|1"});
    EXPECT_EQ(Numbers(), (Texts{"1|12|0", "2|20|1"}));
    EXPECT_EQ(Audit(), Texts{});
}

// The print's report cargo: the flag word at 65 (value 4: the page's mark set holds marks), the mark
// set at 329 and the current distribution at 333. A flag set by an earlier print is cleared.
TEST_F(DistributionPageTest, ThePrintHandsTheReportTheMarkSetAndTheCurrentDistribution) {
    const struct {
        const char* name;
        bool marked;
        uint16_t flagsBefore;
        uint16_t flagsAfter;
    } cases[] = {
        {"marked", true, 0x0001, 0x0005},
        {"none marked", false, 0x0005, 0x0001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t* cargo = host::ModuleState::GetRepCargo();
        std::memset(cargo, 0, 400);
        std::memcpy(cargo + 65, &c.flagsBefore, sizeof c.flagsBefore);
        host::RecordMarks::ClearMarks(kMarkedDistributions);
        if (c.marked) host::RecordMarks::MarkRecordAbs(kMarkedDistributions, 1, 1, 1);
        OnPage().Select("distributions", 1).Press(kPrint);
        RunPage(Script());
        uint16_t flags = 0;
        uint32_t markSet = 0;
        int32_t distribution = 0;
        std::memcpy(&flags, cargo + 65, sizeof flags);
        std::memcpy(&markSet, cargo + 329, sizeof markSet);
        std::memcpy(&distribution, cargo + 333, sizeof distribution);
        EXPECT_EQ(flags, c.flagsAfter);
        EXPECT_EQ(markSet, kMarkedDistributions);
        EXPECT_EQ(distribution, 1);
    }
}

// In multi-site mode the chosen site's fund manager owns the distributions listed.
TEST_F(DistributionPageTest, TheChosenSitesDistributionsAreListed) {
    Execute(
        "INSERT INTO Dalpin (Dalpin_Rcd, Dalpin_Cd, Dalpin_EDR, Dalpin_Lev) VALUES (9, 'S9', '11111111', 1),"
        " (7, 'S7', '22222222', 2);"
        "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_GrpRcd, KshOrg_KPOL, KshOrg_EDRPOU, KshOrg_ShNm, KshOrg_SRK,"
        " KshOrg_KRK, KshOrg_DtBeg, KshOrg_DtEnd, KshOrg_CdSte) VALUES"
        " (2, 0, 202, '22222222', 'Школа', 2, 202, '2020-01-01', '1876-12-31', 7);"
        "UPDATE KshOrg SET KshOrg_CdSte = 9 WHERE KshOrg_Rcd = 1;"
        "INSERT INTO KshDistr (Distr_Rcd, Distr_Num, Distr_Dt, Distr_KRK, Distr_RcdNmr) VALUES"
        " (2, '40', '2026-03-11', 202, 0)");
    Host().systemInfo().multiSite = 1;
    Host().systemInfo().site = 9;
    host::QueueSiteChoice(7);
    OnPage().Press(kChangeOfSite);
    RunPage(Script());
    EXPECT_EQ(NotesStartingWith("DALPIN: "), Texts{"DALPIN: site 7 chosen"});
    Texts listed;
    for (const std::string& note : NotesStartingWith("list row "))
        if (const size_t at = note.find("Distr_Num="); at != std::string::npos)
            listed.push_back(note.substr(at, note.find(' ', at) - at));
    EXPECT_EQ(listed, (Texts{"Distr_Num=12", "Distr_Num=40"}));
}

}  // namespace
}  // namespace velta::test
