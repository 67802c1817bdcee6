// The distribution files as the distribution page exchanges them: the marked distributions exported
// into one file or a file per fund manager's account, read back into a clean firm, the settings'
// signature sets, and the import's refusals and protocol.
#include <shapefil.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dbf_files.h"
#include "estimates/exports.h"
#include "kavune/choice_box.h"
#include "maltorn/boxes.h"
#include "molvex_fixture.h"
#include "quentar/file_service.h"
#include "routines_exports.h"
#include "values/dates.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/maltorn.h"
#include "velta/abi/procs/maltorn_boxes.h"

namespace velta::test {
namespace {

namespace routines = decl::test_molvex_routines;
using decl::maltorn::kAnswerNo;
using decl::maltorn::kAnswerYes;

constexpr int kExport = 1700;
constexpr int kImport = 279;
constexpr int kSignatures = 1903;
constexpr int kOpenList = 317;
constexpr int kClearField = 32;
constexpr int kOemByte = 0x65;
constexpr int kAnsiByte = 0xC9;

std::vector<std::string> StartingWith(const std::vector<std::string>& texts, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& text : texts)
        if (text.starts_with(prefix)) found.push_back(text);
    return found;
}

// The values of a record as DbfRows gives it.
std::vector<std::string> Columns(const std::string& row) {
    std::vector<std::string> columns;
    for (size_t at = 0, end = 0; end != std::string::npos; at = end + 1) {
        end = row.find('|', at);
        columns.push_back(row.substr(at, end == std::string::npos ? end : end - at));
    }
    return columns;
}

uint16_t TwentiethOfMarch(int) { return values::MakeDate(20, 3, 2026); }

// The codes the estimate module finds: KEKV 2210, 2240 and 4111; KPKV 1011010, 1011020 and 1011030.
int32_t KekvRecord(int32_t code) { return code == 2210 ? 40 : code == 2240 ? 41 : code == 4111 ? 44 : 0; }
int32_t KpkvRecord(int32_t code) { return code >= 1011010 && code <= 1011030 ? 5 + (code - 1011010) / 10 : 0; }
int32_t NoRevenueCode(int32_t) { return 0; }

// The own organisation 450 above the school 451 and the kindergarten 452, and the estimate 4.
constexpr const char* kOrganisations =
    "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_KPOL, KshOrg_EDRPOU, KshOrg_ShNm, KshOrg_Nm, KshOrg_SRK, KshOrg_KRK,"
    " KshOrg_Rgn, KshOrg_DKU, KshOrg_DtBeg, KshOrg_DtEnd, KshOrg_CdSte) VALUES"
    " (1, 450, '11111111', 'Управління', 'Управління освіти', 1, '0', 3, 315, '2020-01-01', '1876-12-31', 7),"
    " (2, 451, '22222222', 'Школа', 'Школа № 1', 3, '450', 3, 315, '2020-01-01', '1876-12-31', 7),"
    " (3, 452, '33333333', 'Садок', 'Садок № 2', 3, '450', 3, 315, '2020-01-01', '1876-12-31', 7);"
    "INSERT INTO Tervane (Tervane_Rcd, Tervane_Year, Tervane_Detail, Tervane_View, Tervane_Fond, Tervane_Bjt,"
    " Tervane_GlPlan, Tervane_OrPlan, Tervane_KDB) VALUES (4, 2026, 0, 0, 0, 1, 1, 0, 0)";
// The site 7 with its card and three fund manager's accounts, one per KPKV; the organisations under
// the treasury 0315 of the regional 0300.
constexpr const char* kSiteAndCodes =
    "INSERT INTO CrtFrm1 (CrtFrm_Rcd, CrtFrm_OKPO) VALUES (7, '11111111');"
    "INSERT INTO vwCrtFrm (CrtFrm_Rcd, CrtFrm_CdSte, CrtFrm_Card, CrtFrm_Nm, CrtFRM_RkFIO, CrtFRM_RkDol,"
    " CrtFRM_FnFIO, CrtFRM_FnDol) VALUES (7, 7, 0, 'Site', 'Head Name', 'Director', 'Counter Name', 'Accountant');"
    "INSERT INTO vwCrtSch (CrtSch_Rcd, CrtFrm_Rcd, CrtSch_CdKPKR, CrtSch_CdFND, CrtSch_Sch, CrtSch_Type) VALUES"
    " (1, 7, '1011010', '1', '35411001', 22), (2, 7, '1011020', '1', '35412002', 22),"
    " (3, 7, '1011030', '1', '35413003', 22), (4, 7, '1011010', '7', '35414004', 22),"
    " (5, 7, '1011010', '1', '31111111', 21);"
    "INSERT INTO KshDKU (KshDKU_Rcd, KshDKU_Num, KshDKU_Name) VALUES (315, '0315', 'Київське'),"
    " (300, '0300', 'Головне');"
    "INSERT INTO KshRgn (KshRgn_Rcd, KshRgn_Num, KshRgn_Name) VALUES (3, 26, 'Київ');"
    "INSERT INTO payek (PayEK_Rcd, payek_cd, PayEK_RcdPar) VALUES (40, '2210', 0), (41, '2240', 0),"
    " (42, '2241', 41), (44, '4111', 0);"
    "INSERT INTO SysKbk (SysKbk_Rcd, SysKbk_Cd, SysKbk_BCd, SysKbk_KCd, SysKbk_KB) VALUES"
    " (5, '1011010', 1, '101', '99000000'), (6, '1011020', 1, '101', '99000000'),"
    " (7, '1011030', 1, '101', '99000000')";

class DistributionFilesTest : public MolvexTest {
protected:
    void SetUp() override {
        Start();
        Host().systemInfo().site = 7;
        Host().systemInfo().multiSite = 0;
        Host().systemInfo().language = 1;
        Host().linker().HostModule("MALTORN").Replace<decl::maltorn::s_GetSrvDateTime_>(TwentiethOfMarch);
        Host().linker().HostModule("Tervane").Replace<decl::tervane::f_GetKEKVRcd_>(KekvRecord);
        Host().linker().HostModule("Tervane").Replace<decl::tervane::f_GetKPKVRcd_>(KpkvRecord);
        Host().linker().HostModule("Tervane").Replace<decl::tervane::f_GetKDBRcd_>(NoRevenueCode);
        directory_ = Host().config().dataRoot / "exchange";
        std::filesystem::create_directories(directory_);
        Execute(kOrganisations);
        Execute(kSiteAndCodes);
        // Distribution 12 transfers to the school and the kindergarten (a parent KEKV with its
        // sub-code, and a row of no sum); 13 pays the school's invoice; 14 is not marked.
        Execute(
            "INSERT INTO KshDistr (Distr_Rcd, Distr_Num, Distr_Dt, Distr_Sum, Distr_Fond, Distr_Bjt, Distr_Type,"
            " Distr_KshRcd, Distr_KRK, Distr_Stt) VALUES (1, '12', '2026-03-20', 142.75, 0, 1, 1, 4, 450, 0),"
            " (2, '13', '2026-03-20', 7.00, 0, 1, 2, 4, 450, 0), (3, '14', '2026-03-20', 1.00, 0, 1, 1, 4, 450, 0);"
            "INSERT INTO KshDstrDet (DstrDet_Rcd, DstrDet_DstrRcd, DstrDet_OrgRcd, DstrDet_KEKVRcd, DstrDet_KPKVRcd,"
            " DstrDet_KDBRcd, DstrDet_Sum, DstrDet_Cmt, DstrDet_KRK) VALUES"
            " (11, 1, 2, 40, 5, 0, 100.5, 'Зарплата', 450), (12, 1, 3, 41, 6, 0, 30, '', 450),"
            " (13, 1, 3, 42, 6, 0, 30, '', 450), (14, 1, 2, 44, 7, 0, 12.25, 'Ремонт', 450),"
            " (15, 1, 2, 40, 7, 0, 0, '', 450), (21, 2, 2, 40, 5, 0, 7, 'Рахунок', 450),"
            " (31, 3, 2, 40, 5, 0, 1, '', 450)");
    }

