// The structure conversion of the registry's tables under the host, the base service recording what
// it is asked to do, on PostgreSQL schemas of one database (general, firm001, firm003); and the
// platform's table description files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "exports.h"
#include "host_fixture.h"
#include "odbc_statements.h"
#include "odbc_testbed.h"
#include "platform/platform.h"
#include "postgres_testbed.h"
#include "services/platform/pic_tables.h"
#include "table_registry.h"
#include "tables/base_service.h"
#include "working_state.h"

namespace velta::host {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// StructureNote. With it a failed comparison of notes prints the operation, table and target
// instead of raw bytes.
void PrintTo(const StructureNote& note, std::ostream* out) {
    *out << note.operation << " " << note.table << " " << note.target;
}
}  // namespace velta::host

namespace velta::penrook {
namespace {

using host::StructureNote;

// One registry entry as a test states it; Register splits it over two tables, RstDb for the
// number, type, name and parent, RstDbId for the identifier and description file.
struct Entry {
    int16_t rcd;
    // Decides which passes handle the table: 3 belongs to the general data, 2, 5, 7, 8, 10 and 11
    // to the firms, and 1 goes by the usage mask.
    uint8_t type;
    const char* name;
    // The rcd of the entry whose usage mask this one takes over, or 0 for none.
    int32_t parent;
    const char* identifier;
    const char* pic;
};

// The database of the compatibility schema, whose all_constraints the clean-up of an Oracle catalogue
// reads.
constexpr const char* kDatabase = "velta_compat";

// Gives each test a station folder, four freshly made schemas and a recording base service. A test
// writes the DSN files and the registry, calls Convert, then compares the notes, message boxes and
// dialog events that the run left.
class Conversion : public test::HostTest {
protected:
    void SetUp() override {
        StartHost();
        root_ = Host().config().dataRoot / "velta";
        for (const char* folder : {"DOS", "PIC", "DAT", "wmero"}) std::filesystem::create_directories(root_ / folder);
        std::filesystem::create_directory_symlink(Host().config().platformDir, root_ / "wmero" / "bin");
        // Whatever asks for the temporary folder through TMPDIR lands under this test's data root.
        setenv("TMPDIR", Host().config().dataRoot.c_str(), 1);
        server_ = testbed::RunningPostgres();
        odbc_.AddPostgresDataSource("velta_pg_prepare", kDatabase);
        // The working state outlives a call, and ConvertBases reads what it finds there, so values
        // of an earlier test must not remain.
        State() = WorkingState{};
        // kind3 in general is the only table that exists beforehand, which is why the tests expect
        // "convert" for Kind3 there and "create" for the others. The drops cascade because an
        // earlier test may have left tables in the schemas.
        Execute({"drop schema if exists general cascade", "drop schema if exists firm001 cascade",
                 "drop schema if exists firm003 cascade", "drop schema if exists firm257 cascade",
                 "create schema general", "create schema firm001", "create schema firm003", "create schema firm257",
                 "create table general.kind3 (id integer)"});
        // Rcd and Name must be defined here, since the table descriptions use them as field types.
        std::ofstream(root_ / "PIC" / "def.psc") << "# shared types\ntype Rcd i4\ntype Name text 40\n";
        std::ofstream(root_ / "PIC" / "tables.pic") << Descriptions();
        // From here on structure changes are noted instead of carried out; a test that wants real
        // tables stops the recording itself.
        Host().platform().baseStructure().StartRecording();
    }
    void TearDown() override {
        Host().platform().baseStructure().StopRecording();
        test::HostTest::TearDown();
    }
    // Every identifier of the registry described in one file, the local one outside the catalogue.
    static std::string Descriptions() {
        std::string text;
        // Kind6, Kind9 and Missing are left out on purpose. The first two are of types that the
        // run passes over, so their lacking description must not raise a message; Missing is there
        // to raise one.
        for (const char* identifier : {"Both13", "NoUse", "AllUse", "Child", "Kind2", "Kind3", "Kind4", "Kind5",
                                       "Kind7", "Kind8", "Kind10", "Kind11", "Old", "LowerOld", "Orphan"}) {
            std::string file = identifier;
            // toupper is undefined for negative values, hence the step through unsigned char.
            for (char& c : file) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            text += std::string("table ") + identifier + " QZSRV:DAT\\" + file + ".DT\nfield Id Rcd\nfield Nm Name\n" +
                    "index 1 unique Id\n";
        }
        // Local differs in its QZLOC prefix: although its entry is of type 3 like Kind3, no note
        // is expected for it.
        return text + "table Local QZLOC:DAT\\LOCAL.DT\nfield Id i4\n";
    }
    // The kind written under [DRIVER] tells the conversion which server to assume, while the
    // [ODBC] part always leads to the PostgreSQL test server. The schema comes first in
    // search_path, so a table created without a schema name lands in it and not in compat.
    void WriteDsnFile(const std::string& file, const std::string& schema, const std::string& kind = "mero.ora") {
        std::ofstream(root_ / "DOS" / file)
            << "[DRIVER]\nDRIVER=" << kind << "\nDATASOURCE=velta_" << schema << "\nSERVERDSN=" << schema
            << "\n[ODBC]\nDRIVER=PostgreSQL Unicode\n"
            << "Servername=" << server_.host << "\nPort=" << server_.port << "\nDatabase=" << kDatabase
            << "\nConnSettings=SET search_path TO " << schema << ", compat\n";
    }
    void Execute(const std::vector<std::string>& statements) {
        testbed::ExecuteOn("velta_pg_prepare", server_.user, server_.password, statements);
    }
    // The registry and the firms, written through the table service.
    void Register(const std::vector<Entry>& entries, const std::vector<std::pair<int16_t, std::vector<uint8_t>>>& uses,
                  const std::vector<int32_t>& firms) {
        // Insert takes its row from the record buffer that belongs to the table, so each loop
        // fills the buffer first. A failed ASSERT leaves only this function; the calling test goes
        // on.
        host::BaseServiceObject& service = Host().tables();
        for (TableDescr* table : {RstDb(), RstDbId(), RstDbUse(), Firm()}) ASSERT_NE(service.OpenEx(table, 0x42), 0);
        for (const Entry& entry : entries) {
            // The buffer is cleared for every entry, otherwise fields that are not set here would
            // carry over from the one before.
            RstDbRecord() = RegistryRecord{};
            RstDbRecord().rcd = entry.rcd;
            RstDbRecord().type = entry.type;
            RstDbRecord().parent = entry.parent;
            std::strcpy(RstDbRecord().name, entry.name);
            ASSERT_NE(service.Insert(RstDb()), 0);
            RstDbIdRecord() = RegistryIdRecord{};
            RstDbIdRecord().rst = entry.rcd;
            std::strcpy(RstDbIdRecord().id, entry.identifier);
            std::strcpy(RstDbIdRecord().pic, entry.pic);
            ASSERT_NE(service.Insert(RstDbId()), 0);
        }
        for (const auto& [rcd, mode] : uses) {
            RstDbUseRecord() = RegistryUseRecord{};
            // The entry's number is handed over through the registry record and the mask through
            // the use record, so both have to be set before Insert.
            RstDbRecord().rcd = rcd;
            std::memcpy(RstDbUseRecord().mode, mode.data(), mode.size());
            ASSERT_NE(service.Insert(RstDbUse()), 0);
        }
        for (int32_t firm : firms) {
            FirmRcd() = firm;
            ASSERT_NE(service.Insert(Firm()), 0);
        }
        // The tables are closed again because the conversion opens them itself.
        for (TableDescr* table : {RstDb(), RstDbId(), RstDbUse(), Firm()}) service.Close(table);
    }
    // Runs the whole conversion through OnlyConvert, with the server's user and password. The
    // tests expect 0 for a run without failures, 1002 when something was told as an error, and
    // 65535 when the registry can't be opened.
    int Convert() {
        return OnlyConvert(nullptr, root_.c_str(), "Конвертирование", server_.user.c_str(), server_.password.c_str());
    }
    std::vector<StructureNote> Notes() { return Host().platform().baseStructure().Notes(); }
    // Picks the dialog events with this beginning and keeps their order, so that a test can
    // compare the sequence of passes.
    std::vector<std::string> EventsOf(const std::string& prefix) {
        std::vector<std::string> events;
        for (const std::string& event : Host().transcript().Texts(host::Transcript::Kind::Ui))
            if (event.starts_with(prefix)) events.push_back(event);
        return events;
    }

