// The universal import of legal (database 115) and financial (116) obligations through the budget
// module's arena, on a small firm: one accounting object of account 2311, the KEKV 2282 and the code
// of four zeros, a counterparty K1 and a bank of code 300001.
#include <iconv.h>
#include <sqlite3.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "maltorn/boxes.h"
#include "query_rows.h"
#include "quilmar_fixture.h"
#include "storage/schema_files.h"
#include "tembarok/universal_import.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

using Texts = std::vector<std::string>;
using Values = std::map<std::string, std::string>;

// This is the order of the fields in a line. The lines carry no column names, so moving a name
// shifts the values after it. One test relies on OTHER standing right before DTBEG.
const Texts kLegalColumns = {"SHOU",   "IDOU",    "RN",    "RDATE", "DCCD",  "DCDATE", "DCRCD",
                             "DCTPCD", "SM",      "KAGCD", "KAGEG", "KAGNM", "SHRZ",   "SHN",
                             "SHSM",   "KEKVOWP", "PRZPK", "PREDM", "OTHER", "DTBEG",  "DTEND"};
const Texts kFinancialColumns = {"SHOU",  "IDOU",   "RN",     "RDATE",   "REGNUM", "RGDOCDT", "DTD",    "DATE",
                                 "DCCD",  "DCDATE", "DCTPCD", "DCTPNUM", "SM",     "SMOWP",   "SHRZ",   "SHN",
                                 "KAGCD", "KAGEG",  "KAGNM",  "SHT",     "BNKCD",  "BNKN",    "ZPRPBK", "MSKPRSD"};

// A legal obligation of contract Д-17 of 1 February 2026 for 1200.00 on register 5 of 3 February.
Values Legal(Values changes = {}) {
    // Columns not named here go into the line as empty fields. The defaults fit the rows of
    // StartFirm: account 2311 belongs to unit 3, KEKV 2282 is record 40, and 12345678 is the
    // EDRPOU of counterparty 1.
    Values values = {{"SHOU", "2311"},       {"RN", "5"},       {"RDATE", "20260203"}, {"DCCD", "Д-17"},
                     {"DCDATE", "20260201"}, {"SM", "1200.00"}, {"KAGEG", "12345678"}, {"KAGNM", "ТОВ Альфа"},
                     {"KAGCD", "K1"},        {"SHRZ", "2282"}};
    // An entry replaces a default or adds a column, and an empty string blanks the field. A
    // misspelt column name goes unnoticed, because Line asks only for the names in its column
    // list.
    for (const auto& [column, value] : changes) values[column] = value;
    return values;
}

// A financial obligation under that legal obligation, to counterparty K1.
Values Financial(Values changes = {}) {
    // DCCD and DCDATE repeat those of Legal, so the record points at that obligation, and SHRZ is
    // the KEKV of its line. With 1000.00 of the 1200.00 taken, 200.00 remain for further records.
    Values values = {{"SHOU", "2311"},        {"RN", "8"},          {"RDATE", "20260210"}, {"REGNUM", "Ф-1"},
                     {"RGDOCDT", "20260209"}, {"DATE", "20260301"}, {"DCCD", "Д-17"},      {"DCDATE", "20260201"},
                     {"SM", "1000.00"},       {"SHRZ", "2282"},     {"KAGCD", "K1"},       {"KAGEG", "12345678"}};
    for (const auto& [column, value] : changes) values[column] = value;
    return values;
}

std::string Line(const Texts& columns, const Values& values) {
    std::string line;
    for (const std::string& column : columns) {
        // The address test tells the first column from the rest. An empty SHOU leaves the line
        // still empty when IDOU is reached, and a check of the line alone would drop the
        // separator; a legal record with SHOU empty and IDOU 3 must begin ";3;5;20260203".
        if (!line.empty() || &column != &columns.front()) line += ';';
        const auto found = values.find(column);
        if (found != values.end()) line += found->second;
    }
    return line;
}