    std::string File(const std::string& name) const { return (directory_ / name).string(); }

    // The page exports distributions 12 and 13, standing on 14, with the settings the script types.
    void RunExport(const std::function<void()>& settings) {
        host::QueueFileChoice(directory_.string());
        Script().Page("distributions-page").Mark("distributions", 1).Mark("distributions", 2);
        Script().Select("distributions", 3).Press(kExport);
        settings();
        Script().Press(kEventOk).Close();
        RunMain("Molvex");
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
    void RunImport(const std::string& file) {
        Host().boxes().PushAnswer(kAnswerYes);
        host::QueueFileChoice(file);
        Script().Page("distributions-page").Press(kImport).Close();
        RunMain("Molvex");
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
    // Number, date, kind, estimate, sum and last export of each header, then its rows.
    std::vector<std::string> Distributions() {
        return Rows(
            "SELECT Distr_Num, Distr_Dt, Distr_Fond, Distr_Bjt, Distr_Type, Distr_KshRcd, Distr_KRK,"
            " printf('%.2f', Distr_Sum), (SELECT group_concat(r, ' ') FROM (SELECT DstrDet_OrgRcd || '/' ||"
            " DstrDet_KEKVRcd || '/' || DstrDet_KPKVRcd || '/' || DstrDet_KDBRcd || '=' || printf('%.2f',"
            " DstrDet_Sum) || ':' || DstrDet_Cmt r FROM KshDstrDet WHERE DstrDet_DstrRcd = Distr_Rcd AND"
            " DstrDet_Sum <> 0 AND DstrDet_KEKVRcd <> 42 ORDER BY DstrDet_KPKVRcd, DstrDet_OrgRcd))"
            " FROM KshDistr WHERE Distr_Num <> '14' ORDER BY Distr_Num",
            9);
    }

    // The head's and the chief accountant's names and posts the file's first record carries.
    std::vector<std::string> Signatories() {
        const std::vector<std::string> rows = DbfRows(File("VDD.DBF"));
        if (rows.empty()) return {};
        const std::vector<std::string> columns = Columns(rows[0]);
        return {columns.begin() + kFirstSignatory, columns.begin() + kFirstSignatory + 4};
    }
    std::vector<std::string> Notes(const std::string& prefix) {
        return StartingWith(Host().transcript().Texts(host::Transcript::Kind::Note), prefix);
    }

    static constexpr long kFirstSignatory = 28;
    std::filesystem::path directory_;
};

TEST_F(DistributionFilesTest, TheDosFileHoldsTheMarkedDistributionsAndReadsBackIntoACleanFirm) {
    const std::vector<std::string> before = Distributions();
    RunExport([this] { Script().Type("code-page", "1"); });
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Сообщение | Экспорт завершен"});
    EXPECT_EQ(DbfLanguageByte(File("VDD.DBF")), kOemByte);
    EXPECT_EQ(
        DbfColumns(File("VDD.DBF")),
        (std::vector<std::string>{"NRGL",  "DAGL", "NLSA", "BUDGET", "KVK",  "KVKD",  "DK",   "KOBL", "KRAJ", "KSEL",
                                  "KTER",  "NOB",  "NRA",  "KOKPO",  "KPOL", "POLUT", "NAZB", "MFO",  "NLSK", "KEKV",
                                  "KEKVD", "KFK",  "KFKD", "KPK",    "S0",   "S1",    "S2",   "NAZ",  "FN",   "PON",
                                  "FB",    "POB",  "RIV",  "SK",     "KOD",  "UDK",   "VDK"}));
    // One fund manager's account after another; the sub-code row and the row of no sum stay out.
    const std::string signatures = "Head Name|Director|Counter Name|Accountant|1|0|0|3|15";
    EXPECT_EQ(DbfRows(File("VDD.DBF")),
              (std::vector<std::string>{
                  "12|20260320|35411001|99000000|101|0|10|26|0|0|0|Головне||22222222|451|Школа||0||2210|0|0|0|1011010|"
                  "100.50|100.50|0.00|Зарплата|" +
                      signatures,
                  "13|20260320|35411001|99000000|101|0|10|26|0|0|0|Головне||22222222|451|Школа||0||2210|0|0|0|1011010|"
                  "7.00|0.00|7.00|Рахунок|" +
                      signatures,
                  "12|20260320|35412002|99000000|101|0|10|26|0|0|0|Головне||33333333|452|Садок||0||2240|0|0|0|1011020|"
                  "30.00|30.00|0.00||" +
                      signatures,
                  "12|20260320|35413003|99000000|101|0|20|26|0|0|0|Головне||22222222|451|Школа||0||4111|0|0|0|1011030|"
                  "12.25|12.25|0.00|Ремонт|" +
                      signatures}));
    EXPECT_EQ(Rows("SELECT Distr_Num, Distr_LstExp FROM KshDistr ORDER BY 1", 2),
              (std::vector<std::string>{"12|2026-03-20", "13|2026-03-20", "14|1876-12-31"}))
        << "the exported distributions are stamped, the current row is not";

    Execute("DELETE FROM KshDstrDet; DELETE FROM KshDistr");
    Host().transcript().Clear();
    RunImport(File("VDD.DBF"));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Вопрос: | Произвести импорт распределений?"});
    std::vector<std::string> imported = Distributions();
    EXPECT_EQ(imported, before);
}

// A distribution of the special fund comes back from its file as one of the special fund, with the
// special fund's estimate; the general fund's beside it stays general.
TEST_F(DistributionFilesTest, BothFundsComeBackFromTheFileAsTheyWereExported) {
    Execute(
        "INSERT INTO Tervane (Tervane_Rcd, Tervane_Year, Tervane_Detail, Tervane_View, Tervane_Fond, Tervane_Bjt,"
        " Tervane_GlPlan, Tervane_OrPlan, Tervane_KDB) VALUES (6, 2026, 0, 0, 1, 1, 1, 0, 0);"
        "UPDATE KshDistr SET Distr_Fond = 1, Distr_KshRcd = 6 WHERE Distr_Num = '13'");
    const std::vector<std::string> before = Distributions();
    RunExport([this] { Script().Type("code-page", "1"); });
    Execute("DELETE FROM KshDstrDet; DELETE FROM KshDistr");
    RunImport(File("VDD.DBF"));
    EXPECT_EQ(Distributions(), before);
}

// With the Windows code page each fund manager's account gets a folder of its own with the file
// numbered by the net code; the district treasury and the fund manager's own degree are written.
TEST_F(DistributionFilesTest, TheWindowsFilesGoIntoAFolderPerFundManagersAccount) {
    RunExport([this] { Script().Type("code-page", "2").Check("own-level", true).Check("district", true); });
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Сообщение | Экспорт завершен"});
    const std::string file = "VDD_00450.DBF";
    for (const char* account : {"35411001", "35412002", "35413003"}) {
        SCOPED_TRACE(account);
        EXPECT_EQ(DbfLanguageByte(File(std::string(account) + "/" + file)), kAnsiByte);
    }
    // Number, account, regional and district treasury, net code and degree of each record.
    const auto written = [this, &file](const std::string& account) {
        std::vector<std::string> picked;
        for (const std::string& row : DbfRows(File(account + "/" + file), "CP1251")) {
            const std::vector<std::string> columns = Columns(row);
            picked.push_back(columns[0] + "|" + columns[2] + "|" + columns[11] + "|" + columns[12] + "|" + columns[14] +
                             "|" + columns[32]);
        }
        return picked;
    };
    EXPECT_EQ(written("35411001"),
              (std::vector<std::string>{"12|35411001|Головне|Київське|451|3", "13|35411001|Головне|Київське|451|3"}));
    EXPECT_EQ(written("35412002"), std::vector<std::string>{"12|35412002|Головне|Київське|452|3"});
    EXPECT_EQ(written("35413003"), std::vector<std::string>{"12|35413003|Головне|Київське|451|3"});
}

// The signature set comes from the settings' list of the site's sets; the clear key and a set that
// is gone give the enterprise card's signatories back.
TEST_F(DistributionFilesTest, TheSignatoriesAreTheChosenSetsOrTheEnterpriseCards) {
    Execute(
        "INSERT INTO SprSign (SprSign_Rcd, SprSign_Nm, SprSign_CdSte, SprSign_Bp) VALUES (1, 'Основний', 7, 0),"
        " (2, 'Чужий', 9, 0), (3, 'Запасний', 7, 0);"
        "INSERT INTO SprSignS (SprSignS_Sign, SprSignS_Code, SprSignS_FIO, SprSignS_DolNm) VALUES"
        " (1, 2, 'Иваненко', 'Директор'), (1, 3, 'Петренко', 'Бухгалтер'), (3, 2, 'Сидоренко', 'Заступник')");
    const std::vector<std::string> card = {"Head Name", "Director", "Counter Name", "Accountant"};
    host::QueueChoiceBoxPick("Основний");
    Script().Page("distributions-page").Press(kSignatures).Type("signatures", "").Press(kOpenList).Press(kEventOk);
    RunExport([] {});
    EXPECT_EQ(Notes("choice list: "), std::vector<std::string>{"choice list: Запасний; Основний"});
    EXPECT_EQ(Signatories(), (std::vector<std::string>{"Иваненко", "Директор", "Петренко", "Бухгалтер"}));

    RunExport([this] { Script().Type("signatures", "").Press(kClearField); });
    EXPECT_EQ(Signatories(), card);

    host::QueueChoiceBoxPick("Основний");
    Script().Page("distributions-page").Press(kSignatures).Type("signatures", "").Press(kOpenList).Press(kEventOk);
    Script().Close();
    RunMain("Molvex");
    Execute("DELETE FROM SprSign WHERE SprSign_Rcd = 1");
    RunExport([] {});
    EXPECT_EQ(Signatories(), card) << "the set is gone";
}

// An estimate that shows KDB sums a distribution's rows that differ only in KDB, keeping the smallest;
// the revenue code is written for an estimate of the special fund; the recipient's bank when asked,
// from the enterprise card when the recipient is a site, else from its own accounts.
TEST_F(DistributionFilesTest, AnEstimateWithKdbSumsTheRowsAndTheBankIsWrittenWhenAsked) {
    Execute(
        "UPDATE Tervane SET Tervane_KDB = 1, Tervane_Fond = 1;"
        "INSERT INTO KshKDB (KshKDB_Rcd, KshKDB_Num, KshKDB_Name) VALUES (31, '11010100', 'a'), (32, '11020200', 'b');"
        "UPDATE KshDstrDet SET DstrDet_KDBRcd = 32 WHERE DstrDet_Rcd = 21;"
        "INSERT INTO KshDstrDet (DstrDet_Rcd, DstrDet_DstrRcd, DstrDet_OrgRcd, DstrDet_KEKVRcd, DstrDet_KPKVRcd,"
        " DstrDet_KDBRcd, DstrDet_Sum, DstrDet_Cmt, DstrDet_KRK) VALUES (22, 2, 2, 40, 5, 31, 3, 'Рахунок', 450);"
        "INSERT INTO Bank (Bank_Rcd, Bank_Nm, Bank_Bik) VALUES (9, 'Банк', '300001');"
        "INSERT INTO KshOrgSch (OrgSch_Rcd, OrgSch_RcdOrg, OrgSch_Npp, OrgSch_Sch, OrgSch_Bank, OrgSch_Type,"
        " OrgSch_CdKPKR, OrgSch_CdFND, OrgSch_LogDel) VALUES (1, 2, 2, '31112222', 9, 21, '1011010', '1', 0),"
        " (2, 2, 1, '31110000', 9, 21, '1011010', '1', 1), (3, 2, 3, '31113333', 9, 21, '1011010', '7', 0),"
        " (4, 3, 1, '31119999', 9, 21, '1011020', '1', 0);"
        // The kindergarten is the site 9 itself: its account is its enterprise card's.
        "UPDATE KshOrg SET KshOrg_CdSte = 9 WHERE KshOrg_Rcd = 3;"
        "INSERT INTO Dalpin (Dalpin_Rcd, Dalpin_EDR) VALUES (9, '33333333');"
        "INSERT INTO vwCrtFrm (CrtFrm_Rcd, CrtFrm_CdSte, CrtFrm_Card) VALUES (19, 9, 0);"
        "INSERT INTO vwCrtSch (CrtSch_Rcd, CrtFrm_Rcd, CrtSch_CdKPKR, CrtSch_CdFND, CrtSch_Sch, CrtSch_Type,"
        " CrtSch_Bank) VALUES (6, 19, '1011020', '1', '36660000', 21, 9)");
    RunExport([this] { Script().Type("code-page", "1").Check("bank", true); });
    std::vector<std::string> written;
    for (const std::string& row : DbfRows(File("VDD.DBF"))) {
        const std::vector<std::string> columns = Columns(row);
        written.push_back(columns[0] + "|" + columns[16] + "|" + columns[17] + "|" + columns[18] + "|" + columns[24] +
                          "|" + columns[34]);
    }
    EXPECT_EQ(written,
              (std::vector<std::string>{"12|Банк|300001|31112222|100.50|0", "13|Банк|300001|31112222|10.00|11010100",
                                        "12|Банк|300001|36660000|30.00|0", "12||0||12.25|0"}));
}

// The DOS code page has no Ukrainian letters: a record that holds one ends the export unstamped.
TEST_F(DistributionFilesTest, ARecordTheFileCannotTakeEndsTheExport) {
    Execute("UPDATE KshOrg SET KshOrg_ShNm = 'Ліцей' WHERE KshOrg_Rcd = 3");
    RunExport([this] { Script().Type("code-page", "1"); });
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Ошибка | Не удалось создать DBF файл"});
    EXPECT_EQ(Rows("SELECT DISTINCT Distr_LstExp FROM KshDistr", 1), std::vector<std::string>{"1876-12-31"});
}

TEST_F(DistributionFilesTest, AnExportWithoutMarksOrFolderWritesNothing) {
    struct Case {
        const char* what;
        uint8_t language;
        bool folder;
        std::string box;
    } const cases[] = {
        {"no marks", 1, true, "Сообщение | Для экспорта необходимо отметить записи."},
        {"no marks, Ukrainian", 2, true, "Повідомлення | Для експорту необхідно відмітити записи."},
        {"no folder", 1, false, "Сообщение | Экспорт завершен"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host().transcript().Clear();
        Host().systemInfo().language = c.language;
        if (c.folder) host::QueueFileChoice(directory_.string());
        Script().Page("distributions-page").Select("distributions", 1).Press(kExport).Press(kEventOk).Close();
        RunMain("Molvex");
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box});
    }
    EXPECT_TRUE(std::filesystem::is_empty(directory_));
    EXPECT_EQ(Rows("SELECT DISTINCT Distr_LstExp FROM KshDistr", 1), std::vector<std::string>{"1876-12-31"});
}

// The import on its own: a file that is no DBF, and codes that are not found.
class DistributionFileImportTest : public RoutinesTest {
protected:
    void SetUp() override {
        RoutinesTest::SetUp();
        Host().systemInfo().site = 7;
        Host().linker().HostModule("Tervane").Replace<decl::tervane::f_GetKEKVRcd_>(KekvRecord);
        Host().linker().HostModule("Tervane").Replace<decl::tervane::f_GetKPKVRcd_>(KpkvRecord);
        Host().linker().HostModule("Tervane").Replace<decl::tervane::f_GetKDBRcd_>(NoRevenueCode);
        Execute(kOrganisations);
        path_ = (Host().config().dataRoot / "vdd.dbf").string();
    }
    // A file of the columns the import reads: number, net code, KEKV, KFK, KPK, S0, S1, S2 and note
    // of each record, dated 20.03.2026 and of the general fund.
    void WriteFile(const std::vector<std::vector<std::string>>& records) {
        DBFHandle dbf = DBFCreateEx(path_.c_str(), "LDID/101");
        const struct {
            const char* name;
            DBFFieldType type;
            int width, decimals;
        } columns[] = {{"NRGL", FTInteger, 10, 0}, {"KPOL", FTInteger, 10, 0}, {"KEKV", FTInteger, 10, 0},
                       {"KFK", FTInteger, 10, 0},  {"KPK", FTInteger, 10, 0},  {"S0", FTDouble, 15, 2},
                       {"S1", FTDouble, 15, 2},    {"S2", FTDouble, 15, 2},    {"NAZ", FTString, 50, 0},
                       {"DAGL", FTDate, 8, 0},     {"SK", FTInteger, 2, 0}};
        for (const auto& column : columns) DBFAddField(dbf, column.name, column.type, column.width, column.decimals);
        for (int record = 0; record < static_cast<int>(records.size()); ++record) {
            for (int column = 0; column < 9; ++column)
                DBFWriteAttributeDirectly(dbf, record, column, const_cast<char*>(records[record][column].c_str()));
            DBFWriteAttributeDirectly(dbf, record, 9, const_cast<char*>("20260320"));
            DBFWriteIntegerAttribute(dbf, record, 10, 0);
        }
        DBFClose(dbf);
    }
    int Import() {
        host::QueueFileChoice(path_);
        return Call<routines::f_DistrImportVdd_>(int32_t{450});
    }
    std::vector<std::string> Notes(const std::string& prefix) {
        return StartingWith(Host().transcript().Texts(host::Transcript::Kind::Note), prefix);
    }
    std::string path_;
};

TEST_F(DistributionFileImportTest, AFileThatIsNoDbfIsNamedAndImportsNothing) {
    std::ofstream(path_) << "12;2210;100.50\n";
    Host().boxes().PushAnswer(kAnswerYes);
    EXPECT_EQ(Import(), 1);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Вопрос: | Произвести импорт распределений?",
                                                    "Ошибка | Не удалось открыть файл " + path_}));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM KshDistr", 1), std::vector<std::string>{"0"});

    Host().boxes().PushAnswer(kAnswerNo);
    EXPECT_EQ(Import(), 0) << "declined";
}

