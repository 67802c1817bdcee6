// The universal import's hook of estimates over the fixture's network: the record checks in both
// languages, the headers named with the import's stamp, the rows of annual and monthly records, and
// the replace mode that keeps posted estimates.
#include <algorithm>
#include <string>
#include <vector>

#include "import_fixture.h"
#include "tembarok/import_script.h"
#include "velta/abi/procs/maltorn_boxes.h"

namespace velta::test {
namespace {

constexpr const char* kLayout = "QZSYS:EXT\\TST\\IMP_SMT.EXT";

struct Texts {
    const char* russian;
    const char* ukrainian;
};

class EstimateImportTest : public ImportTest {
protected:
    // Columns: BUDGET;KPOL;KPK;KEKV;SK;SUTVG;SUTVSG;S101;S203;SUTVI;KDB;SUTV1;SUTVR
    int Run(const std::vector<std::string>& lines, uint8_t mode = 0) {
        // Values are split at semicolons, so an empty one still needs its separator: in
        // "2111;11;;;;;;;;10.00" the sum falls to SUTVR, the thirteenth column. Mode 0 appends and
        // mode 1 replaces after a question. The answer is 1 for a finished run, even if it refused
        // records, and 0 for one declined or stopped.
        return Import().Run(114, WriteFile("SMT.TXT", lines), kLayout, mode);
    }
};

TEST_F(EstimateImportTest, RefusedRecordsWriteTheirProtocolLinesInBothLanguages) {
    struct Case {
        const char* what;
        bool annualAllowed;
        const char* line;
        std::vector<Texts> protocol;
    };
    // SK tells the kind of estimate: 10 is annual, 11 monthly of the general fund, 12 of the
    // special fund, where the KDB is looked up too. Except in the last case a single check fails,
    // so a single line is expected; there KPOL, KPK and KEKV are all unknown, and each gives its
    // line in that order.
    const Case cases[] = {
        {"no net code",
         true,
         "9900000000;0;1011010;2111;11;;;;;;;;10.00",
         {{"Отсутствует KPOL в строке", "Відсутній KPOL у рядку"}}},
        {"a net code outside the network",
         true,
         "9900000000;99;1011010;2111;11;;;;;;;;10.00",
         {{"Отсутствует KPOL в сети", "Відсутній KPOL в мережі"}}},
        {"a KPKV of another organisation",
         true,
         "9900000000;42;1011020;2111;11;;;;;;;;10.00",
         {{"KPK 1011020 не выбран для данной организации в Velta",
           "KPK 1011020 не обраний для даної організації в Velta"}}},
        {"an unknown KEKV",
         true,
         "9900000000;42;1011010;9999;11;;;;;;;;10.00",
         {{"Отсутствует в справочнике KEKV = 9999", "Відсутній у довіднику KEKV = 9999"}}},
        {"monthly only: a KEKV that is not detailed (0x04)",
         false,
         "9900000000;42;1011010;2130;11;;;;;;;;10.00",
         {{"Сметы могут быть созданы только в разрезе детальных КЭКР",
           "Кошториси можуть бути створені тільки у розрізі детальних КЕКР"}}},
        {"annual: a KEKV that is not detailed (0x04)",
         true,
         "9900000000;42;1011010;2130;10;5.00;;;;;;;",
         {{"Годовые сметы могут быть созданы только в разрезе детальных КЭКР",
           "Річні кошториси можуть бути створені тільки у розрізі детальних КЕКР"}}},
        {"monthly: a KEKV that is not short (0x02)",
         true,
         "9900000000;42;1011010;2120;11;;;;;;;;10.00",
         {{"Помесячные сметы могут быть созданы только в разрезе детальных КЭКР",
           "Помісячні кошториси можуть бути створені тільки у розрізі детальних КЕКР"}}},
        {"an annual record where only monthly estimates are kept",
         false,
         "9900000000;42;1011010;2120;10;5.00;;;;;;;",
         {{"Можно создавать только помесячные сметы", "Можливо створювати тільки помісячні кошториси"}}},
        {"a special fund's unknown revenue code",
         true,
         "9900000000;42;1011010;2111;12;;;;;;99999999;;10.00",
         {{"Отсутствует в справочнике КДБ", "Відсутній у довіднику КДБ"}}},
        {"three checks fail, three lines",
         true,
         "9900000000;99;1011099;9999;11;;;;;;;;10.00",
         {{"Отсутствует KPOL в сети", "Відсутній KPOL в мережі"},
          {"Отсутствует в справочнике KPK = 1011099", "Відсутній у довіднику KPK = 1011099"},
          {"Отсутствует в справочнике KEKV = 9999", "Відсутній у довіднику KEKV = 9999"}}},
    };
    for (const uint8_t language : {1, 2}) {
        Host().systemInfo().language = language;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (language == 2 ? " (Ukrainian)" : ""));
            // The protocol is read back after each run, so the transcript is emptied first;
            // otherwise the lines of earlier cases would be compared too.
            Host().transcript().Clear();
            AllowAnnual(c.annualAllowed);
            EXPECT_EQ(Run({c.line}), 1);
            std::vector<std::string> expected;
            for (const Texts& t : c.protocol) expected.emplace_back(language == 2 ? t.ukrainian : t.russian);
            expected.emplace_back("import total: 0 records imported");
            EXPECT_EQ(ImportProtocol(), expected);
        }
    }
    // After twenty runs, ten cases in two languages, neither table has a row: a refused record
    // leaves no empty header behind.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM KshDet", 1), std::vector<std::string>{"0"});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Tervane", 1), std::vector<std::string>{"0"});
}

