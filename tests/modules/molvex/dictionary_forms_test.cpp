// The network dictionaries as the user meets them: the fills from the system dictionaries, the
// imports of treasury and executor files with their question, file, date and Esc, the treasury
// and region look-ups, and the dictionary list with its executor editor.
#include <shapefil.h>

#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "core/linker.h"
#include "core/loader.h"
#include "maltorn/boxes.h"
#include "maltorn/list_dialog.h"
#include "molvex_fixture.h"
#include "quentar/file_service.h"
#include "routines_exports.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

namespace routines = decl::test_molvex_routines;
using decl::maltorn::kAnswerNo;
using decl::maltorn::kAnswerYes;

// Runs the dictionary fills, imports, look-ups and list against scripted input. The calls under
// test run their dialogs to the end, so file choices, list choices, box answers and key scripts
// are queued before each call and consumed by it. Afterwards the tests read the tables and the box
// texts, and TakeScriptFailure tells whether the script went as written. The one test with several
// stations forks child processes that share the database and are steered over channels.
struct Treasury {
    int udk;
    int vdk;
    std::string name;
};

class DictionaryFormsTest : public RoutinesTest {
protected:
    // A DBF file of the treasury layout's columns.
    std::string TreasuryFile(const std::vector<Treasury>& rows) {
        // The path is fixed, so a second file in one test replaces the first; it may be written
        // only when the import before it is over.
        const std::string path = (Host().config().dataRoot / "sprdku.dbf").string();
        // 101 is 0x65, the header byte that names CP866. The names are written as given without
        // conversion, so the tests keep to ASCII here.
        DBFHandle dbf = DBFCreateEx(path.c_str(), "LDID/101");
        DBFAddField(dbf, "UDK", FTInteger, 2, 0);
        DBFAddField(dbf, "VDK", FTInteger, 2, 0);
        DBFAddField(dbf, "NAME", FTString, 254, 0);
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            DBFWriteIntegerAttribute(dbf, i, 0, rows[i].udk);
            DBFWriteIntegerAttribute(dbf, i, 1, rows[i].vdk);
            DBFWriteStringAttribute(dbf, i, 2, rows[i].name.c_str());
        }
        DBFClose(dbf);
        return path;
    }
    std::string ExecutorFile(const std::vector<std::pair<int, std::string>>& rows) {
        const std::string path = (Host().config().dataRoot / "sprkvv.dbf").string();
        DBFHandle dbf = DBFCreateEx(path.c_str(), "LDID/101");
        DBFAddField(dbf, "CODE", FTInteger, 10, 0);
        DBFAddField(dbf, "NAME", FTString, 254, 0);
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            DBFWriteIntegerAttribute(dbf, i, 0, rows[i].first);
            DBFWriteStringAttribute(dbf, i, 1, rows[i].second.c_str());
        }
        DBFClose(dbf);
        return path;
    }
    std::vector<std::string> Treasuries() {
        return Rows("SELECT KshDKU_Rcd, KshDKU_Num, KshDKU_Name, KshDKU_DtBeg, KshDKU_DtEnd FROM KshDKU ORDER BY 1", 5);
    }
    // Sorted by end date, so the archived names of one treasury come in the order of their
    // renames.
    std::vector<std::string> Archive() {
        return Rows("SELECT KshDKU_Rcd, KshDKU_Name, KshDKU_DtBeg, KshDKU_DtEnd FROM KshDKUHist ORDER BY 4", 4);
    }
};