// A record whose organisation, KEKV or KPKV is not found gives its protocol line and no row; one
// whose KDB is not found is a row of no KDB; no S1 and no S2 make a header of type 0.
TEST_F(DistributionFileImportTest, CodesNotFoundAreListedAndTheirRowsLeftOut) {
    WriteFile({
        {"20", "451", "2210", "0", "1011010", "5.00", "5.00", "0.00", "found"},
        {"20", "999", "2210", "0", "1011010", "6.00", "6.00", "0.00", ""},
        {"20", "451", "9999", "0", "1011010", "7.00", "7.00", "0.00", ""},
        {"20", "451", "2210", "0", "2222222", "8.00", "8.00", "0.00", ""},
        {"20", "452", "2240", "31", "1011020", "2.50", "2.50", "0.00", "no KDB"},
        {"21", "452", "2240", "0", "1011020", "3.00", "0.00", "0.00", ""},
    });
    Host().boxes().PushAnswer(kAnswerYes);
    EXPECT_EQ(Import(), 1);
    EXPECT_EQ(Notes("hint"),
              (std::vector<std::string>{"hint opened: QZSYS:HLP\\PRD", "hint cleared",
                                        "hint: Не найдена организация. Код: 999", "hint: Не найден КЭКР: 9999",
                                        "hint: Не найден КПКР: 2222222", "hint: Не найден КДБ: 31",
                                        "hint shown (60417)", "hint closed"}));
    EXPECT_EQ(Rows("SELECT Distr_Num, Distr_Type, Distr_KRK, printf('%.2f', Distr_Sum), (SELECT group_concat("
                   "DstrDet_OrgRcd || '/' || DstrDet_KEKVRcd || '/' || DstrDet_KPKVRcd || '/' || DstrDet_KDBRcd || '='"
                   " || printf('%.2f', DstrDet_Sum) || ':' || DstrDet_Cmt, ' ') FROM KshDstrDet WHERE"
                   " DstrDet_DstrRcd = Distr_Rcd) FROM KshDistr ORDER BY Distr_Num",
                   5),
              (std::vector<std::string>{"20|1|450|7.50|2/40/5/0=5.00:found 3/41/6/0=2.50:no KDB",
                                        "21|0|450|3.00|3/41/6/0=3.00:"}));
}