TEST_F(EstimateImportTest, RecordsMakeHeadersOfTheImportsStampAndTheirRows) {
    // The fields run year, month, day of the week, day, hour, minute, second, millisecond, so this
    // is Thursday 5 February. The stamp below writes it as 5/2/2026 9:7:3, without leading zeros
    // and without the 500 milliseconds.
    Host().system().SetClock(velta::SystemTime{2026, 2, 4, 5, 9, 7, 3, 500});
    EXPECT_EQ(Run({
                  // annual: 700.00 general, 250.00 special of which S101 115.00 and S203 135.00
                  "9900000000;42;1011010;2111;10;700.00;250.00;115.00;135.00;;;;",
                  // monthly general fund, a negative year sum keeps its cents
                  "9900000000;42;1011010;2111;11;;;;;;;-40.25;-40.25",
                  // passes every check but has no sum: no row, not counted
                  "9900000000;42;1011010;2111;10;0;0;;;;;;",
                  // the same row again under the same header
                  "9900000000;42;1011010;2111;11;;;;;;;1.00;1.00",
              }),
              1);
    // The total counts records, not rows: the first record gives three rows and the second gives
    // one, which makes 2 records. The third has no sum and goes without a line, the fourth is
    // refused as a duplicate of the second.
    EXPECT_EQ(ImportProtocol(), (std::vector<std::string>{"В смете уже есть запись с такими КРК, КЕКВ, КПКВ, КДБ!",
                                                          "import total: 2 records imported"}));
    const std::string stamp = " імпорт від 5/2/2026 9:7:3";
    // One annual record with sums for both funds opens two headers, fond 0 and fond 1; the monthly
    // record opens the third. Annual headers carry the full KEKV flag and the monthly one the
    // short flag, in step with the 0x04 and 0x02 checks on their records.
    EXPECT_EQ(Rows("SELECT Tervane_Nm, Tervane_Cmt, Tervane_Detail, Tervane_Fond, Tervane_Budget, Tervane_Bjt,"
                   " Tervane_KEKV, Tervane_SKEKV, Tervane_Est, Tervane_CdDoc, Tervane_CdSte, Tervane_KRK"
                   " FROM Tervane ORDER BY Tervane_Rcd",
                   12),
              (std::vector<std::string>{"Кошторис ДБ ЗФ" + stamp + "|" + stamp + "|1|0|0|1|1|0|1|338|3|120",
                                        "Кошторис ДБ СФ" + stamp + "|" + stamp + "|1|1|1|1|1|0|1|338|3|120",
                                        "Кошторис ДБ ЗФ" + stamp + "|" + stamp + "|0|0|0|1|0|1|1|338|3|120"}));
    // An annual row has nothing in Sum1 and its total in SumY and SumI. The special fund's 250.00
    // is not stored as such: it becomes two rows by revenue code, 115.00 from S101 under KDB 31
    // and 135.00 from S203 under KDB 32.
    EXPECT_EQ(
        Rows("SELECT h.Tervane_Detail, h.Tervane_Fond, d.KshDet_KEKVRcd, d.KshDet_KPKVRcd, d.KshDet_OrgRcd,"
             " d.KshDet_KDBRcd, d.KshDet_KRK, d.KshDet_Sum1, d.KshDet_SumY, d.KshDet_SumI"
             " FROM KshDet d JOIN Tervane h ON h.Tervane_Rcd = d.KshDet_KshRcd ORDER BY d.KshDet_Rcd",
             10),
        (std::vector<std::string>{"1|0|21|11|7|0|120|0.00|700.00|700.00", "1|1|21|11|7|31|120|0.00|115.00|115.00",
                                  "1|1|21|11|7|32|120|0.00|135.00|135.00", "0|0|21|11|7|0|120|-40.25|-40.25|-40.25"}));
}