    testbed::IsolatedOdbc odbc_;
    testbed::PostgresServer server_;
    std::filesystem::path root_;
};

// A target of the general data (firm 0) or a firm.
std::string Target(const std::string& file, unsigned firm = 0) {
    // The number is padded to three digits: firm 1 gives QZSRV:DAT\FIRM_001\KIND2.DT, firm 257
    // gives FIRM_257, and firm 0 has no folder.
    if (firm == 0) return "QZSRV:DAT\\" + file;
    std::ostringstream folder;
    folder << "QZSRV:DAT\\FIRM_" << std::string(firm < 10 ? "00" : firm < 100 ? "0" : "") << firm << "\\" << file;
    return folder.str();
}

TEST_F(Conversion, EachKindIsConvertedOrCreatedWhereTheRegistrySaysAndNowhereElse) {
    WriteDsnFile("root.dsn", "general");
    WriteDsnFile("FIRM_001.DSN", "firm001");
    WriteDsnFile("FIRM_003.DSN", "firm003");
    // Firm n has bit (n - 1) % 8 of byte (n - 1) / 8, so 0x05 in the first byte, bits 0 and 2,
    // names firms 1 and 3.
    std::vector<uint8_t> firmsOneAndThree(kUsageBytes, 0);
    firmsOneAndThree[0] = 0x05;
    // For type 1 the mask decides: a firm gets its own table if its bit is set, and the general
    // data gets one if some bit is clear. Both13 with 0x05 is therefore made in both places,
    // AllUse with a full mask only in the firms. NoUse has no usage row and counts as full; Child
    // takes the mask of entry 1. "(OLD three)" is skipped, but "(old three)" is not, as case
    // matters there.
    Register({{1, 1, "Shared", 0, "Both13", "tables.pic"},
              {2, 1, "Everywhere", 0, "NoUse", "tables.pic"},
              {3, 1, "Every firm", 0, "AllUse", "tables.pic"},
              {4, 1, "Child", 1, "Child", "tables.pic"},
              {5, 2, "Two", 0, "Kind2", "tables.pic"},
              {6, 3, "Three", 0, "Kind3", "tables.pic"},
              {7, 4, "Four", 0, "Kind4", "tables.pic"},
              {8, 5, "Five", 0, "Kind5", "tables.pic"},
              {9, 7, "Seven", 0, "Kind7", "tables.pic"},
              {10, 8, "Eight", 0, "Kind8", "tables.pic"},
              {11, 10, "Ten", 0, "Kind10", "tables.pic"},
              {12, 11, "Eleven", 0, "Kind11", "tables.pic"},
              {13, 3, "(OLD three)", 0, "Old", "tables.pic"},
              {14, 3, "(old three)", 0, "LowerOld", "tables.pic"},
              {15, 3, "Local", 0, "Local", "tables.pic"},
              {16, 6, "Six", 0, "Kind6", "tables.pic"},
              {17, 9, "Nine", 0, "Kind9", "tables.pic"},
              {18, 1, "Missing parent", 99, "Orphan", "tables.pic"}},
             {{1, firmsOneAndThree}, {3, std::vector<uint8_t>(kUsageBytes, 0xFF)}}, {1, 2, 3});
    // In SQL LIKE an underscore matches any one character, and CXC99N9V9 has other characters at
    // exactly those places. Only the name with real underscores may be dropped.
    Execute({"alter table general.kind3 add constraint \"C_C__N_V_1\" check (id > 0)",
             "alter table general.kind3 add constraint \"CXC99N9V9\" check (id < 100)"});

    EXPECT_EQ(Convert(), 0);
    std::vector<StructureNote> expected;
    // Derives the target from the identifier in the way Descriptions names the files, Kind3 giving
    // KIND3.DT.
    auto add = [&](const std::string& operation, const std::string& table, unsigned firm) {
        std::string file = table;
        for (char& c : file) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        expected.push_back({operation, table, Target(file + ".DT", firm)});
    };
    // The general data, then firms 1 and 3 (firm 2 has no DSN file), each in identifier order; an
    // entry whose parent is missing keeps an empty mask.
    add("create", "Both13", 0);
    add("create", "Child", 0);
    add("convert", "Kind3", 0);
    add("create", "LowerOld", 0);
    add("create", "Orphan", 0);
    // Identifiers are ordered as text, so Kind10 and Kind11 come before Kind2.
    for (unsigned firm : {1U, 3U}) {
        add("create", "AllUse", firm);
        add("create", "Both13", firm);
        add("create", "Child", firm);
        for (const char* kind : {"Kind10", "Kind11", "Kind2", "Kind5", "Kind7", "Kind8"}) add("create", kind, firm);
        add("create", "NoUse", firm);
    }
    EXPECT_EQ(Notes(), expected);
    // Type 4 is told once in every pass: general data, firm 1 and firm 3. Types 6 and 9 are passed
    // over without a word.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>(3, "Kind4 | Неивестный тип базы!"));
    // The catalogue is of Oracle's kind: the conversion's own constraints went first.
    EXPECT_EQ(testbed::QueryColumn("velta_pg_prepare", server_.user, server_.password,
                                   "select constraint_name from all_constraints where owner = 'general'"),
              std::vector<std::string>{"CXC99N9V9"});
    EXPECT_EQ(EventsOf("dialog 103 1004:"),
              (std::vector<std::string>{"dialog 103 1004: Общие данные", "dialog 103 1004: Предприятие 1",
                                        "dialog 103 1004: Предприятие 3"}));
    // Three pairs for three passes: the mode is switched back to 0 before the next pass sets it to
    // 1.
    EXPECT_EQ(CallsOf("core.ModeSwitch"),
              (std::vector<std::string>{"core.ModeSwitch 1", "core.ModeSwitch 0", "core.ModeSwitch 1",
                                        "core.ModeSwitch 0", "core.ModeSwitch 1", "core.ModeSwitch 0"}));
}

// The general data and the firms are schemas of one database: a table of the general data's schema is
// not the firm's, which gets its own.
TEST_F(Conversion, ATableOfTheGeneralDataIsNotTakenForAFirmsOwn) {
    WriteDsnFile("root.dsn", "general");
    WriteDsnFile("FIRM_001.DSN", "firm001");
    Register({{5, 2, "Two", 0, "Kind2", "tables.pic"}}, {}, {1});
    // If the search for an existing table looked beyond the firm's schema, it would find this one
    // and the note would say "convert".
    Execute({"create table general.kind2 (id integer)"});

    EXPECT_EQ(Convert(), 0);
    EXPECT_EQ(Notes(), (std::vector<StructureNote>{{"create", "Kind2", Target("KIND2.DT", 1)}}));
}

// Without the recording the platform does the work: on the catalogue's server, so a second run finds
// every table and changes nothing.
TEST_F(Conversion, TablesAreCreatedAndConvertedOnTheServerOfTheirDatabase) {
    WriteDsnFile("root.dsn", "general");
    WriteDsnFile("FIRM_001.DSN", "firm001");
    Register({{1, 3, "Present", 0, "Kind3", "tables.pic"},
              {2, 3, "New", 0, "Kind5", "tables.pic"},
              {3, 2, "Firms", 0, "Kind2", "tables.pic"}},
             {}, {1});
    // The table has only its id column so far. The conversion must add nm and still keep this row,
    // which the last check reads back after both runs.
    Execute({"insert into general.kind3 values (7)"});
    // SetUp has started the recording; while it is on, nothing would reach the server.
    Host().platform().baseStructure().StopRecording();
    const std::string columns =
        "select table_schema || '.' || table_name || '.' || column_name from information_schema.columns "
        "where table_schema in ('general', 'firm001') order by 1";
    const std::vector<std::string> expected = {"firm001.kind2.id", "firm001.kind2.nm", "general.kind3.id",
                                               "general.kind3.nm", "general.kind5.id", "general.kind5.nm"};

    for (int run = 1; run <= 2; ++run) {
        EXPECT_EQ(Convert(), 0) << "run " << run;
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{}) << "run " << run;
        EXPECT_EQ(testbed::QueryColumn("velta_pg_prepare", server_.user, server_.password, columns), expected)
            << "run " << run;
    }
    EXPECT_EQ(testbed::QueryColumn("velta_pg_prepare", server_.user, server_.password, "select id from general.kind3"),
              std::vector<std::string>{"7"});
}

TEST_F(Conversion, ATableNotDescribedConvertedOrCreatedIsToldAndTheRunAnswers1002) {
    WriteDsnFile("root.dsn", "general");
    Register({{1, 3, "Present", 0, "Kind3", "tables.pic"},
              {2, 3, "New", 0, "Kind5", "tables.pic"},
              {3, 3, "Refused", 0, "LowerOld", "tables.pic"},
              {4, 3, "Undescribed", 0, "Missing", "none.pic"}},
             {}, {});
    // Prepared answers replace the recorder's usual success. A 2 from "convert" makes the run try
    // "rebuild", and the 0 from there makes it report Kind3 as not converted; a 0 from "create" is
    // reported at once.
    host::BaseStructure& structure = Host().platform().baseStructure();
    structure.Answer("convert", "Kind3", 2);
    structure.Answer("rebuild", "Kind3", 0);
    structure.Answer("create", "LowerOld", 0);

    EXPECT_EQ(Convert(), 1002);
    // The failure of Kind3 doesn't stop the run: Kind5 and LowerOld still get their turn. Missing
    // has no note, as nothing can be done without a description.
    EXPECT_EQ(Notes(), (std::vector<StructureNote>{{"convert", "Kind3", Target("KIND3.DT")},
                                                   {"rebuild", "Kind3", Target("KIND3.DT")},
                                                   {"create", "Kind5", Target("KIND5.DT")},
                                                   {"create", "LowerOld", Target("LOWEROLD.DT")}}));
    // The box about Missing comes first although its identifier sorts last, so the descriptions
    // are read before any table is worked on.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              "Ошибка | Ошибка построения описания таблицы\nMissing\nпо файлу\nQZSRV:PIC\\none.pic",
                              "Ошибка | Таблица Kind3 не сконвертирована.", "Ошибка | Таблица LowerOld не создана."}));
}

