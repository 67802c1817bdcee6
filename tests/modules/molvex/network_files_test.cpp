// The network files as the organisation page exchanges them: the network exported and read back,
// the institutions import's keys, the exports that cannot be written, the corrections exported from
// the pending changes and the change history and imported into pending rows.
#include <shapefil.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dbf_files.h"
#include "maltorn/boxes.h"
#include "molvex_fixture.h"
#include "quentar/file_service.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/maltorn_boxes.h"

namespace velta::test {
namespace {

// Command numbers that the scripts press in the main window. The three exports share the RunExport
// script, while the two imports are scripted inside the tests, because one takes a date and a
// confirmation and the other neither.
constexpr int kImportInstitutions = 1300;
constexpr int kExportNetwork = 1400;
constexpr int kImportCorrections = 1500;
constexpr int kExportChanges = 1600;
constexpr int kExportChangeHistory = 1700;

// Each test prepares rows, queues the file choices and box answers, scripts the key presses and
// then calls RunMain, which plays the whole session. Only afterwards are the boxes, tables and DBF
// files compared. Whatever the session will ask for must therefore be queued before RunMain, as
// nothing can be supplied while it runs.
class NetworkFilesTest : public MolvexTest {
protected:
    void SetUp() override {
        Start();
        // Site 7 alone, with messages in Russian, is the starting point. The tests of multi-site
        // mode and of the second language change these values after SetUp, before they run the
        // program.
        Host().systemInfo().site = 7;
        Host().systemInfo().multiSite = 0;
        Host().systemInfo().language = 1;
        directory_ = Host().config().dataRoot / "exchange";
        std::filesystem::create_directories(directory_);
        // The four organisations differ in what a filter on KVK 123 and a date in March 2026 does
        // with them. 1 and 2 pass, 3 has KVK 999, and 4 ended on 2025-12-31. The end date
        // 1876-12-31 marks an organisation that is still open. Organisation 2 names 101, the net
        // code of organisation 1, as its fund manager. New rows are expected to be numbered from
        // 5, so adding an organisation here shifts the numbers in the import tests.
        Execute(
            "INSERT INTO CrtFrm1 (CrtFrm_Rcd, CrtFrm_OKPO) VALUES (7, '11111111');"
            "INSERT INTO Dalpin (Dalpin_Rcd, Dalpin_EDR) VALUES (7, '11111111');"
            "INSERT INTO KshDKU (KshDKU_Rcd, KshDKU_Num, KshDKU_Name) VALUES (315, '0315', 'Kyiv');"
            "INSERT INTO CrtParm (CrtParm_Id, CrtParm_Val) VALUES ('KshBgCode', '9900000000');"
            "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_GrpRcd, KshOrg_KPOL, KshOrg_EDRPOU, KshOrg_ShNm, KshOrg_Nm,"
            " KshOrg_SRK, KshOrg_KRK, KshOrg_Rgn, KshOrg_DKU, KshOrg_KVK, KshOrg_DtBeg, KshOrg_DtEnd, KshOrg_CdSte)"
            " VALUES (1, 4, 101, '11111111', 'Школа', 'Школа № 1', 1, '0', 26, 315, '123', '2020-01-01',"
            " '1876-12-31', 7),"
            " (2, 4, 102, '22222222', 'Sad', 'Sad 2', 3, '101', 26, 315, '123', '2020-01-01', '1876-12-31', 7),"
            " (3, 0, 103, '33333333', 'Other', 'Other KVK', 3, '101', 26, 0, '999', '2020-01-01', '1876-12-31', 7),"
            " (4, 0, 104, '44444444', 'Closed', 'Closed', 3, '101', 26, 0, '123', '2020-01-01', '2025-12-31', 7);"
            "INSERT INTO KshOrgKVV (OrgKVV_Rcd, OrgKVV_IDOrg, OrgKVV_IDKVV) VALUES (1, 2, 55)");
    }

    std::string Dir() const { return directory_.string(); }
    std::string File(const std::string& name) const { return (directory_ / name).string(); }