// A transcript that keeps nothing (a benchmark's) still hands every line to its echo, the
// indicator's line for each record among them; with neither, the import writes the same rows.
TEST_F(EstimateImportTest, AnUnkeptTranscriptStillEchoesEveryLineAndTheImportWritesTheSameRows) {
    // Both records have the same keys and differ only in their sums, so the second is refused and
    // the stored sum, 1.00 and not 2.00, shows which one was kept.
    const std::vector<std::string> lines = {"9900000000;42;1011010;2111;11;;;;;;;1.00;1.00",
                                            "9900000000;42;1011010;2111;11;;;;;;;2.00;2.00"};
    Host().transcript().Clear();
    Host().transcript().Keep(false);
    std::vector<std::string> echoed;
    // The lambda writes to the local vector by reference, so the echo is removed below before the
    // vector is gone; the second run then has neither an echo nor a kept transcript.
    Host().SetEcho([&](const host::Transcript::Entry& entry) { echoed.push_back(entry.text); });
    EXPECT_EQ(Run(lines), 1);
    EXPECT_TRUE(Host().transcript().Entries().empty());
    for (const char* line : {"indicator at 0", "indicator at 1",
                             "import protocol: record 2: В смете уже есть запись с такими КРК, КЕКВ, КПКВ, КДБ!",
                             "import total: 1 records imported"})
        EXPECT_NE(std::find(echoed.begin(), echoed.end(), line), echoed.end()) << line;
    Host().SetEcho({});
    Execute("DELETE FROM KshDet; DELETE FROM Tervane");
    EXPECT_EQ(Run(lines), 1);
    EXPECT_TRUE(Host().transcript().Entries().empty());
    EXPECT_EQ(Rows("SELECT KshDet_SumY FROM KshDet", 1), std::vector<std::string>{"1.00"});
}

TEST_F(EstimateImportTest, TwoRunsMakeSeparateHeaders) {
    Host().system().SetClock(velta::SystemTime{2026, 2, 4, 5, 9, 7, 3, 0});
    EXPECT_EQ(Run({"9900000000;42;1011010;2111;11;;;;;;;1.00;1.00"}), 1);
    // A second later is enough for another stamp. BUDGET picks the name's prefix, ДБ for
    // 9900000000 and МБ for 3100000000.
    Host().system().SetClock(velta::SystemTime{2026, 2, 4, 5, 9, 7, 4, 0});
    EXPECT_EQ(Run({"3100000000;42;1011010;2111;11;;;;;;;1.00;1.00"}), 1);
    EXPECT_EQ(Rows("SELECT Tervane_Nm FROM Tervane ORDER BY Tervane_Rcd", 1),
              (std::vector<std::string>{"Кошторис ДБ ЗФ імпорт від 5/2/2026 9:7:3",
                                        "Кошторис МБ ЗФ імпорт від 5/2/2026 9:7:4"}));
}