TEST_F(Conversion, MissingOrBrokenSharedTypesAreToldOnceAndEndTheRunWith1002) {
    // No DSN file has been written yet, so the run ends before it reaches the registry or the
    // shared types.
    EXPECT_EQ(Convert(), 1002);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Ошибка | Файл " + root_.string() + "\\dos\\root.dsn не найден!"});

    WriteDsnFile("root.dsn", "general");
    Register({{1, 3, "Three", 0, "Kind3", "tables.pic"}, {2, 3, "Five", 0, "Kind5", "tables.pic"}}, {}, {});
    std::filesystem::remove(root_ / "PIC" / "def.psc");
    // Two tables need the shared types, yet only one box is added; the boxes add up over the runs
    // of this test, hence the count of 2 here and 3 after the next run.
    EXPECT_EQ(Convert(), 1002);
    EXPECT_EQ(BoxTexts().back(), "Ошибка! | Путь QZSRV:PIC\\def.psc не найден. ");
    EXPECT_EQ(BoxTexts().size(), 2U);

    // The file exists again, but its one line names a type without defining it, which leads to a
    // different message from that of a missing file.
    std::ofstream(root_ / "PIC" / "def.psc") << "type Rcd\n";
    EXPECT_EQ(Convert(), 1002);
    EXPECT_EQ(BoxTexts().back(), "Ошибка! | !LoadTypedefByPic");
    EXPECT_EQ(BoxTexts().size(), 3U);
    EXPECT_EQ(Notes(), std::vector<StructureNote>{});
}