// The stored distribution 20 with its row, and what the import shows, boxes and protocol lines in
// their order.
class DistributionReplaceTest : public DistributionFileImportTest {
protected:
    void SetUp() override {
        DistributionFileImportTest::SetUp();
        Execute(
            "INSERT INTO KshDistr (Distr_Rcd, Distr_Num, Distr_Dt, Distr_KRK, Distr_Sum) VALUES"
            " (1, '20', '2026-03-20', 450, 1);"
            "INSERT INTO KshDstrDet (DstrDet_Rcd, DstrDet_DstrRcd, DstrDet_Sum) VALUES (11, 1, 1)");
    }
    std::vector<std::string> Shown() {
        std::vector<std::string> shown;
        for (const host::Transcript::Entry& entry : Host().transcript().Entries()) {
            if (entry.kind == host::Transcript::Kind::Box) shown.push_back(entry.title + " | " + entry.text);
            if (entry.kind == host::Transcript::Kind::Note && entry.text.starts_with("hint"))
                shown.push_back(entry.text);
        }
        return shown;
    }
    // Number, sum and the sums of the rows of each header.
    std::vector<std::string> Stored() {
        return Rows(
            "SELECT Distr_Num, printf('%.2f', Distr_Sum), (SELECT group_concat(printf('%.2f', DstrDet_Sum), ' ')"
            " FROM KshDstrDet WHERE DstrDet_DstrRcd = Distr_Rcd) FROM KshDistr ORDER BY Distr_Rcd",
            3);
    }
};