TEST_F(EstimateImportTest, TheLayoutsScriptSetsFieldsOfEachRecordBeforeItIsRead) {
    // The script's value wins over the file's: SUTVR is 1.00 in the line but 7.00 reaches SumY,
    // while SUTV1 keeps its 1.00 in Sum1. A field that is not found is reported in the protocol
    // and the record is still imported.
    host::ImportScript script{{{"IMPSMT_SUTVR", "7.00"}, {"IMPSMT_NOSUCH", "1"}}};
    Import().SetScript(&script);
    EXPECT_EQ(Run({"9900000000;42;1011010;2111;11;;;;;;;1.00;1.00"}), 1);
    EXPECT_EQ(Rows("SELECT KshDet_Sum1, KshDet_SumY FROM KshDet", 2), std::vector<std::string>{"1.00|7.00"});
    EXPECT_EQ(ImportProtocol(), (std::vector<std::string>{"import script: field IMPSMT_NOSUCH is not found",
                                                          "import total: 1 records imported"}));
}

// The replace mode deletes the year's estimates in one transaction, but one with a row posted to
// the ledger stays with its rows, as the list's delete would keep it.
TEST_F(EstimateImportTest, ReplaceKeepsPostedEstimatesAndDecliningChangesNothing) {
    // Estimates 501 and 502 are of the current year, which a replace empties; 503 is of 1999 and
    // out of its reach. Only row 602 is posted, yet 601 has to stay with it, since an estimate is
    // kept or deleted as a whole: of the four rows just 603, that of 502, goes.
    Execute(
        "INSERT INTO Tervane (Tervane_Rcd, Tervane_Year, Tervane_Nm) VALUES"
        " (501, CAST(strftime('%Y', 'now') AS INTEGER), 'проведена'),"
        " (502, CAST(strftime('%Y', 'now') AS INTEGER), 'не проведена'), (503, 1999, 'прошлый год');"
        "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KEKVRcd) VALUES (601, 501, 1), (602, 501, 2), (603, "
        "502, 1),"
        " (604, 503, 1)");
    Host().postings().SetDocState(338, 501, 1, 602);

    Host().boxes().PushAnswer(decl::maltorn::kAnswerNo);
    EXPECT_EQ(Run({"9900000000;42;1011010;2111;11;;;;;;;1.00;1.00"}, 1), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Внимание! | Будут удалены предыдущие сметы. Продолжить?"});
    // Four rows mean that declining deleted nothing and also that the new record was not imported.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM KshDet", 1), std::vector<std::string>{"4"});

    Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
    EXPECT_EQ(Run({"9900000000;42;1011010;2111;11;;;;;;;1.00;1.00"}, 1), 1);
    EXPECT_EQ(Rows("SELECT Tervane_Rcd FROM Tervane WHERE Tervane_Rcd IN (501, 502, 503) ORDER BY 1", 1),
              (std::vector<std::string>{"501", "503"}));
    EXPECT_EQ(Rows("SELECT KshDet_Rcd FROM KshDet WHERE KshDet_Rcd IN (601, 602, 603, 604) ORDER BY 1", 1),
              (std::vector<std::string>{"601", "602", "604"}));
}

// A record refused in the middle gives its protocol line and keeps nothing of itself (the special
// fund's header it began goes with it); the records around it are imported.
TEST_F(EstimateImportTest, ARecordRefusedInTheMiddleKeepsTheOthersAndNothingOfItself) {
    Host().system().SetClock(velta::SystemTime{2026, 2, 4, 5, 9, 7, 3, 0});
    // The middle record is annual with no general sum, so only the special fund's header is begun,
    // and then KDB 99999999 is not found. The record and that header are both undone: two headers
    // remain with one row each, and no "Кошторис ДБ СФ" is among them.
    EXPECT_EQ(
        Run({"9900000000;42;1011010;2111;11;;;;;;;1.00;1.00", "9900000000;42;1011010;2111;10;;5.00;;;5.00;99999999;;",
             "3100000000;42;1011010;2111;11;;;;;;;2.00;2.00"}),
        1);
    EXPECT_EQ(ImportProtocol(),
              (std::vector<std::string>{"Отсутствует в справочнике КДБ", "import total: 2 records imported"}));
    EXPECT_EQ(Rows("SELECT Tervane_Nm, (SELECT COUNT(*) FROM KshDet WHERE KshDet_KshRcd = Tervane_Rcd) FROM Tervane"
                   " ORDER BY Tervane_Rcd",
                   2),
              (std::vector<std::string>{"Кошторис ДБ ЗФ імпорт від 5/2/2026 9:7:3|1",
                                        "Кошторис МБ ЗФ імпорт від 5/2/2026 9:7:3|1"}));
}

// A record the file cannot give, or a sum no table's field holds exactly, stops the run with a box
// and a protocol line naming the file, the record and the field, and the run answers failure.
// Appending keeps the records before it; a replace keeps the year's estimates as they were.
TEST_F(EstimateImportTest, AStopNamesItsRecordAndFieldAndAReplaceLeavesTheOldEstimates) {
    // The year has to be that of the clock set below, so that the replace case would really delete
    // this estimate; its survival then shows that the deletion was undone.
    Execute(
        "INSERT INTO Tervane (Tervane_Rcd, Tervane_Year, Tervane_Nm) VALUES"
        " (502, 2026, 'прежняя');"
        "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KEKVRcd) VALUES (603, 502, 1)");
    const std::string good = "9900000000;42;1011010;2111;11;;;;;;;1.00;1.00";
    // The first record is good in each case and the second stops the run at the field named:
    // "1.0x" stands in SUTV1, 1234567890123.45 has 13 + 2 = 15 digits in SUTVR, and a line of two
    // values ends before the third column, KPK.
    struct Case {
        const char* what;
        uint8_t mode;
        std::vector<std::string> lines;
        const char* stop;  // after "Импорт остановлен. Файл: <file>, "
        std::vector<std::string> estimates;
    } const cases[] = {
        {"a letter in a sum",
         0,
         {good, "3100000000;42;1011010;2111;11;;;;;;;1.0x;1.00"},
         "запись: 2, поле: SUTV1.",
         {"Кошторис ДБ ЗФ імпорт від 5/2/2026 9:7:3|1", "прежняя|1"}},
        {"a 15-digit sum",
         0,
         {good, "3100000000;42;1011010;2111;11;;;;;;;1.00;1234567890123.45"},
         "запись: 2, поле: SUTVR.",
         {"Кошторис ДБ ЗФ імпорт від 5/2/2026 9:7:3|1", "прежняя|1"}},
        {"too few values",
         0,
         {good, "3100000000;42"},
         "запись: 2, поле: KPK.",
         {"Кошторис ДБ ЗФ імпорт від 5/2/2026 9:7:3|1", "прежняя|1"}},
        {"a replace",
         1,
         {good, "3100000000;42;1011010;2111;11;;;;;;;1.0x;1.00"},
         "запись: 2, поле: SUTV1.",
         {"прежняя|1"}},
    };
    Host().system().SetClock(velta::SystemTime{2026, 2, 4, 5, 9, 7, 3, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Estimate 502 and its row 603 are all that a case may start from; what the case before it
        // imported would change the list.
        Execute("DELETE FROM Tervane WHERE Tervane_Rcd <> 502; DELETE FROM KshDet WHERE KshDet_Rcd <> 603");
        Host().transcript().Clear();
        if (c.mode != 0) Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
        const std::string file = (Host().config().dataRoot / "SMT.TXT").string();
        const std::string stop = std::string("Импорт остановлен. Файл: ") + file + ", " + c.stop;
        EXPECT_EQ(Run(c.lines, c.mode), 0);
        EXPECT_EQ(BoxTexts().back(), "Ошибка | " + stop);
        // An append counts the good first record as 1; a replace counts 0, as its import is undone
        // with the deletion.
        EXPECT_EQ(ImportProtocol(),
                  (std::vector<std::string>{
                      stop, std::string("import total: ") + (c.mode == 0 ? "1" : "0") + " records imported"}));
        // The import's header sorts first because the capital К comes before the small п in the
        // text's byte order.
        EXPECT_EQ(Rows("SELECT Tervane_Nm, (SELECT COUNT(*) FROM KshDet WHERE KshDet_KshRcd = Tervane_Rcd) FROM Tervane"
                       " ORDER BY Tervane_Nm",
                       2),
                  c.estimates);
    }
}

}  // namespace
}  // namespace velta::test