// A registry table that does not open (a table of its name without the registry's columns): the ones
// opened before it are closed and the run ends at once with -1.
TEST_F(Conversion, ARegistryTableThatDoesNotOpenEndsTheRunWithMinusOne) {
    WriteDsnFile("root.dsn", "general");
    // RstDbUse follows RstDb and RstDbId in the order of opening, so two tables are already open
    // when this one fails.
    Host().tables().Catalogue().WorkConnection().Execute("CREATE TABLE RstDbUse (x INTEGER)");

    // 65535 is -1 seen as an unsigned 16-bit value.
    EXPECT_EQ(Convert(), 65535);
    // This call relies on the working state that the OnlyConvert call before it has filled in.
    EXPECT_EQ(ConvertBases(nullptr, root_.c_str()), 65535);
    for (TableDescr* table : {RstDb(), RstDbId(), RstDbUse()})
        EXPECT_EQ(Host().tables().IsOpen(table), 0) << table->name;
    EXPECT_TRUE(Tables().empty());
    EXPECT_EQ(EventsOf("dialog 103 ends"),
              (std::vector<std::string>{"dialog 103 ends: 65535", "dialog 103 ends: 65535"}));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    EXPECT_EQ(Notes(), std::vector<StructureNote>{});
}

// ConvertBases works on what earlier calls left: a platform directory relative to the caller's
// current directory is still found once the private folder is current.
TEST_F(Conversion, ConvertBasesFindsARelativePlatformDirectory) {
    WriteDsnFile("root.dsn", "general");
    Register({{1, 3, "Three", 0, "Kind3", "tables.pic"}}, {}, {});
    // These fields are set by hand because no OnlyConvert call comes before ConvertBases here.
    State().dsnFilePath = (root_ / "DOS" / "root.dsn").string();
    State().dbaUser = server_.user;
    State().dbaPassword = server_.password;
    State().platformDir = std::filesystem::relative(root_ / "wmero" / "bin", std::filesystem::current_path()).string();
    // With an absolute path the test would pass without showing anything about relative ones.
    ASSERT_TRUE(std::filesystem::path(State().platformDir).is_relative());

    EXPECT_EQ(ConvertBases(nullptr, root_.c_str()), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    EXPECT_EQ(Notes(), (std::vector<StructureNote>{{"convert", "Kind3", Target("KIND3.DT")}}));
}

TEST_F(Conversion, AFirmWhoseDsnFileLiesInAFolderWrittenDosHasItsPass) {
    WriteDsnFile("root.dsn", "general");
    WriteDsnFile("FIRM_001.DSN", "firm001");
    // The files have to be written first, as WriteDsnFile uses the spelling DOS. After the
    // renaming both root.dsn and the firm's file must be found without regard to the folder's
    // case.
    std::filesystem::rename(root_ / "DOS", root_ / "Dos");
    Register({{5, 2, "Two", 0, "Kind2", "tables.pic"}}, {}, {1});

    EXPECT_EQ(Convert(), 0);
    EXPECT_EQ(Notes(), (std::vector<StructureNote>{{"create", "Kind2", Target("KIND2.DT", 1)}}));
}

TEST_F(Conversion, FirmsKeepTheirWholeNumbersAndOnlyOracleConvertsKindsTenAndEleven) {
    WriteDsnFile("root.dsn", "general", "MERO.MSS");
    WriteDsnFile("FIRM_257.DSN", "firm257", "MERO.MSS");
    std::vector<uint8_t> firm257(kUsageBytes, 0);
    // (257 - 1) / 8 is 32 with remainder 0, so firm 257 has the lowest bit of byte 32. Cut to one
    // byte, 257 would become 1 and lead to the wrong firm.
    firm257[32] = 0x01;
    Register({{1, 1, "Shared", 0, "Both13", "tables.pic"},
              {2, 2, "Two", 0, "Kind2", "tables.pic"},
              {3, 10, "Ten", 0, "Kind10", "tables.pic"}},
             {{1, firm257}}, {257});

    EXPECT_EQ(Convert(), 0);
    // Kind10 is registered but has no note, because this DSN file names MERO.MSS; under mero.ora
    // the same type is created for the firms.
    EXPECT_EQ(Notes(), (std::vector<StructureNote>{{"create", "Both13", Target("BOTH13.DT")},
                                                   {"create", "Both13", Target("BOTH13.DT", 257)},
                                                   {"create", "Kind2", Target("KIND2.DT", 257)}}));
    EXPECT_EQ(EventsOf("dialog 103 1004:"),
              (std::vector<std::string>{"dialog 103 1004: Общие данные", "dialog 103 1004: Предприятие 257"}));
}

// The description files: shared types, then each table by identifier with its fields and indexes.
TEST(PicFiles, ATableIsReadWithItsFieldsIndexesAndSharedTypes) {
    // A remark after # and an empty line must not disturb the reading.
    std::istringstream typesText("type Rcd i4  # the record number\n\ntype Name text 40\n");
    const std::optional<host::PicTypes> types = host::ReadPicTypes(typesText);
    ASSERT_TRUE(types.has_value());
    std::istringstream tables(
        "table Other QZSRV:DAT\\OTHER.DT\nfield X i2\n"
        "table Acct QZSRV:DAT\\ACCT.DT\nfield Acct_Rcd Rcd\nfield Acct_Nm Name\nfield Acct_Sum sum 2\n"
        "field Acct_Dt date\nfield Acct_Mask bytes 128\nfield Acct_Kind i1\n"
        "index 1 unique Acct_Rcd\nindex 2 duplicates Acct_Kind,Acct_Dt\n");
    // The fields of Other must not slip into the result, and ACCT has to match the table written
    // Acct.
    const std::optional<host::PicTable> table = host::ReadPicTable(tables, "ACCT", *types);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->file, "QZSRV:DAT\\ACCT.DT");
    std::vector<std::string> fields;
    for (const host::PicField& field : table->fields)
        fields.push_back(field.name + " " + std::to_string(field.type.type) + " " + std::to_string(field.type.length) +
                         " " + std::to_string(field.type.decimals));
    // Rcd and Name appear resolved: the same type number as a plain i4 for the first, and the text
    // type with its width of 40 for the second. The 2 after sum goes into the decimals, not the
    // length.
    EXPECT_EQ(fields, (std::vector<std::string>{"Acct_Rcd 19 0 0", "Acct_Nm 129 40 0", "Acct_Sum 89 0 2",
                                                "Acct_Dt 90 0 0", "Acct_Mask 128 128 0", "Acct_Kind 80 0 0"}));
    // The first byte counts the indexes. Each index then has two bytes for its number and its
    // count of fields, the second also carrying the duplicates flag, followed by field positions
    // counted from 0: Acct_Kind is the sixth field, hence 5, and Acct_Dt the fourth, hence 3.
    EXPECT_EQ(table->indexes, (std::vector<uint8_t>{2, 1, 1, 0, 2, 2 | kIndexDuplicates, 5, 3}));
}