// The import date is asked in its form, over the server's date it offers.
TEST_F(DictionaryFormsTest, ATreasuryFileUpdatesInPlaceAndArchivesEachRename) {
    Execute(
        "INSERT INTO KshDKU (KshDKU_Rcd, KshDKU_Num, KshDKU_Name, KshDKU_DtBeg, KshDKU_DtEnd) VALUES"
        " (315, '0315', 'Kyiv', '2020-01-01', '1876-12-31'), (101, '0101', 'Lviv', '2020-01-01', '2025-12-31')");
    // One row for each path. UDK and VDK join into the record number, 3 and 15 giving 315 and
    // 0315. That one is renamed and begins anew on the import date, 101 keeps its name and begin
    // date but has its end date replaced by the one open rows carry, and 402 is new.
    host::QueueFileChoice(TreasuryFile({{3, 15, "Kyiv city"}, {1, 1, "Lviv"}, {4, 2, "Odesa"}}));
    Host().boxes().PushAnswer(kAnswerYes);
    Script().Type("date", "10.03.2026").Press(kEventOk);
    EXPECT_EQ(Call<routines::f_ImportTreasuries_>(), 1);
    EXPECT_EQ(Treasuries(), (std::vector<std::string>{"101|0101|Lviv|2020-01-01|1876-12-31",
                                                      "315|0315|Kyiv city|2026-03-10|1876-12-31",
                                                      "402|0402|Odesa|2026-03-10|1876-12-31"}));
    // The old name is archived up to the day before the import date of 10 March. Lviv kept its
    // name, so nothing is archived for it.
    EXPECT_EQ(Archive(), std::vector<std::string>{"315|Kyiv|2020-01-01|2026-03-09"});

    // A second rename a day later is archived too, closing on its own day before.
    host::QueueFileChoice(TreasuryFile({{3, 15, "Kyiv, Pechersk"}}));
    Host().boxes().PushAnswer(kAnswerYes);
    Script().Type("date", "11.03.2026").Press(kEventOk);
    Call<routines::f_ImportTreasuries_>();
    EXPECT_EQ(Archive(),
              (std::vector<std::string>{"315|Kyiv|2020-01-01|2026-03-09", "315|Kyiv city|2026-03-10|2026-03-10"}));
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
}