// The templates read the files in CP1251.
std::string InCp1251(const std::string& text) {
    iconv_t convert = iconv_open("CP1251", "UTF-8");
    // CP1251 takes one byte for a character and UTF-8 at least one, so a buffer of the input's
    // length is enough. "Д-17" is 5 bytes in and 4 out: outLeft ends at 1, and the resize cuts
    // that tail off.
    std::string out(text.size(), '\0');
    // The cast is for iconv's signature; the call moves the pointer but does not write to the
    // text.
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* at = out.data();
    size_t outLeft = out.size();
    iconv(convert, &in, &inLeft, &at, &outLeft);
    iconv_close(convert);
    out.resize(out.size() - outLeft);
    return out;
}

// The tests call StartFirm themselves instead of leaving it to SetUp, because some need another
// language and some go through several hosts in one test, ending each with TearDown.
class ObligationImport : public QuilmarTest {
protected:
    // The language has to be in the configuration before the host starts; 1 gives the Russian
    // messages and 2 the Ukrainian ones.
    void StartFirm(uint8_t language = 1) {
        host::HostConfig config = Config();
        config.language = language;
        StartHost(config);
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        // These record numbers come back in the expected rows: unit 3 for account 2311, KEKV 40
        // for 2282 and 49 for 0000, counterparty 1, bank 9. New rows number on from them, so the
        // next counterparty is 2 and the next bank 10.
        Database().Execute(
            "INSERT INTO SOu (Ou_Rcd, Ou_CdSte, Ou_CdBp, Ou_CdTou) VALUES (3, 0, 6, 1), (4, 0, 7, 1);"
            "INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (3, 'X60_BSch', '2311'), "
            "(4, 'X60_BSch', '2312');"
            "INSERT INTO SprSpp (SprSp_Rcd, SprSp_Cd, SprSP_CdSpr, SprSP_Grp) VALUES (40, '2282', 0, 1), "
            "(41, '2273', 0, 1), (49, '0000', 0, 1);"
            "INSERT INTO PtnRk (Ptn_Rcd, Ptn_Type, Ptn_Cd, Ptn_CdOKPO, Ptn_NmSh) VALUES (1, 1, 'K1', '12345678', "
            "'ТОВ Альфа');"
            "INSERT INTO Bank (Bank_Rcd, Bank_Nm, Bank_Bik) VALUES (9, 'Банк Дев''ять', '300001')");
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    Texts Rows(const std::string& sql, int columns) { return QueryRows(Database(), sql, columns); }

    // The tests see 1 for a run that went through, even if records were refused, 2 for one the
    // user broke off, and 0 for one that stopped or could not commit. Mode 0 adds to what is
    // stored and mode 1 replaces it.
    int Import(int database, const std::vector<Values>& records, uint8_t mode = 0) {
        std::vector<std::string> lines;
        for (const Values& record : records) lines.push_back(InCp1251(LineOf(database, record)));
        return ImportLines(database, lines, mode);
    }
    // The lines as the file holds them, in CP1251.
    int ImportLines(int database, const std::vector<std::string>& lines, uint8_t mode = 0) {
        const bool legal = database == 115;
        // Opening truncates the file of the run before, and binary mode keeps the CR LF endings as
        // written. The close below has to come before Run, or lines could still sit in the
        // stream's buffer.
        std::ofstream file(FileOf(database), std::ios::binary);
        for (const std::string& line : lines) file << line << "\r\n";
        file.close();
        // Later checks of the transcript see this run alone, so whatever a test wants from an
        // earlier run must be read before the next import.
        Host().transcript().Clear();
        return Host().universalImport().Run(
            database, FileOf(database), legal ? "QZSYS:EXT\\BDJ\\IMP_JUR.EXT" : "QZSYS:EXT\\BDJ\\IMP_FIN.EXT", mode);
    }
    // The stop messages quote this path, so the tests build their expected texts from the same
    // function that names the file written.
    std::string FileOf(int database) {
        return (Host().config().dataRoot / (database == 115 ? "JUR.TXT" : "FIN.TXT")).string();
    }
    static std::string LineOf(int database, const Values& record) {
        return database == 115 ? Line(kLegalColumns, record) : Line(kFinancialColumns, record);
    }
    // After the document code come DCRCD, DCTPCD, the counterparty, the unit and the sum. The row
    // "2|1|Д-18|77|3|0|3|300.00|..." therefore has basis document 77 of type 3, no counterparty
    // and unit 3.
    Texts Commitments() {
        return Rows(
            "SELECT RubRec_Rcd, RubRec_DRcd, RubRec_DcCd, RubRec_DcRcd, RubRec_DcTpNum, RubRec_KAgRcd, "
            "RubRec_RcdOU, RubRec_DcSm, RubRec_CdDoc, RubRec_Vc, RubRec_CdUsr, RubRec_CdSte FROM RubRec "
            "ORDER BY 1",
            12);
    }
    // The sums are not selected here; tests that need them read RubFKEK. The sort key RubFin_Rcd
    // is not selected either, so the first number in a row is the legal obligation and not the
    // row's own record.
    Texts Obligations() {
        return Rows(
            "SELECT RubFin_RecRcd, RubFin_PtnRcd, RubFin_BnkRcd, RubFin_ShtRcd, RubFin_RegNum, RubFin_PtnCd, "
            "RubFin_PtnEg, RubFin_PtnNm, RubFin_CdDoc FROM RubFin ORDER BY RubFin_Rcd",
            9);
    }
};

TEST_F(ObligationImport, LegalObligationsGetTheirDayCounterpartyAndKekvLine) {
    StartFirm();
    // The first two records share register 5, the third brings register 6, and the fourth names a
    // unit but no account and is refused. The refusal leaves the answer at 1.
    EXPECT_EQ(Import(115, {Legal(), Legal({{"DCCD", "Д-18"}, {"DCRCD", "77"}, {"DCTPCD", "3"}, {"SM", "300.00"}}),
                           Legal({{"DCCD", "000"}, {"SHRZ", "9999"}, {"SHN", "4"}, {"RN", "6"}}),
                           Legal({{"SHOU", ""}, {"IDOU", "3"}})}),
              1);
    EXPECT_EQ(ImportProtocol(), (Texts{"Не задан счёт", "import total: 3 records imported"}));
    // Three obligations give two rows, because records with the same unit, date and register
    // number share one.
    EXPECT_EQ(Rows("SELECT RubD_Rcd, RubD_OuRcd, RubD_Year, RubD_Date, RubD_Nmr FROM RubD2 ORDER BY 1", 5),
              (Texts{"1|3|2026|2026-02-03|5", "2|3|2026|2026-02-03|6"}));
    // The counterparty of EDRPOU 12345678 serves both obligations without a basis document; the given
    // basis document keeps the file's type and no counterparty; a code of zeros is stored empty.
    EXPECT_EQ(Commitments(), (Texts{"1|1|Д-17|0|0|1|3|1200.00|35|2|1|1", "2|1|Д-18|77|3|0|3|300.00|35|2|1|1",
                                    "3|2||0|0|1|3|1200.00|35|2|1|1"}));
    // An unknown KEKV takes the code of four zeros.
    EXPECT_EQ(Rows("SELECT RubKEK_RecRcd, RubKEK_KEKRcd, RubKEK_DRcd, RubKEK_RcdOU, RubKEK_KEKNpp, RubKEK_KEKSm FROM "
                   "RubKEKV ORDER BY 1",
                   6),
              (Texts{"1|40|1|3|0|1200.00", "2|40|1|3|0|300.00", "3|49|2|3|4|1200.00"}));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM PtnRk", 1), Texts{"1"});
    // One pair brackets the whole run, not each of the three imported records.
    EXPECT_EQ(CallsOfAny({"QUENTAR.XScript_GrpCalc"}),
              (Texts{"QUENTAR.XScript_GrpCalcBeg_()", "QUENTAR.XScript_GrpCalcEnd_()"}));
}

TEST_F(ObligationImport, ARefusedRecordIsToldInTheInterfaceLanguage) {
    // An unknown account with everything else empty. The checks go on after the first fault, so
    // this one record yields the whole list of messages.
    const Values empty = {{"SHOU", "9999"}};
    struct Case {
        uint8_t language;
        int database;
        // Compared character for character and in order, so spacing such as the blank before a
        // full stop counts, and so does the sequence of the checks.
        Texts protocol;
    } const cases[] = {
        {1,
         115,
         {"Не найден объект учета.", "Не задан код КЕКВ(Разноска по шифрам).", "Не задано дата реестра .",
          "Не задан номер реестра.", "Не задан Код документа.", "Не задана сумма юридической обязанности.",
          "import total: 0 records imported"}},
        {2,
         115,
         {"Не знайдено об'єкт обліку.", "Не задано Код КЕКВ(Разноска по шифрам).", "Не задано дату реєстру.",
          "Не задано номер реєстру.", "Не задано код документу.", "Не задано суму юридичного зобов'язання.",
          "import total: 0 records imported"}},
        {1,
         116,
         {"Не найден объект учета.", "Не задан номер документа юр.обязательства.", "Не задана дата документа юр.об.",
          "Не задан номер документа фин. об.", "Не задана дата документа фин. об.", "Не задана дата реестра фин. об.",
          "Не задан номер реестра фин. об.", "Не задан ЕГРПОУ контрагента", "Не задан код КЕКВ(разноска по шифрам)",
          "Не задана сумма фин. об.", "import total: 0 records imported"}},
        {2,
         116,
         {"Не знайдено об'єкт обліку.", "Не задано номер документа фін. зоб.", "Не задано дату документу юр. зоб.",
          "Не задано номер документа фін. зоб.", "Не задано дату документа фін.зоб.", "Не задано дату реєстру фін.зоб.",
          "Не задано номер реєстру фін. зоб.", "Не задано ЄДРПОУ контрагента",
          "Не задано код КЕКВ(Рознесення за шифрами)", "Не задано суму фін. зоб.", "import total: 0 records imported"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.database) + " in language " + std::to_string(c.language));
        StartFirm(c.language);
        EXPECT_EQ(Import(c.database, {empty, {{"IDOU", "3"}}}), 1);
        Texts protocol = c.protocol;
        // The second record gives only a unit, and of its gaps just the account is told. Its
        // message stands after those of the first record and before the total, hence end() - 1.
        protocol.insert(protocol.end() - 1, c.language == 2 ? "Не задано рахунок" : "Не задан счёт");
        EXPECT_EQ(ImportProtocol(), protocol);
        // The next case needs a host in another language, so this one is taken down here.
        // GoogleTest calls TearDown again after the body, so it has to bear a second call with no
        // start in between.
        TearDown();
    }
}

TEST_F(ObligationImport, OnlyModesZeroAndOneImportAndABreakKeepsWhatCame) {
    StartFirm();
    // A mode other than 0 and 1 is not reported as an error: the run answers 1 with a total of
    // zero.
    EXPECT_EQ(Import(115, {Legal()}, 5), 1);
    EXPECT_EQ(ImportProtocol(), Texts{"import total: 0 records imported"});
    EXPECT_EQ(Commitments(), Texts{});
    // The key and the answer to the question it raises are both queued beforehand, since Run
    // returns only when the run is over. The break takes effect before a record is stored, and the
    // plain import after it shows that the key does not linger.
    Host().windows().PressKey(kEventEsc);
    Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
    EXPECT_EQ(Import(115, {Legal(), Legal()}), 2);
    EXPECT_EQ(ImportProtocol(), Texts{"import total: 0 records imported"});
    EXPECT_EQ(Import(115, {Legal()}), 1);
    EXPECT_EQ(Commitments().size(), 1u);
    // A record the file cannot give stops the run; what came before it goes with it.
    EXPECT_EQ(Import(115, {Legal({{"DCCD", "Д-30"}}), Legal({{"OTHER", "a;b"}}), Legal({{"DCCD", "Д-31"}})}), 0);
    const std::string stop = "Импорт остановлен. Файл: " + FileOf(115) + ", запись: 2, поле: DTBEG.";
    EXPECT_EQ(ImportProtocol(), (Texts{stop, "import total: 0 records imported"}));
    EXPECT_EQ(BoxTexts(), Texts{"Ошибка | " + stop});
    EXPECT_EQ(Rows("SELECT RubRec_DcCd FROM RubRec ORDER BY RubRec_Rcd", 1), Texts{"Д-17"});
}

// A replace whose file holds a record it cannot give stops at that record with the box of the other
// imports and keeps every old row: the replace deletes nothing before its file is read good.
TEST_F(ObligationImport, ABadFileStopsAReplaceAndKeepsTheOldRows) {
    const auto line = [](int database, const Values& changes) {
        return InCp1251(LineOf(database, database == 115 ? Legal(changes) : Financial(changes)));
    };
    // The counterparty's name with the byte 0x98, which CP1251 lacks.
    const auto foreignByte = [&](int database) {
        // The byte goes in after the conversion, since no character of the UTF-8 text turns into
        // it. The name searched for is converted too, because the line is already in CP1251. The
        // byte lands in front of the name and so inside KAGNM.
        std::string text = line(database, {{"KAGNM", "Бета"}});
        return text.insert(text.find(InCp1251("Бета")), "\x98");
    };
    // The file ends inside a quoted value.
    const auto cutShort = [&](int database) { return line(database, {{"KAGNM", "\"Бета"}}); };
    struct Case {
        const char* name;
        int database;
        std::string bad;  // the second record
        const char* at;   // where the stop is, after the file
    };
    // A value cut short is told by its record alone; the other faults also name their column.
    const Case cases[] = {
        {"legal: cut short", 115, cutShort(115), "запись: 2."},
        {"legal: a sum of 12a", 115, line(115, {{"SM", "12a"}}), "запись: 2, поле: SM."},
        {"legal: a date in month 13", 115, line(115, {{"DCDATE", "20261301"}}), "запись: 2, поле: DCDATE."},
        {"legal: a byte the code page lacks", 115, foreignByte(115), "запись: 2, поле: KAGNM."},
        {"financial: cut short", 116, cutShort(116), "запись: 2."},
        {"financial: a sum of 12a", 116, line(116, {{"SM", "12a"}}), "запись: 2, поле: SM."},
        {"financial: a date in month 13", 116, line(116, {{"RGDOCDT", "20261301"}}), "запись: 2, поле: RGDOCDT."},
        {"financial: a byte the code page lacks", 116, foreignByte(116), "запись: 2, поле: KAGNM."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartFirm();
        // Both databases get rows that a replace could delete: nothing refers to Д-18 or to the
        // two financial obligations. The sums 1000.00 and 10.00 fit under the 1200.00 of Д-17, so
        // both financial records are accepted.
        ASSERT_EQ(Import(115, {Legal(), Legal({{"DCCD", "Д-18"}})}), 1);
        ASSERT_EQ(Import(116, {Financial(), Financial({{"REGNUM", "Ф-2"}, {"SM", "10.00"}})}), 1);
        const Texts commitments = Commitments();
        const Texts obligations = Obligations();
        // The good line comes first, so the stop happens with one record already read.
        EXPECT_EQ(ImportLines(c.database, {line(c.database, {}), c.bad}, 1), 0);
        const std::string stop = "Импорт остановлен. Файл: " + FileOf(c.database) + ", " + c.at;
        EXPECT_EQ(BoxTexts(), Texts{"Ошибка | " + stop});
        EXPECT_EQ(ImportProtocol(), (Texts{stop, "import total: 0 records imported"}));
        EXPECT_EQ(Commitments(), commitments);
        EXPECT_EQ(Obligations(), obligations);
        TearDown();
    }
}

TEST_F(ObligationImport, FinancialObligationsStayWithinTheirBasisAndFindOrMakeTheirCounterparty) {
    StartFirm();
    ASSERT_EQ(Import(115, {Legal()}), 1);
    // 1000.00 and 200.00 use up the basis of 1200.00 exactly and are accepted; the next 0.01
    // exceeds it. Ф-4 names KEKV 2273, for which the basis has no line. Ф-5 brings an unknown
    // EDRPOU without a bank code, and the last record has a sum of zero. Each of these four gives
    // one message, in the order of the file.
    EXPECT_EQ(
        Import(116, {Financial(), Financial({{"SM", "200.00"}, {"REGNUM", "Ф-2"}}),
                     Financial({{"SM", "0.01"}, {"REGNUM", "Ф-3"}}), Financial({{"SHRZ", "2273"}, {"REGNUM", "Ф-4"}}),
                     Financial({{"KAGCD", ""}, {"KAGEG", "55555555"}, {"KAGNM", "Бета"}, {"REGNUM", "Ф-5"}}),
                     Financial({{"KAGCD", "K3"},
                                {"KAGEG", "66666666"},
                                {"KAGNM", "Гамма"},
                                {"SHT", "2600123"},
                                {"BNKCD", "300001"},
                                {"SM", "0.00"}})}),
        1);
    EXPECT_EQ(ImportProtocol(), (Texts{"Сума фин. об. превышает суму документа-основания юр. об.", "Не найдено юр. об.",
                                       "Добавление контрагента: не задан код банка.", "Не задана сумма фин. об.",
                                       "import total: 2 records imported"}));
    EXPECT_EQ(Obligations(), (Texts{"1|1|0|0|Ф-1|K1|12345678|ТОВ Альфа|311", "1|1|0|0|Ф-2|K1|12345678|ТОВ Альфа|311"}));
    EXPECT_EQ(Rows("SELECT RubFKEK_RecRcd, RubFKEK_KEKRcd, RubFKEK_RKRcd, RubFKEK_RcdOU, RubFKEK_Year, RubFKEK_Sm FROM "
                   "RubFKEK ORDER BY 1",
                   6),
              (Texts{"1|40|1|3|2026|1000.00", "1|40|1|3|2026|200.00"}));
    // The counterparty made for the record without a bank code stays; the refused one of K3 came no
    // further than its check.
    EXPECT_EQ(Rows("SELECT Ptn_Rcd, Ptn_Cd, Ptn_CdOKPO, Ptn_NmSh FROM PtnRk ORDER BY 1", 4),
              (Texts{"1|K1|12345678|ТОВ Альфа", "2||55555555|Бета"}));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Bank", 1), Texts{"1"});
}

TEST_F(ObligationImport, ANewCounterpartyGetsItsAccountWithTheKnownOrANewBank) {
    StartFirm();
    ASSERT_EQ(Import(115, {Legal()}), 1);
    // The empty KAGCD and an EDRPOU that is not stored lead to a new counterparty. Two records of
    // 100.00 stay well within the basis, so the sum cannot be what refuses them.
    const auto fresh = [](const char* edrpou, const char* account, const char* bank, const char* number) {
        return Financial({{"KAGCD", ""},
                          {"KAGEG", edrpou},
                          {"KAGNM", "Гамма"},
                          {"SHT", account},
                          {"BNKCD", bank},
                          {"SM", "100.00"},
                          {"REGNUM", number}});
    };
    EXPECT_EQ(
        Import(116, {fresh("66666666", "2600123", "300001", "Ф-1"), fresh("77777777", "2600456", "300002", "Ф-2")}), 1);
    EXPECT_EQ(ImportProtocol(), Texts{"import total: 2 records imported"});
    // Code 300001 is found as bank 9. Code 300002 is unknown, so bank 10 is added under a fixed
    // name, as the record gives no BNKN.
    EXPECT_EQ(Rows("SELECT Bank_Rcd, Bank_Nm, Bank_Bik FROM Bank ORDER BY 1", 3),
              (Texts{"9|Банк Дев'ять|300001", "10|???????CLIENT-BANK???????|300002"}));
    EXPECT_EQ(Rows("SELECT ptn_rcd, PtnSch_Rcd, PtnSch_Nsc, PtnSch_Bnk FROM ptnschk ORDER BY 2", 4),
              (Texts{"2|1|2600123|9", "3|2|2600456|10"}));
    // Each obligation points at its new counterparty, bank and account. Both keep legal obligation
    // 1 as their basis although that one belongs to K1, so the counterparties need not agree.
    EXPECT_EQ(Obligations(), (Texts{"1|2|9|1|Ф-1||66666666|Гамма|311", "1|3|10|2|Ф-2||77777777|Гамма|311"}));
}

// The system information chooses how a bank is found: by its code when either setting is 2, else
// by a search block when the first is set; either way the bank of the code is found.
TEST_F(ObligationImport, TheSystemInformationChoosesHowABankIsFound) {
    const std::string byCode = "DEZORAV.f_FindBank_(ptr, \"300001\", 0, 0, 1, null)";
    const std::string byBlock = "DEZORAV.f_FindBank_(ptr, null, 0, 0, 2, ptr)";
    struct Case {
        uint8_t search;
        uint8_t codeSearch;
        // Only the pair 1 and 0 takes the search block. In the last case the second setting of 2
        // overrides the first setting of 1.
        std::string call;
    } const cases[] = {{0, 0, byCode}, {1, 0, byBlock}, {2, 0, byCode}, {1, 2, byCode}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.search) + " " + std::to_string(c.codeSearch));
        StartFirm();
        // The settings belong to the host, so they are set after StartFirm has made a new one for
        // this case.
        Host().systemInfo().bankSearch = c.search;
        Host().systemInfo().bankCodeSearch = c.codeSearch;
        ASSERT_EQ(Import(115, {Legal()}), 1);
        EXPECT_EQ(
            Import(116, {Financial({{"KAGCD", ""}, {"KAGEG", "66666666"}, {"SHT", "2600123"}, {"BNKCD", "300001"}})}),
            1);
        // The comparison with a single text also shows that the bank is looked up just once.
        EXPECT_EQ(CallsOf("DEZORAV.f_FindBank_("), Texts{c.call});
        EXPECT_EQ(Rows("SELECT PtnSch_Bnk FROM ptnschk", 1), Texts{"9"});
        TearDown();
    }
}