    // The export form of a command: the date, the KVK and the files switched on.
    void RunExport(int command, const std::string& kvk, const std::vector<std::string>& files) {
        // The date is typed day first. Exported rows that carry it show it as 20260310, and the
        // history test picks its events by the same day, so changing it here changes the
        // expectations of several tests.
        Script().Press(command).Type("date", "10.03.2026").Type("kvk", kvk);
        // Further calls of Script() continue the same session, so the boxes are ticked after the
        // fields are filled and before OK is pressed. Names not listed are left as the form has
        // them.
        for (const std::string& file : files) Script().Check(file, true);
        // The form is confirmed and the window closed in the script itself, so that RunMain comes
        // back. A caller whose export gets as far as asking for a directory must have queued the
        // choice before calling RunExport.
        Script().Press(kEventOk).Close();
        RunMain("Molvex");
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
    // Leaves out the row number, group, site and end date, so a network that was deleted and
    // imported again can be compared by content. Sorting by net code makes the result independent
    // of the order of insertion.
    std::vector<std::string> Organisations() {
        return Rows(
            "SELECT KshOrg_KPOL, KshOrg_EDRPOU, KshOrg_ShNm, KshOrg_Nm, KshOrg_SRK, KshOrg_KRK, KshOrg_Rgn,"
            " KshOrg_DKU, KshOrg_KVK, KshOrg_DtBeg FROM KshOrg ORDER BY KshOrg_KPOL",
            10);
    }

    // A file of the institutions' layout: net code, EDRPOU, short name, KRK, KVK and the treasury's
    // halves of each record; the other columns empty.
    std::string InstitutionsFile(const std::vector<std::vector<std::string>>& records) {
        // The name is fixed, so a second call within one test would replace the first file.
        const std::string path = File("institutions.dbf");
        DBFHandle dbf = DBFCreateEx(path.c_str(), "LDID/101");
        // One row for each DBF column, in file order. The last number is an index into the
        // caller's record, whose order differs from the file's: KVK is value 4 but comes after UDK
        // and VDK, values 5 and 6. A record must therefore hold at least seven values.
        const struct {
            const char* name;
            DBFFieldType type;
            int width;
            int given;  // the record's value, -1 none
        } columns[] = {{"KPOL", FTInteger, 10, 0},  {"KOKPO", FTString, 15, 1}, {"NPO", FTString, 254, 2},
                       {"NPOP", FTString, 254, -1}, {"SRK", FTInteger, 2, -1},  {"KRK", FTString, 6, 3},
                       {"KOBL", FTInteger, 10, -1}, {"UDK", FTInteger, 2, 5},   {"VDK", FTInteger, 2, 6},
                       {"KVK", FTString, 10, 4},    {"RM", FTInteger, 2, -1},   {"KRAJ", FTInteger, 10, -1},
                       {"KSEL", FTInteger, 10, -1}, {"DOK", FTDate, 8, -1},     {"KS", FTString, 4, -1},
                       {"IPS", FTInteger, 1, -1}};
        // Fields are numbered in the order they are added, and the loop below uses the array index
        // as the field number, so the two must stay in step.
        for (const auto& column : columns) DBFAddField(dbf, column.name, column.type, column.width, 0);
        for (int record = 0; record < static_cast<int>(records.size()); ++record)
            for (int column = 0; column < static_cast<int>(std::size(columns)); ++column) {
                const int given = columns[column].given;
                // A column without a given value is written from an empty string. For a number
                // that means atoi("") and so a stored 0, not a blank; SRK and KOBL are such
                // columns.
                const std::string value = given < 0 ? "" : records[record][given];
                if (columns[column].type == FTInteger)
                    DBFWriteIntegerAttribute(dbf, record, column, std::atoi(value.c_str()));
                else if (columns[column].type == FTDate)
                    DBFWriteAttributeDirectly(dbf, record, column, const_cast<char*>("20260101"));
                else
                    DBFWriteStringAttribute(dbf, record, column, value.c_str());
            }
        // Closing writes out what the library still holds in memory, so it has to happen before
        // the path is handed to the import.
        DBFClose(dbf);
        return path;
    }

    std::filesystem::path directory_;
};

TEST_F(NetworkFilesTest, TheNetworkExportWritesItsFilesAndTheImportReadsTheNetworkBack) {
    Execute(
        "INSERT INTO vwCrtFrm (CrtFrm_Rcd, CrtFrm_Card, CrtFrm_Nm, CrtFrm_NmFull, CrtFrm_KVK, CrtFRM_RkFIO,"
        " CrtFRM_RkDol, CrtFRM_FnFIO, CrtFRM_FnDol) VALUES (7, 0, 'Site', 'Site in full', '123', 'Head Name',"
        " 'Director', 'Counter Name', 'Accountant');"
        "INSERT INTO vwCrtTlf (CrtFrm_Rcd, CrtAdr_Cd, CrtTlf_Cd, CrtTlf_Nmr) VALUES (7, 5, 0, '555-01');"
        "INSERT INTO vwCrtAdr (CrtFrm_Rcd, CrtAdr_Cd, CrtAdr_Cntr, CrtAdr_Town, CrtAdr_Str, CrtAdr_Hs)"
        " VALUES (7, 1, 'UA', 'Kyiv', 'Main', '1')");
    // An export asks for a directory, and the names of the files in it are the program's own. The
    // import further down is given the path of a single file instead.
    host::QueueFileChoice(Dir());
    RunExport(kExportNetwork, "123", {"f_fio", "kmin", "fpo", "fmerega", "fpocor"});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Экспорт сети учреждений | Экспорт сети учреждений завершен!"});

    // The treasury number is split for the file: 315 becomes UDK 3 and VDK 15, that is the
    // hundreds and the remainder. DOK holds the date typed into the form.
    EXPECT_EQ(DbfColumns(File("FPO.DBF")),
              (std::vector<std::string>{"KPOL", "KOKPO", "NPO", "NPOP", "SRK", "KRK", "KOBL", "UDK", "VDK", "KVK", "RM",
                                        "KRAJ", "KSEL", "DOK", "KS", "IPS"}));
    // Open on the date and of the KVK only; the degree of the site is that of its own organisation.
    EXPECT_EQ(DbfRows(File("FPO.DBF")),
              (std::vector<std::string>{"101|11111111|Школа|Школа № 1|1|0|26|3|15|123|1|0|0|20260310||1",
                                        "102|22222222|Sad|Sad 2|3|101|26|3|15|123|1|0|0|20260310||1"}));
    // The 9900000000 comes from the KshBgCode parameter. Organisation 2 has a KshOrgKVV row with
    // 55, which appears in its record, while organisation 1 has none and gets 0.
    EXPECT_EQ(DbfRows(File("FMEREGA.DBF")),
              (std::vector<std::string>{"1|123|26|101|9900000000|0|0|0.00|0||20260310||1",
                                        "1|123|26|102|9900000000|55|0|0.00|0||20260310||1"}));
    EXPECT_EQ(DbfRows(File("KMIN.DBF")),
              std::vector<std::string>{"Site|Site in full|123|UA, Kyiv, Main, 1|555-01||0|0"});
    EXPECT_EQ(DbfRows(File("F_FIO.DBF")),
              (std::vector<std::string>{"Перший|Director|Head Name|1", "Другий|Accountant|Counter Name|1"}));
    EXPECT_TRUE(DbfRows(File("_FPOCOR.DBF")).empty());
    // The box for this file was not ticked in the call above, so it must not appear.
    EXPECT_FALSE(std::filesystem::exists(File("_FMRGCOR.DBF")));

    // Read back into an empty network, the two organisations come back as they were, started on the
    // import date.
    const std::vector<std::string> exported = {"101|11111111|Школа|Школа № 1|1|0|26|315|123|2026-03-11",
                                               "102|22222222|Sad|Sad 2|3|101|26|315|123|2026-03-11"};
    // With the table empty no record can match an existing organisation, so both are inserted as
    // new.
    Execute("DELETE FROM KshOrg");
    // Drops the export's closing message, so that the box check below sees the import's question
    // alone.
    Host().transcript().Clear();
    Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
    host::QueueFileChoice(File("FPO.DBF"));
    Script().Press(kImportInstitutions).Type("date", "11.03.2026").Press(kEventOk).Close();
    RunMain("Molvex");
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Вопрос: | Произвести импорт учреждений?"});
    EXPECT_EQ(Organisations(), exported);
    // The group was 4 before the export, but the file has no column for it, so the organisations
    // return with group 0. Their site is the current one, 7.
    EXPECT_EQ(Rows("SELECT KshOrg_GrpRcd, KshOrg_CdSte FROM KshOrg", 2), (std::vector<std::string>{"0|7", "0|7"}));
}

// An institution is updated only when its net code is open on the import date and all four keys
// match; a fund-manager code is stored as its number.
TEST_F(NetworkFilesTest, TheInstitutionsImportUpdatesOnlyOnAllKeysAndStoresTheCodeAsItsNumber) {
    const std::string path = InstitutionsFile({
        {"102", "22222222", "Sad renamed", "000101", "123", "3", "15"},   // every key matches
        {"101", "11111111", "School again", "000123", "123", "3", "15"},  // another fund manager
        {"104", "44444444", "Closed again", "101", "123", "0", "0"},      // closed before the date
        {"0", "55555555", "No net code", "101", "123", "0", "0"},
    });
    Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
    host::QueueFileChoice(path);
    Script().Press(kImportInstitutions).Type("date", "11.03.2026").Press(kEventOk).Close();
    RunMain("Molvex");
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    // Organisation 2 is updated in place, since 000101 in the file equals its stored 101, and its
    // start moves to the import date. Net code 101 arrives with fund manager 123 instead of 0, so
    // row 1 stays as it was and row 5 is added. Net code 104 matches only a closed organisation
    // and becomes row 6. The record with net code 0 leaves no row.
    EXPECT_EQ(
        Rows("SELECT KshOrg_Rcd, KshOrg_KPOL, KshOrg_ShNm, KshOrg_KRK, KshOrg_DKU, KshOrg_DtBeg FROM KshOrg"
             " ORDER BY KshOrg_Rcd",
             6),
        (std::vector<std::string>{"1|101|Школа|0|315|2020-01-01", "2|102|Sad renamed|101|315|2026-03-11",
                                  "3|103|Other|101|0|2020-01-01", "4|104|Closed|101|0|2020-01-01",
                                  "5|101|School again|123|315|2026-03-11", "6|104|Closed again|101|0|2026-03-11"}));
}

// The question is asked in the user's language; a file that is not a table is named to the user.
TEST_F(NetworkFilesTest, AnInstitutionsImportDeclinedOrOfABrokenFileChangesNothing) {
    const std::string path = File("broken.dbf");
    std::FILE* broken = std::fopen(path.c_str(), "wb");
    std::fputs("not a table", broken);
    std::fclose(broken);
    const struct {
        uint8_t language;
        int answer;
        std::vector<std::string> boxes;
    } cases[] = {
        {1,
         decl::maltorn::kAnswerYes,
         {"Вопрос: | Произвести импорт учреждений?", "Ошибка | Не удалось открыть файл " + path}},
        {2, decl::maltorn::kAnswerNo, {"Питання: | Провести імпорт установ?"}},
    };
    // Taken once before both cases, so the second comparison would also reveal a change left
    // behind by the first.
    const std::vector<std::string> before = Organisations();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Host().transcript().Clear();
        Host().systemInfo().language = c.language;
        Host().boxes().PushAnswer(c.answer);
        // Only the confirmed case is given a file. The declined one is expected to end with the
        // question, with no file opened and no error shown.
        if (c.answer == decl::maltorn::kAnswerYes) host::QueueFileChoice(path);
        Script().Press(kImportInstitutions).Press(kEventOk).Close();
        RunMain("Molvex");
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_EQ(Organisations(), before);
    }
}

// In multi-site mode the network file holds the site's own organisations: with "sUnoOpStOnD" those
// of the site and its child sites, else those of the site's net code or fund manager.
TEST_F(NetworkFilesTest, AMultiSiteNetworkFileHoldsTheSitesOrganisations) {
    Host().systemInfo().multiSite = 1;
    Execute(
        "INSERT INTO Dalpin (Dalpin_Rcd, Dalpin_EDR, Dalpin_Par) VALUES (8, '55555555', 7);"
        "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_KPOL, KshOrg_EDRPOU, KshOrg_ShNm, KshOrg_KRK, KshOrg_KVK,"
        " KshOrg_DtBeg, KshOrg_DtEnd, KshOrg_CdSte) VALUES (5, 105, '55555555', 'Child', '0', '123', '2020-01-01',"
        " '1876-12-31', 8)");
    // With the switch at 1, 101 has the EDRPOU of site 7 and 105 that of its child site 8. 102 is
    // left out although its KshOrg_CdSte is 7, so that column alone does not decide. With the
    // switch at 0, 101 is the site's own net code and 102 has 101 as fund manager, while 105 has
    // fund manager 0 and drops out.
    const struct {
        const char* switchValue;
        std::vector<std::string> netCodes;
    } cases[] = {{"1", {"101", "105"}}, {"0", {"101", "102"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.switchValue);
        // The old parameter row is removed first, so each case runs with a single value of the
        // switch.
        Execute(std::string("DELETE FROM SteParm; INSERT INTO SteParm (SteParm_Id, SteParm_Val, Dalpin_Rcd)"
                            " VALUES ('sUnoOpStOnD', '") +
                c.switchValue + "', 7)");
        host::QueueFileChoice(Dir());
        RunExport(kExportNetwork, "123", {"fpo"});
        std::vector<std::string> netCodes;
        // The net code is the first column, so the text before the first separator is enough to
        // identify the organisation.
        for (const std::string& row : DbfRows(File("FPO.DBF"))) netCodes.push_back(row.substr(0, row.find('|')));
        EXPECT_EQ(netCodes, c.netCodes);
    }
}

TEST_F(NetworkFilesTest, AnExportThatIsNotWrittenSaysWhy) {
    // Without a KVK the export ends in one message. Without a directory, the failure to create
    // FPO.DBF gives two error boxes, and the network export adds a closing message that the
    // history export does not. The file behind "fpocor" is ticked as well but gets no error of its
    // own.
    const struct {
        const char* what;
        int command;
        const char* kvk;
        bool directoryThere;
        std::vector<std::string> boxes;
    } cases[] = {
        {"network, no KVK",
         kExportNetwork,
         "",
         true,
         {"Экспорт сети учреждений | Экспорт сети учреждений не выполнен.  Не указан КВК!"}},
        {"network, no directory",
         kExportNetwork,
         "123",
         false,
         {"Ошибка | Не удалось создать файл FPO.DBF", "Ошибка | Не удалось создать DBF файл",
          "Экспорт сети учреждений | Экспорт сети учреждений не выполнен или выполнен частично!"}},
        {"changes, no KVK",
         kExportChanges,
         "",
         true,
         {"Экспорт изменений | Экспорт изменений не выполнен. Не указан КВК!"}},
        {"history, no KVK",
         kExportChangeHistory,
         "",
         true,
         {"Экспорт историй изменений | Экспорт историй изменений не выполнен. Не указан КВК!"}},
        {"history, no directory",
         kExportChangeHistory,
         "123",
         false,
         {"Ошибка | Не удалось создать файл FPO.DBF", "Ошибка | Не удалось создать DBF файл"}},
    };
    // The export of changes is offered while a change is pending.
    Execute("INSERT INTO KshOrgEdt (OrgEdt_Rcd, OrgEdt_KPOL, OrgEdt_Oper) VALUES (9, 109, 1)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Host().transcript().Clear();
        // A run without a KVK stops before it needs a directory, so none is queued for it. The
        // path "missing" is never created, which is what makes creating the DBF file fail.
        if (*c.kvk != '\0') host::QueueFileChoice(c.directoryThere ? Dir() : File("missing"));
        RunExport(c.command, c.kvk, {"fpo", "fpocor"});
        EXPECT_EQ(BoxTexts(), c.boxes);
    }
}

// A changed organisation goes out as its accepted state and then its pending one; read back, the
// correction starts from the accepted row and the addition takes the site of its EDRPOU.
TEST_F(NetworkFilesTest, PendingChangesGoOutAsCorrectionsAndComeBackAsPendingRows) {
    // Operation 3 changes organisation 2, including its net code from 102 to 202, and operation 1
    // adds organisation 6. The EDRPOU of the new one belongs to site 9 although its row says site
    // 7, so the import below can show which of the two it goes by.
    Execute(
        "INSERT INTO Dalpin (Dalpin_Rcd, Dalpin_EDR) VALUES (9, '66666666');"
        "INSERT INTO KshOrgEdt (OrgEdt_Rcd, OrgEdt_GrpRcd, OrgEdt_KPOL, OrgEdt_EDRPOU, OrgEdt_ShNm, OrgEdt_Nm,"
        " OrgEdt_SRK, OrgEdt_KRK, OrgEdt_Rgn, OrgEdt_DKU, OrgEdt_KVK, OrgEdt_DtBeg, OrgEdt_DtEnd, OrgEdt_CdSte,"
        " OrgEdt_Oper) VALUES (2, 4, 202, '22222222', 'Sad new', 'Sad 2', 3, '101', 26, 315, '123', '2020-01-01',"
        " '1876-12-31', 7, 3),"
        " (6, 0, 106, '66666666', 'New', 'New one', 3, '101', 26, 0, '123', '2026-01-01', '1876-12-31', 7, 1);"
        "INSERT INTO KshOrgKVVEdt (OrgKVVE_Rcd, OrgKVVE_IDOrg, OrgKVVE_IDKVV, OrgKVVE_Oper) VALUES (2, 6, 77, 1)");
    host::QueueFileChoice(Dir());
    RunExport(kExportChanges, "123", {"fpocor", "fmrgcor"});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Экспорт изменений | Экспорт изменений завершен!"});
    // The accepted state is stamped with the day of the run and the pending rows with the date
    // typed into the form, so this part of the expectation has to be computed.
    const std::string today = Rows("SELECT strftime('%Y%m%d', 'now')", 1).at(0);
    // The last column is the kind of record: 2 for the accepted state, 3 for the changed one, 1
    // for an addition. The kind 2 record carries the old net code 102, which ties the new code 202
    // to an existing organisation when the file is read back.
    EXPECT_EQ(DbfRows(File("_FPOCOR.DBF")),
              (std::vector<std::string>{"102|22222222|Sad|Sad 2|3|101|26|3|15|123|1|0|0|" + today + "||1|2",
                                        "202|22222222|Sad new|Sad 2|3|101|26|3|15|123|1|0|0|20260310||1|3",
                                        "106|66666666|New|New one|3|101|26|0|0|123|1|0|0|20260310||1|1"}));
    EXPECT_EQ(DbfRows(File("_FMRGCOR.DBF")),
              std::vector<std::string>{"1|123|26|106|9900000000|77|0|0.00|0||20260310||1|1"});

    // Pending rows stop the import; without them the files come back.
    Host().transcript().Clear();
    // No directory is queued, because the import must refuse before it asks for one.
    Script().Press(kImportCorrections).Close();
    RunMain("Molvex");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Ошибка | Есть неподтвержденные изменения."});

    // Both pending tables are emptied, so the rows checked below can only come from the files
    // written above.
    Execute("DELETE FROM KshOrgEdt; DELETE FROM KshOrgKVVEdt");
    Host().transcript().Clear();
    host::QueueFileChoice(Dir());
    Script().Press(kImportCorrections).Close();
    RunMain("Molvex");
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_TRUE(BoxTexts().empty());
    // The change finds row 2 through its old net code and takes group 4 and start 2020-01-01 from
    // the accepted row, as the file carries neither. The addition has no such row: it gets the new
    // number 5 instead of 6, group 0, the empty date 1876-12-31 and site 9.
    EXPECT_EQ(Rows("SELECT OrgEdt_Rcd, OrgEdt_GrpRcd, OrgEdt_KPOL, OrgEdt_ShNm, OrgEdt_DKU, OrgEdt_DtBeg,"
                   " OrgEdt_CdSte, OrgEdt_Oper FROM KshOrgEdt ORDER BY OrgEdt_KPOL",
                   8),
              (std::vector<std::string>{"5|0|106|New|0|1876-12-31|9|1", "2|4|202|Sad new|315|2020-01-01|7|3"}));
    // The link follows the organisation's new number: it was exported for 6 and comes back for 5.
    EXPECT_EQ(Rows("SELECT OrgKVVE_IDOrg, OrgKVVE_IDKVV, OrgKVVE_Oper FROM KshOrgKVVEdt", 3),
              std::vector<std::string>{"5|77|1"});
}

// Opened on the date: kind 1; closed on it: kind 4; changed on it: the state after (3) and the
// state before (2) from the history's old values.
TEST_F(NetworkFilesTest, TheHistoryExportWritesTheOrganisationsOpenedClosedAndChangedOnTheDate) {
    // Organisation 2 has two old short names on the day, and the earlier one, from 09:00, is its
    // state before the day began. The old net code is a number and stands in KshHistory_ValNum.
    // The change to organisation 3 falls out because of its KVK, and the full name changed on 9
    // March because of its date.
    Execute(
        "UPDATE KshOrg SET KshOrg_DtBeg = '2026-03-10' WHERE KshOrg_Rcd = 1;"
        "UPDATE KshOrg SET KshOrg_DtEnd = '2026-03-10' WHERE KshOrg_Rcd = 4;"
        "INSERT INTO KshHistory (KshHistory_IDTab, KshHistory_Key1, KshHistory_Key2, KshHistory_Key3,"
        " KshHistory_IDField, KshHistory_Valstr, KshHistory_ValNum, KshHistory_ValDate, KshHistory_Date,"
        " KshHistory_Flag) VALUES"
        " (2477, 2, 0, 0, 'KshOrg_ShNm', 'Sad old', 0, '1876-12-31', '2026-03-10 09:00:00', 3),"
        " (2477, 2, 0, 0, 'KshOrg_ShNm', 'Sad later', 0, '1876-12-31', '2026-03-10 12:00:00', 3),"
        " (2477, 2, 0, 0, 'KshOrg_KPOL', '', 92, '1876-12-31', '2026-03-10 12:00:00', 3),"
        " (2477, 3, 0, 0, 'KshOrg_ShNm', 'Other KVK', 0, '1876-12-31', '2026-03-10 12:00:00', 3),"
        " (2477, 2, 0, 0, 'KshOrg_Nm', 'Sad earlier', 0, '1876-12-31', '2026-03-09 12:00:00', 3)");
    host::QueueFileChoice(Dir());
    RunExport(kExportChangeHistory, "123", {"fpocor"});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Экспорт историй изменений | Экспорт историй изменений завершен!"});
    const std::string today = Rows("SELECT strftime('%Y%m%d', 'now')", 1).at(0);
    // The new state comes before the old one here, the reverse of the export of pending changes.
    // The old state is the current row with the day's old values put back: net code 92 and "Sad
    // old", but still "Sad 2" as full name. All four records carry the day of the run, although
    // the events were selected by the form's date.
    EXPECT_EQ(DbfRows(File("_FPOCOR.DBF")),
              (std::vector<std::string>{"101|11111111|Школа|Школа № 1|1|0|26|3|15|123|1|0|0|" + today + "||1|1",
                                        "102|22222222|Sad|Sad 2|3|101|26|3|15|123|1|0|0|" + today + "||1|3",
                                        "92|22222222|Sad old|Sad 2|3|101|26|3|15|123|1|0|0|" + today + "||1|2",
                                        "104|44444444|Closed|Closed|3|101|26|0|0|123|1|0|0|" + today + "||1|4"}));
}

}  // namespace
}  // namespace velta::test