TEST_F(DictionaryFormsTest, ATreasuryImportEndsWithoutChangeWhenItIsNotToGoOn) {
    enum class Chosen { kNothing, kFile, kMissingFile };
    const std::string missing = (Host().config().dataRoot / "none.dbf").string();
    // The result tells whether the question was accepted, not whether anything was imported: a
    // refusal gives 0, while a missing file or date gives 1 and leaves the table empty.
    const struct {
        const char* what;
        int answer;
        Chosen chosen;
        bool dated;
        int result;
        std::vector<std::string> boxes;
    } cases[] = {
        {"declined", kAnswerNo, Chosen::kNothing, true, 0, {"Вопрос: | Произвести импорт справочника ДКУ?"}},
        {"no file", kAnswerYes, Chosen::kNothing, true, 1, {"Вопрос: | Произвести импорт справочника ДКУ?"}},
        {"a file that does not open",
         kAnswerYes,
         Chosen::kMissingFile,
         true,
         1,
         {"Вопрос: | Произвести импорт справочника ДКУ?", "Ошибка | Не удалось открыть файл " + missing}},
        {"no date",
         kAnswerYes,
         Chosen::kFile,
         false,
         1,
         {"Вопрос: | Произвести импорт справочника ДКУ?",
          "Импорт справочника ДКУ | Вы не указали дату.\r\nИмпорт отменен"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Host().transcript().Clear();
        if (c.chosen == Chosen::kFile) host::QueueFileChoice(TreasuryFile({{3, 15, "Kyiv"}}));
        if (c.chosen == Chosen::kMissingFile) host::QueueFileChoice(missing);
        Host().boxes().PushAnswer(c.answer);
        // The date form comes up only after the file has opened, so the other cases script nothing
        // for it.
        if (c.chosen == Chosen::kFile) {
            // Clears the server date that the form offers; otherwise OK would accept it and the
            // import would go on.
            if (!c.dated) Script().Type("date", "");
            Script().Press(kEventOk);
        }
        EXPECT_EQ(Call<routines::f_ImportTreasuries_>(), c.result);
        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_TRUE(Treasuries().empty());
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
}

// Esc during the import, confirmed, keeps the rows written before it.
TEST_F(DictionaryFormsTest, EscStopsAnImportAfterTheRowsWrittenSoFar) {
    // Static because the replacement must be a plain function pointer and cannot capture. It is
    // set to 0 at each run, since a static keeps its value when the test is repeated in one
    // process.
    static int redraws;
    redraws = 0;
    Host().linker().HostModule("KAVUNE").Replace<decl::kavune::s_RedrawIndic_>(+[](int32_t, const void*) {
        // Esc arrives at the second redraw, when only the row for 7 has been written.
        if (++redraws == 2) host::Host::Current()->windows().PressKey(27);
        return 1;
    });
    host::QueueFileChoice(ExecutorFile({{7, "First"}, {8, "Second"}, {9, "Third"}}));
    // The first answer starts the import, the next one confirms the stop; they are used in this
    // order.
    Host().boxes().PushAnswer(kAnswerYes);
    Host().boxes().PushAnswer(kAnswerYes);  // stop
    EXPECT_EQ(Call<routines::f_ImportExecutors_>(), 1);
    EXPECT_EQ(Rows("SELECT KshKVV_Rcd, KshKVV_Num, KshKVV_Name FROM KshKVV ORDER BY 1", 3),
              std::vector<std::string>{"7|0007|First"});
}

// The fills copy the system dictionary's rows of language 1 only into an empty table.
TEST_F(DictionaryFormsTest, TheFillsCopyTheirSystemDictionaryOnlyIntoAnEmptyTable) {
    // The language 2 row has a code of its own, 316, so it would show up as an extra row if the
    // language were not checked.
    Execute(
        "INSERT INTO SSpr (SprSpr_Cd, Spr_CdLng, Spr_Cd, Spr_NmShort, Spr_NmLong) VALUES"
        " (1967374, 1, 315, '0315', 'Київ'), (1967374, 2, 316, '0316', 'Other language'),"
        " (1967375, 1, 7, '0007', 'Виконавець')");
    EXPECT_TRUE(Call<routines::f_FillTreasuries_>());
    EXPECT_TRUE(Call<routines::f_FillExecutors_>());
    EXPECT_EQ(Rows("SELECT KshDKU_Rcd, KshDKU_Num, KshDKU_Name FROM KshDKU", 3),
              std::vector<std::string>{"315|0315|Київ"});
    EXPECT_EQ(Rows("SELECT KshKVV_Rcd, KshKVV_Num, KshKVV_Name FROM KshKVV", 3),
              std::vector<std::string>{"7|0007|Виконавець"});
    // Code 400 is missing from the table, yet the fill adds nothing: a single existing row is
    // enough to make it answer false.
    Execute(
        "INSERT INTO SSpr (SprSpr_Cd, Spr_CdLng, Spr_Cd, Spr_NmShort, Spr_NmLong) VALUES (1967374, 1, 400, 'x', 'y')");
    EXPECT_FALSE(Call<routines::f_FillTreasuries_>());
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM KshDKU", 1), std::vector<std::string>{"1"});
}

// Each round both stations fill the empty treasuries at once and answer whether they filled.
int FillAsStation(host::HostConfig config, const storage::testing::Channel& parent) {
    // Waits until the parent has created and seeded the database, and opens the host only then.
    parent.Receive();  // seeded
    host::Host host(config);
    if (host.loader().Load("TestMolvexRoutines") != 1) return 1;
    auto fill = reinterpret_cast<routines::f_FillTreasuries_::Signature*>(
        host.linker().Find("TestMolvexRoutines", routines::f_FillTreasuries_::kName));
    // A round is four messages: the parent's non-zero start, -1 as ready, the parent's go, then 1
    // or 0 for the fill. Holding both stations at ready lets their fills start together. A start
    // of 0 ends the loop.
    while (parent.Receive() != 0) {
        parent.Send(-1);
        parent.Receive();
        parent.Send(fill() ? 1 : 0);
    }
    return 0;
}

// The stations are forked before this one opens its database.
class TwoStationFillTest : public DictionaryFormsTest {
protected:
    // Leaves out the inherited start of the host; the test calls StartRoutines itself once the
    // children are forked.
    void SetUp() override {}
};

TEST_F(TwoStationFillTest, TwoStationsFillingAtOnceWriteTheRowsOnce) {
    host::HostConfig config = TestConfig();
    std::vector<std::unique_ptr<storage::testing::ChildProcess>> stations;
    for (uint32_t station : {2u, 3u}) {
        config.station = station;
        stations.push_back(std::make_unique<storage::testing::ChildProcess>(
            [config](const storage::testing::Channel& parent) { return FillAsStation(config, parent); }));
    }
    StartRoutines();
    Execute(
        "INSERT INTO SSpr (SprSpr_Cd, Spr_CdLng, Spr_Cd, Spr_NmShort, Spr_NmLong) VALUES"
        " (1967374, 1, 315, '0315', 'Київ'), (1967374, 1, 402, '0402', 'Одеса'), (1967374, 1, 101, '0101', 'Львів')");
    for (auto& station : stations) station->channel().Send(1);
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        Execute("DELETE FROM KshDKU");
        // Exactly one of the two stations may report a fill. The row list then catches rows
        // written twice or in part.
        EXPECT_EQ(storage::testing::RaceStations(stations), 1);
        EXPECT_EQ(Rows("SELECT KshDKU_Rcd FROM KshDKU ORDER BY 1", 1), (std::vector<std::string>{"101", "315", "402"}));
    }
    for (auto& station : stations) {
        // 0 ends the child's loop. Its exit code is 0 unless the module failed to load.
        station->channel().Send(0);
        EXPECT_EQ(station->Wait(), 0);
    }
}

TEST_F(DictionaryFormsTest, TheLookupsFindByCodeOpenTheListAndRefuseAnUnknownRecord) {
    Call<routines::f_FillRegions_>();
    Execute(
        "INSERT INTO KshDKU (KshDKU_Rcd, KshDKU_Num, KshDKU_Name, KshDKU_DtBeg, KshDKU_DtEnd) VALUES"
        " (315, '0315', 'Kyiv', '2020-01-01', '1876-12-31'), (101, '0101', 'Closed', '2020-01-01', '2021-12-31')");
    // The cases run in order: the name expected after an empty code or a closed list is the one
    // shown before. Code 9 is not found, so the list opens and its choice 0315 sets record 315
    // with answer 1, while a code found directly answers 0.
    const struct {
        const char* what;
        bool treasury;
        int message;
        const char* typed;
        const char* choice;  // the list dialog's choice; null closes it
        int32_t recordBefore;
        int answer;
        int32_t record;
        const char* code;
        const char* name;
    } cases[] = {
        {"region typed with blanks", false, decl::kavune::kComboEdited, "  05", nullptr, 0, 0, 5, "05", "Донецька"},
        {"treasury typed", true, decl::kavune::kComboEdited, "0315", nullptr, 0, 0, 315, "0315", "Kyiv"},
        {"unknown code opens the list", true, decl::kavune::kComboEdited, "9", "0315", 0, 1, 315, "0315", "Kyiv"},
        // Nothing found or chosen leaves the record and the name shown before.
        {"empty code", true, decl::kavune::kComboEdited, "", nullptr, 7, 0, 7, "", "Kyiv"},
        {"list closed", true, decl::kavune::kComboSelect, "", nullptr, 7, 1, 7, "", "Kyiv"},
        {"record shown", false, decl::kavune::kComboShow, "", nullptr, 26, 0, 26, "26", "м.Київ"},
        {"unknown record refused", true, decl::kavune::kComboShow, "", nullptr, 999, 1, 999, "", ""},
        {"cleared", true, decl::kavune::kComboClear, "0315", nullptr, 315, 1, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.choice != nullptr) host::QueueListChoice(std::string(c.choice));
        int32_t record = c.recordBefore;
        network::CodeName shown;
        EXPECT_EQ(Call<routines::f_Lookup_>(c.treasury, c.message, c.typed, &record, &shown), c.answer);
        EXPECT_EQ(record, c.record);
        EXPECT_STREQ(shown.code, c.code);
        EXPECT_STREQ(shown.name, c.name);
    }
    // The treasury list offers the treasuries open today only.
    std::string offered;
    // Keeps the last note of a list, left by the closed-list case, so the lists opened before it
    // do not matter.
    for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
        if (note.starts_with("MALTORN s_Diction_ ")) offered = note;
    EXPECT_EQ(offered, "MALTORN s_Diction_ \"Справочник\": 0315=Kyiv");
}

// OK adds the marked rows (else the current one) not yet chosen, each under a new link number.
TEST_F(DictionaryFormsTest, TheDictionaryListAddsTheChosenCodesOnce) {
    Host().systemInfo().station = 4;
    Execute(
        "INSERT INTO KshKDB (KshKDB_Rcd, KshKDB_Num, KshKDB_Name) VALUES (31, '25010100', 'a'), (32, '25020100', 'b'),"
        " (33, '25030100', 'c');"
        "INSERT INTO KshTmpS (KshTmpS_Rcd, KshTmpS_Station, KshTmpS_Part, KshTmpS_IDKls, KshTmpS_Oper) VALUES"
        " (90, 4, 3, 32, 0)");
    // Rows 2 and 3 are codes 32 and 33. 32 is already chosen and keeps its row with KshTmpS_Oper
    // 0; 33 is added with 1.
    Script().Mark("list", 2).Mark("list", 3).Press(kEventOk);
    EXPECT_TRUE(Call<routines::f_DictionaryList_>(3));
    EXPECT_EQ(Rows("SELECT KshTmpS_Station, KshTmpS_Part, KshTmpS_IDKls, KshTmpS_Oper, KshTmpS_Rcd > 0 FROM KshTmpS"
                   " ORDER BY KshTmpS_IDKls",
                   5),
              (std::vector<std::string>{"4|3|32|0|1", "4|3|33|1|1"}));
    // Nothing is marked this time, so OK takes the current row, 31.
    Script().Select("list", 1).Press(kEventOk);
    Call<routines::f_DictionaryList_>(3);
    EXPECT_EQ(Rows("SELECT KshTmpS_IDKls FROM KshTmpS ORDER BY 1", 1), (std::vector<std::string>{"31", "32", "33"}));
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
}

// Executors are added through the editor, whose refusals keep it open, and deleted logically.
TEST_F(DictionaryFormsTest, ExecutorsAreAddedThroughTheEditorAndDeletedLogically) {
    Execute("INSERT INTO KshKVV (KshKVV_Rcd, KshKVV_Num, KshKVV_Name, KshKVV_Del) VALUES (7, '0007', 'Сім', 0)");
    // The editor stays open over three refusals: 12a is not a number, 7 belongs to a stored
    // executor and 0 counts as no code. Code 12 is then saved and closes the editor, and the
    // script goes on in the list.
    Script()
        .Press(338)
        .Type("code", "12a")
        .Press(kEventOk)
        .Type("code", "7")
        .Press(kEventOk)
        .Type("code", "0")
        .Press(kEventOk)
        .Type("code", "12")
        .Type("name", "Дванадцять")
        .Type("number", "0012")
        .Press(kEventOk)
        .Select("list", 1)
        .Press(322)
        .Press(kEventEsc);
    Host().boxes().PushAnswer(kAnswerYes);
    EXPECT_FALSE(Call<routines::f_DictionaryList_>(1));
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Внимание! | Поле должно содержать только цифры",
                                        "Внимание! | Исполнитель с таким кодом уже существует",
                                        "Внимание! | Укажите Код исполнителя", "Удаление | Удалить текущую запись?"}));
    // Executor 7 keeps its row with KshKVV_Del set to 1, and the new row takes its code 12 as the
    // record number.
    EXPECT_EQ(Rows("SELECT KshKVV_Rcd, KshKVV_Num, KshKVV_Name, KshKVV_Del FROM KshKVV ORDER BY 1", 4),
              (std::vector<std::string>{"7|0007|Сім|1", "12|0012|Дванадцять|0"}));
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
}

// Add, edit and delete are the executors' commands only.
TEST_F(DictionaryFormsTest, OnlyTheExecutorListOffersItsEditCommands) {
    // Kind 1 is the executor list, and kind 2 stands for a list without these commands.
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        const char* state = kind == 1 ? "shown" : "hidden";
        Script().Expect("add", state).Expect("delete", state).Press(kEventEsc);
        Call<routines::f_DictionaryList_>(static_cast<int8_t>(kind));
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
}

}  // namespace
}  // namespace velta::test