// A failed write stops the run at its record with the stop box and keeps nothing of the run. A
// failed commit keeps nothing and is told.
TEST_F(ObligationImport, AFailedWriteStopsTheRunAndAFailedCommitKeepsNothing) {
    StartFirm();
    ASSERT_EQ(Import(115, {Legal({{"DCCD", "Д-10"}})}), 1);
    // The trigger refuses only a KEKV line of 300, so the first record is written and the second
    // fails at its line. Being temporary, the trigger exists for this connection alone and leaves
    // the schema as it was.
    Database().Execute(
        "CREATE TEMP TRIGGER refused BEFORE INSERT ON RubKEKV WHEN NEW.RubKEK_KEKSm = 300 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_EQ(Import(115, {Legal(), Legal({{"SM", "300.00"}, {"RN", "6"}}), Legal({{"DCCD", "Д-19"}})}), 0);
    const std::string stop = "Импорт остановлен. Файл: " + FileOf(115) + ", запись: 2.";
    EXPECT_EQ(BoxTexts(), Texts{"Ошибка | " + stop});
    EXPECT_EQ(ImportProtocol(), (Texts{stop, "import total: 0 records imported"}));
    // The second record had register 6, so a lone 5 shows that no register day made during the
    // failed run stays behind.
    EXPECT_EQ(Rows("SELECT RubD_Nmr FROM RubD2 ORDER BY 1", 1), Texts{"5"});
    EXPECT_EQ(Rows("SELECT RubRec_DcCd, RubRec_DcSm FROM RubRec ORDER BY 1", 2), Texts{"Д-10|1200.00"});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM RubKEKV", 1), Texts{"1"});
    Database().Execute("DROP TRIGGER refused");

    // SQLite turns a commit into a rollback when this hook returns nonzero, so every write
    // succeeds and only the end of the transaction fails. No record is at fault then, and the
    // messages name none.
    sqlite3_commit_hook(
        Database().Handle(), [](void*) { return 1; }, nullptr);
    EXPECT_EQ(Import(115, {Legal({{"DCCD", "Д-20"}})}), 0);
    // The hook stays on the connection until it is replaced, and would turn back later commits as
    // well.
    sqlite3_commit_hook(Database().Handle(), nullptr, nullptr);
    EXPECT_EQ(BoxTexts(), Texts{"Ошибка | Изменения не сохранены."});
    EXPECT_EQ(ImportProtocol(), Texts{"import total: 0 records imported"});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM RubRec", 1), Texts{"1"});
}

// Replacing deletes only what nothing refers to, each with its lines, in the import's transaction.
TEST_F(ObligationImport, ReplacingKeepsWhatOthersReferTo) {
    StartFirm();
    ASSERT_EQ(Import(115, {Legal(), Legal({{"DCCD", "Д-18"}})}), 1);
    ASSERT_EQ(Import(116, {Financial(), Financial({{"REGNUM", "Ф-2"}, {"SM", "10.00"}})}), 1);
    // The new row refers to financial obligation 1, which is Ф-1; nothing refers to Ф-2. The table
    // is created only if the schema has not made it already.
    Database().Execute(
        "CREATE TABLE IF NOT EXISTS RfoGrp (bookmark INTEGER PRIMARY KEY, RfoGrp_FinRcd INTEGER);"
        "INSERT INTO RfoGrp (RfoGrp_FinRcd) VALUES (1)");
    // With an empty file the replace adds nothing, so what is left afterwards is exactly what it
    // would not delete.
    EXPECT_EQ(Import(116, {}, 1), 1);
    EXPECT_EQ(Rows("SELECT RubFin_Rcd FROM RubFin", 1), Texts{"1"});
    EXPECT_EQ(Rows("SELECT RubFKEK_FinRcd FROM RubFKEK", 1), Texts{"1"});
    EXPECT_EQ(Import(115, {Legal({{"DCCD", "Д-21"}})}, 1), 1);
    // Д-17 keeps its financial obligation; Д-18 and its line are gone.
    EXPECT_EQ(Rows("SELECT RubRec_DcCd FROM RubRec ORDER BY RubRec_Rcd", 1), (Texts{"Д-17", "Д-21"}));
    // The left join keeps a line whose obligation is gone and shows it with an empty code; an
    // inner join would hide such a leftover.
    EXPECT_EQ(Rows("SELECT r.RubRec_DcCd FROM RubKEKV k LEFT JOIN RubRec r ON r.RubRec_Rcd = k.RubKEK_RecRcd "
                   "ORDER BY k.RubKEK_Rcd",
                   1),
              (Texts{"Д-17", "Д-21"}));
}

}  // namespace
}  // namespace velta::test
