// The universal import's hook of the organisation network over a small network: the key checks in
// both languages, the values written, the update of a known net code and KVK, and the two modes.
#include <fstream>
#include <string>
#include <vector>

#include "maltorn/boxes.h"
#include "molvex_fixture.h"
#include "tembarok/universal_import.h"
#include "velta/abi/procs/maltorn_boxes.h"

namespace velta::test {
namespace {

constexpr const char* kLayout = "QZSYS:EXT\\TST\\IMP_FPO.EXT";
constexpr const char* kColumns =
    "KshOrg_KPOL, KshOrg_KVK, KshOrg_EDRPOU, KshOrg_KRK, KshOrg_DKU, KshOrg_Nm, KshOrg_CdSte, KshOrg_GrpRcd, "
    "KshOrg_KVKNm";

class NetworkImportTest : public MolvexTest {
protected:
    void SetUp() override {
        Start(true, ModulesLoadedBefore());
        Host().systemInfo().multiSite = 1;
        Host().systemInfo().site = 3;
        // Organisation 5 is referred to by an estimate row; 6 by nothing.
        Execute(
            "INSERT INTO Dalpin (Dalpin_Rcd, Dalpin_Cd, Dalpin_EDR) VALUES (4, 'S4', '12345678');"
            "INSERT INTO SYSKPK (SysKpk_Cd, SYSKPK_NM, SYSKPK_TYPE) VALUES ('0125', 'Министерство', 550);"
            "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_GrpRcd, KshOrg_KPOL, KshOrg_KVK, KshOrg_KRK, KshOrg_DtBeg,"
            " KshOrg_DtEnd) VALUES (5, 9, 42, '0125', '000042', '2020-01-01', '1876-12-31'),"
            " (6, 0, 77, '0125', '000077', '2020-01-01', '1876-12-31');"
            "INSERT INTO KshDet (KshDet_Rcd, KshDet_OrgRcd) VALUES (1, 5)");
    }

    virtual std::vector<std::string> ModulesLoadedBefore() const { return {}; }