// A file none of whose records can be imported replaces nothing: the protocol says why, and no
// question is asked.
TEST_F(DistributionReplaceTest, AFileOfRefusedCodesKeepsTheStoredDistribution) {
    WriteFile({
        {"20", "999", "2210", "0", "1011010", "5.00", "5.00", "0.00", ""},
        {"20", "451", "9999", "0", "1011010", "6.00", "6.00", "0.00", ""},
    });
    Host().boxes().PushAnswer(kAnswerYes);
    Host().boxes().PushAnswer(kAnswerYes);
    EXPECT_EQ(Import(), 1);
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{"Вопрос: | Произвести импорт распределений?", "hint opened: QZSYS:HLP\\PRD",
                                        "hint cleared", "hint: Не найдена организация. Код: 999",
                                        "hint: Не найден КЭКР: 9999", "hint shown (60417)", "hint closed"}));
    EXPECT_EQ(Stored(), std::vector<std::string>{"20|1.00|1.00"});
}

// Records refused beside others that can be imported are listed before the user is asked to replace.
TEST_F(DistributionReplaceTest, TheRefusedCodesAreShownBeforeTheReplaceQuestion) {
    WriteFile({
        {"20", "451", "2210", "0", "1011010", "5.00", "5.00", "0.00", ""},
        {"20", "999", "2210", "0", "1011010", "6.00", "6.00", "0.00", ""},
    });
    Host().boxes().PushAnswer(kAnswerYes);
    Host().boxes().PushAnswer(kAnswerYes);
    EXPECT_EQ(Import(), 1);
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{
                  "Вопрос: | Произвести импорт распределений?", "hint opened: QZSYS:HLP\\PRD", "hint cleared",
                  "hint: Не найдена организация. Код: 999", "hint shown (60417)", "hint closed",
                  std::string("Вопрос: | Распределение № 20 уже существует.\r\n") + "Заменить существующие данные?"}));
    EXPECT_EQ(Stored(), std::vector<std::string>{"20|5.00|5.00"});
}