TEST(PicFiles, ABrokenDescriptionGivesNoTable) {
    const host::PicTypes types{{"Rcd", {kTypeInt32}}};
    struct Case {
        const char* what;
        const char* text;
    };
    // One bad line is enough to give no table at all, even after good ones, as with "key X" behind
    // a valid field. The first case is well formed but describes Other, while the test asks for T.
    const Case cases[] = {
        {"not described", "table Other F\nfield X i4\n"},
        {"no fields", "table T F\n"},
        {"unknown type", "table T F\nfield X Money\n"},
        {"text without width", "table T F\nfield X text\n"},
        {"width not a number", "table T F\nfield X text 4x\n"},
        {"width too large", "table T F\nfield X bytes 70000\n"},
        {"type with a word too many", "table T F\nfield X i4 2\n"},
        {"field without type", "table T F\nfield X\n"},
        {"index of a missing field", "table T F\nfield X i4\nindex 1 unique Y\n"},
        {"index of number 0", "table T F\nfield X i4\nindex 0 unique X\n"},
        {"index neither unique nor duplicates", "table T F\nfield X i4\nindex 1 twice X\n"},
        {"unknown line", "table T F\nfield X Rcd\nkey X\n"},
        {"table without file", "table T\nfield X i4\n"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        EXPECT_FALSE(host::ReadPicTable(in, "T", types).has_value()) << c.what;
    }
    // The shared types are read just as strictly: a type without a definition, or a line that
    // doesn't begin with "type", gives no types at all.
    std::istringstream brokenTypes("type Rcd\n");
    EXPECT_FALSE(host::ReadPicTypes(brokenTypes).has_value());
    std::istringstream notAType("field X i4\n");
    EXPECT_FALSE(host::ReadPicTypes(notAType).has_value());
}

}  // namespace
}  // namespace velta::penrook