    // Columns: KPOL;KVK;EDRPOU;KRK;UDK;VDK;NM;DTBEG
    int Run(const std::vector<std::string>& lines, uint8_t mode = 0) {
        const auto path = Host().config().dataRoot / "FPO.TXT";
        std::ofstream file(path, std::ios::binary);
        for (const std::string& line : lines) file << line << "\r\n";
        file.close();
        return Host().universalImport().Run(119, path.string(), kLayout, mode);
    }
    std::vector<std::string> Orgs() {
        return Rows(std::string("SELECT KshOrg_Rcd, ") + kColumns + " FROM KshOrg ORDER BY KshOrg_Rcd", 10);
    }
};

TEST_F(NetworkImportTest, FourRecordsInBothLanguages) {
    struct Case {
        uint8_t language;
        std::vector<std::string> protocol;
        std::string inserted;  // numbers are drawn anew, never reused after the delete below
    };
    const Case cases[] = {
        {1, {"Отсутствует KPOL в строке", "Отсутствует KVK в строке", "import total: 2 records imported"}, "7"},
        {2, {"Відсутній KPOL у рядку", "Відсутній KVK у рядку", "import total: 2 records imported"}, "8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        Host().transcript().Clear();
        Host().systemInfo().language = c.language;
        Execute("DELETE FROM KshOrg WHERE KshOrg_Rcd > 6");
        Host().universalImport().SkipRecords({4});
        EXPECT_EQ(Run({"0;;11111111;1;1;1;No code;", "130;0125; 12345678 ;042;12;7;New;",
                       "130;0125;12345678;043;12;8;New again;", "140;0125;87654321;044;1;1;Skipped;"}),
                  1);
        EXPECT_EQ(ImportProtocol(), c.protocol);
        // The second record inserted one, the third updated it: KRK without its zeros, DKU from UDK and VDK,
        // the site of the EDRPOU.
        EXPECT_EQ(Orgs(),
                  (std::vector<std::string>{"5|42|0125||000042|0||0|9|", "6|77|0125||000077|0||0|0|",
                                            c.inserted + "|130|0125|12345678|43|1208|New again|4|0|Министерство"}));
    }
}

// A record without a start date keeps the organisation's own; with one it moves. A new organisation
// without one starts on the server date.
TEST_F(NetworkImportTest, AnUpdateRewritesTheStartDateOnlyWhenTheRecordCarriesOne) {
    EXPECT_EQ(Run({"42;0125;12345678;42;1;1;Undated;", "130;0125;12345678;42;1;1;New;"}), 1);
    EXPECT_EQ(Rows("SELECT KshOrg_Rcd, CASE WHEN KshOrg_DtBeg = date('now') THEN 'today' ELSE KshOrg_DtBeg END,"
                   " KshOrg_GrpRcd FROM KshOrg WHERE KshOrg_Rcd IN (5, 7) ORDER BY KshOrg_Rcd",
                   3),
              (std::vector<std::string>{"5|2020-01-01|9", "7|today|0"}));
    EXPECT_EQ(Run({"42;0125;12345678;42;1;1;Dated;20260301"}), 1);
    EXPECT_EQ(Rows("SELECT KshOrg_DtBeg FROM KshOrg WHERE KshOrg_Rcd = 5", 1), std::vector<std::string>{"2026-03-01"});
}

// Each new organisation of a file gets a number of its own, not the one the previous insert drew.
TEST_F(NetworkImportTest, NewOrganisationsOfOneFileGetNumbersOfTheirOwn) {
    EXPECT_EQ(Run({"130;0125;12345678;43;1;1;First;", "131;0125;12345678;44;1;1;Second;"}), 1);
    EXPECT_EQ(Rows("SELECT KshOrg_Rcd, KshOrg_KPOL, KshOrg_Nm FROM KshOrg WHERE KshOrg_Rcd > 6 ORDER BY KshOrg_Rcd", 3),
              (std::vector<std::string>{"7|130|First", "8|131|Second"}));
}

// The counterparty link is the counterparty of the record's EDRPOU, never an organisation of the network.
TEST_F(NetworkImportTest, TheCounterpartyLinkIsTheCounterpartyOfTheEdrpou) {
    Execute("INSERT INTO PtnRk (Ptn_Rcd, Ptn_Cd, Ptn_CdOKPO) VALUES (31, 'P31', '12345678')");
    EXPECT_EQ(
        Run({"130;0125;12345678;43;1;1;New;", "42;0125;12345678;42;1;1;Updated;", "131;0125;55555555;44;1;1;None;"}),
        1);
    EXPECT_EQ(Rows("SELECT KshOrg_Rcd, KshOrg_PtnRcd FROM KshOrg WHERE KshOrg_Rcd <> 6 ORDER BY KshOrg_Rcd", 2),
              (std::vector<std::string>{"5|31", "7|31", "8|0"}));
}

// Replacing the network keeps an organisation something refers to under its number.
TEST_F(NetworkImportTest, TheReplaceModeDeletesOnlyOrganisationsNothingRefersTo) {
    Host().boxes().PushAnswer(decl::maltorn::kAnswerNo);
    EXPECT_EQ(Run({"42;0125;12345678;42;1;1;Declined;"}, 1), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Внимание! | Будет удалена сеть организаций. Продолжить?"});
    EXPECT_EQ(Rows("SELECT KshOrg_Rcd, KshOrg_Nm FROM KshOrg ORDER BY KshOrg_Rcd", 2),
              (std::vector<std::string>{"5|", "6|"}));

    Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
    EXPECT_EQ(Run({"42;0125;12345678;42;1;1;Replaced;"}, 1), 1);
    EXPECT_EQ(Rows("SELECT KshOrg_Rcd, KshOrg_Nm FROM KshOrg ORDER BY KshOrg_Rcd", 2),
              std::vector<std::string>{"5|Replaced"});
}

// Quilmar carries _KSHFIMP too; loaded before Molvex, its layout is linked first. The file's values
// still go to Molvex's own fields, which its import reads, and none to Quilmar's.
class NetworkImportBehindQuilmarTest : public NetworkImportTest {
protected:
    std::vector<std::string> ModulesLoadedBefore() const override { return {"Quilmar"}; }
};

TEST_F(NetworkImportBehindQuilmarTest, EveryRecordReachesMolvexsOwnLayout) {
    EXPECT_EQ(Run({"130;0125;12345678;43;12;7;First;", "131;0125;55555555;44;1;1;Second;20260301"}), 1);
    EXPECT_EQ(ImportProtocol(), std::vector<std::string>{"import total: 2 records imported"});
    EXPECT_EQ(Rows("SELECT KshOrg_Rcd, KshOrg_KPOL, KshOrg_EDRPOU, KshOrg_KRK, KshOrg_DKU, KshOrg_Nm FROM KshOrg"
                   " WHERE KshOrg_Rcd > 6 ORDER BY KshOrg_Rcd",
                   6),
              (std::vector<std::string>{"7|130|12345678|43|1207|First", "8|131|55555555|44|101|Second"}));
    EXPECT_EQ(Rows("SELECT KshOrg_DtBeg FROM KshOrg WHERE KshOrg_Rcd = 8", 1), std::vector<std::string>{"2026-03-01"});
    const auto* quilmarName =
        static_cast<const MeroFD*>(Host().platform().dictionaries().Find("_KSHFIMP", "IMPFIRM_Nm"));
    ASSERT_NE(quilmarName, nullptr);
    EXPECT_STREQ(static_cast<const char*>(quilmarName->storage), "");
}

}  // namespace
}  // namespace velta::test