// A record the file cannot give (a letter in a sum, a number its field cannot hold) or whose sum no
// table holds exactly stops the import before anything is written, the distribution there stays as
// it was, and the box and the protocol name the file, the record and the field.
TEST_F(DistributionFileImportTest, ARecordThatCannotBeTakenStopsTheImportBeforeAnythingIsWritten) {
    Execute(
        "INSERT INTO KshDistr (Distr_Rcd, Distr_Num, Distr_Dt, Distr_KRK, Distr_Sum) VALUES"
        " (1, '20', '2026-03-20', 450, 1);"
        "INSERT INTO KshDstrDet (DstrDet_Rcd, DstrDet_DstrRcd, DstrDet_Sum) VALUES (11, 1, 1)");
    const std::vector<std::string> good = {"20", "451", "2210", "0", "1011010", "5.00", "5.00", "0.00", ""};
    const struct {
        const char* what;
        std::vector<std::string> second;
        const char* field;
    } cases[] = {
        {"a letter in a sum", {"20", "451", "2210", "0", "1011010", "5.0x", "5.00", "0.00", ""}, "S0"},
        {"a number beyond its field",
         {"9999999999", "451", "2210", "0", "1011010", "5.00", "5.00", "0.00", ""},
         "NRGL"},
        {"a sum no table holds exactly",
         {"20", "451", "2210", "0", "1011010", "9999999999.99", "5.00", "0.00", ""},
         "S0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Host().transcript().Clear();
        WriteFile({good, c.second, good});
        Host().boxes().PushAnswer(kAnswerYes);
        EXPECT_EQ(Import(), 1);
        const std::string stop =
            "Импорт остановлен. Файл: " + path_ + ", запись: 2, поле: " + std::string(c.field) + ".";
        EXPECT_EQ(BoxTexts(),
                  (std::vector<std::string>{"Вопрос: | Произвести импорт распределений?", "Ошибка | " + stop}));
        EXPECT_EQ(Notes("hint"), (std::vector<std::string>{"hint opened: QZSYS:HLP\\PRD", "hint cleared",
                                                           "hint: " + stop, "hint shown (60417)", "hint closed"}));
        EXPECT_EQ(Rows("SELECT Distr_Rcd, (SELECT COUNT(*) FROM KshDstrDet) FROM KshDistr", 2),
                  std::vector<std::string>{"1|1"});
    }
}

// A file that cannot take its name (a folder has it) is no export: told, and nothing stamped.
TEST_F(DistributionFilesTest, AFileThatCannotBeFinishedIsNoExport) {
    std::filesystem::create_directory(File("VDD.DBF"));
    RunExport([this] { Script().Type("code-page", "1"); });
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Ошибка | Не удалось создать DBF файл"});
    EXPECT_EQ(Rows("SELECT DISTINCT Distr_LstExp FROM KshDistr", 1), std::vector<std::string>{"1876-12-31"});
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory_)) ++entries;
    EXPECT_EQ(entries, 1u) << "no part of the file is left beside the folder";
}

}  // namespace
}  // namespace velta::test
