// The network's dictionaries as the organisation form and the imports use them: the fixed regions,
// treasuries with their archive, executors, and the look-ups by code and by record.
#include <cstdio>
#include <string>
#include <vector>

#include "core/linker.h"
#include "core/procedure_table.h"
#include "molvex_fixture.h"
#include "routines_exports.h"
#include "storage/write_faults.h"
#include "values/dates.h"
#include "velta/abi/procs/tuvelo.h"

namespace velta::test {
namespace {

namespace routines = decl::test_molvex_routines;

using NetworkDictionariesTest = RoutinesTest;

// The first fill creates 28 regions. Then one is renamed and a 29th added by hand, and the second
// fill must restore the name without deleting the added row.
TEST_F(NetworkDictionariesTest, RegionsAreRewrittenAndFoundByTypedCode) {
    Call<routines::f_FillRegions_>();
    Execute(
        "UPDATE KshRgn SET KshRgn_Name = 'changed' WHERE KshRgn_Rcd = 9;"
        "INSERT INTO KshRgn (KshRgn_Rcd, KshRgn_Num, KshRgn_ShrtNum, KshRgn_Name) VALUES (29, 29, '29', 'extra')");
    Call<routines::f_FillRegions_>();
    // 28 rewritten regions and the extra one make 29; a fill that emptied the table first would
    // leave 28.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM KshRgn", 1), std::vector<std::string>{"29"});
    struct Case {
        const char* typed;
        bool found;
        int32_t record;
        const char* name;
    };
    // Leading spaces don't count, so "  05" finds region 5. Record 9 must have its own name again,
    // not 'changed', and "29" finds the row added by hand. An unknown code gives record 0 and an
    // empty name.
    const Case cases[] = {
        {"09", true, 9, "Івано-франківська"},
        {"26", true, 26, "м.Київ"},
        {"  05", true, 5, "Донецька"},
        {"29", true, 29, "extra"},
        {"30", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The routine is given a writable buffer, which a string literal can't be.
        std::string typed = c.typed;
        network::CodeName found;
        EXPECT_EQ(Call<routines::f_RegionByCode_>(typed.data(), &found), c.found);
        EXPECT_EQ(found.record, c.record);
        EXPECT_STREQ(found.name, c.name);
    }
    // Each fill shows and ends one busy message, and the lookups, even the failed one, add no
    // note.
    EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Note),
              (std::vector<std::string>{"loaded TestMolvexRoutines", "busy: Ожидайте... Идет заполнение таблицы...",
                                        "busy: done", "busy: Ожидайте... Идет заполнение таблицы...", "busy: done"}));
}

// A renamed treasury is archived closing on the day before each import, so two renames leave two
// archive rows; an unchanged name is updated in place.
TEST_F(NetworkDictionariesTest, TreasuryImportKeepsEveryRename) {
    const uint16_t march = values::MakeDate(1, 3, 2026);
    const uint16_t april = values::MakeDate(1, 4, 2026);
    const uint16_t may = values::MakeDate(1, 5, 2026);
    Call<routines::f_ImportTreasury_>(uint8_t{3}, uint8_t{15}, "first", march);
    // The name is the same, so the row keeps its beginning 2026-03-01 although this import is
    // dated April, and nothing is archived. The numbers 3 and 15 make up record 315 and code 0315.
    Call<routines::f_ImportTreasury_>(uint8_t{3}, uint8_t{15}, "first", april);
    EXPECT_EQ(Rows("SELECT KshDKU_Rcd, KshDKU_Num, KshDKU_Name, KshDKU_DtBeg FROM KshDKU", 4),
              std::vector<std::string>{"315|0315|first|2026-03-01"});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM KshDKUHist", 1), std::vector<std::string>{"0"});
    Call<routines::f_ImportTreasury_>(uint8_t{3}, uint8_t{15}, "second", april);
    Call<routines::f_ImportTreasury_>(uint8_t{3}, uint8_t{15}, "third", may);
    EXPECT_EQ(Rows("SELECT KshDKU_Name, KshDKU_DtBeg FROM KshDKU", 2), std::vector<std::string>{"third|2026-05-01"});
    // "first" began on 1 March and is replaced on 1 April, so it is archived up to 2026-03-31;
    // "second" then runs from 2026-04-01 to 2026-04-30. Both keep the treasury's record 315, and
    // the archive's own record gives their order.
    EXPECT_EQ(
        Rows("SELECT KshDKU_Rcd, KshDKU_Name, KshDKU_DtBeg, KshDKU_DtEnd FROM KshDKUHist ORDER BY DKUHist_Rcd", 4),
        (std::vector<std::string>{"315|first|2026-03-01|2026-03-31", "315|second|2026-04-01|2026-04-30"}));
    network::CodeName found;
    EXPECT_TRUE(Call<routines::f_TreasuryByRecord_>(int32_t{315}, &found));
    EXPECT_STREQ(found.code, "0315");
    EXPECT_FALSE(Call<routines::f_TreasuryByRecord_>(int32_t{316}, &found)) << "an unknown record is refused";
}

TEST_F(NetworkDictionariesTest, ExecutorCodeIsStoredAsFourDigits) {
    Call<routines::f_ImportExecutor_>(int32_t{7}, "executor");
    // The second import with number 7 finds the executor and renames it, so one row is left. The
    // number is padded to 0007.
    Call<routines::f_ImportExecutor_>(int32_t{7}, "renamed");
    EXPECT_EQ(Rows("SELECT KshKVV_Rcd, KshKVV_Num, KshKVV_Name, KshKVV_Del FROM KshKVV", 4),
              std::vector<std::string>{"7|0007|renamed|0"});
}

TEST_F(NetworkDictionariesTest, ExecutorEditorChecksTheCode) {
    Call<routines::f_ImportExecutor_>(int32_t{7}, "executor");
    // The name and code to be stored come from this record, while the typed code is passed
    // separately.
    network::KvvRecord executor{};
    std::snprintf(executor.num, sizeof executor.num, "%s", "0009");
    std::snprintf(executor.name, sizeof executor.name, "%s", "new");
    const std::string taken = "Внимание! | Исполнитель с таким кодом уже существует";
    // `inForce` is the record of the executor being edited, 0 for a new one. `accepted` is the
    // expected answer: the executor's record, or 0 on refusal.
    struct Case {
        const char* what;
        const char* typed;
        bool isNew;
        int32_t inForce;
        int32_t accepted;
        std::string message;
    };
    // 99999999999 is all digits but exceeds the largest 32-bit number, 2147483647, and is refused
    // with the same message as letters. Code 7 is taken for a new executor and for the one being
    // edited as 8, but not for 7 itself.
    const Case cases[] = {
        {"letters", "7a", true, 0, 0, "Внимание! | Поле должно содержать только цифры"},
        {"beyond a record number", "99999999999", true, 0, 0, "Внимание! | Поле должно содержать только цифры"},
        {"zero", "0", true, 0, 0, "Внимание! | Укажите Код исполнителя"},
        {"a new executor with a used code", "7", true, 0, 0, taken},
        {"an edited executor changed to a used code", " 7", false, 8, 0, taken},
        {"an edited executor keeping its code", "7", false, 7, 7, ""},
        {"a new executor with a free code", "9", true, 0, 9, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host().transcript().Clear();
        EXPECT_EQ(Call<routines::f_AcceptExecutor_>(c.typed, c.isNew, c.inForce, &executor), c.accepted);
        EXPECT_EQ(BoxTexts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
    // The typed code decides the record, but the stored code is the one in `executor`, so both
    // rows show 0009. The refused cases have written nothing.
    EXPECT_EQ(Rows("SELECT KshKVV_Rcd, KshKVV_Num, KshKVV_Name FROM KshKVV ORDER BY 1", 3),
              (std::vector<std::string>{"7|0009|new", "9|0009|new"}));
}

// The KDB codes are replaced in one transaction, and kept when TUVELO gives none: a failing insert
// leaves the old codes, as do no sources.
TEST_F(NetworkDictionariesTest, KdbCodesAreReplacedWholeOrKept) {
    // `failingWrite` counts the writes of the refresh: the delete is the first, the two inserts
    // are the second and third, so 3 makes the last insert fail after the old codes are already
    // gone. With 0 no write fails.
    const struct {
        const char* what;
        const char* sources;
        int failingWrite;
        bool refreshed;
        std::vector<std::string> codes;
    } cases[] = {
        {"two sources", "(4, '04', 'Четвертый'), (9, '09', 'Девятый')", 0, true, {"4|04|Четвертый", "9|09|Девятый"}},
        {"the second insert fails", "(4, '04', 'Четвертый'), (9, '09', 'Девятый')", 3, false, {"1|01|Старый"}},
        {"no sources", nullptr, 0, false, {"1|01|Старый"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Execute(
            "DELETE FROM TUVELO; DELETE FROM KshKDB;"
            "INSERT INTO KshKDB (KshKDB_Rcd, KshKDB_Num, KshKDB_Name) VALUES (1, '01', 'Старый')");
        if (c.sources != nullptr)
            Execute(std::string("INSERT INTO TUVELO (Tuvelo_Rcd, Tuvelo_Cd, Tuvelo_Nm) VALUES ") + c.sources);
        // The fault is set after the seeding above, so that only the routine's own writes are
        // counted.
        storage::FailWriteAt(Database().Handle(), c.failingWrite);
        EXPECT_EQ(Call<routines::f_RefreshKdbCodes_>(), c.refreshed);
        // The fault is removed before the next case seeds its rows, so that it can't hit those
        // statements.
        storage::FailWriteAt(nullptr, 0);
        EXPECT_EQ(Rows("SELECT KshKDB_Rcd, KshKDB_Num, KshKDB_Name FROM KshKDB ORDER BY KshKDB_Rcd", 3), c.codes);
    }
}

TEST_F(NetworkDictionariesTest, KdbCodesStayWhenTuveloAnswersForNoSource) {
    // TUVELO's lookup is replaced by one that answers 0 for any source. The plus sign turns the
    // lambda into a plain function pointer.
    Host().linker().HostModule("TUVELO").Replace<decl::tuvelo::f_TuveloS_Get_Cd_Nm_>(
        +[](int32_t, MeroFD*, MeroFD*) { return 0; });
    // There is a source this time, so the old code can't have stayed for want of one: it must stay
    // because the lookup gave no code and name.
    Execute(
        "INSERT INTO KshKDB (KshKDB_Rcd, KshKDB_Num, KshKDB_Name) VALUES (1, '01', 'Старый');"
        "INSERT INTO TUVELO (Tuvelo_Rcd, Tuvelo_Cd, Tuvelo_Nm) VALUES (4, '04', 'Четвертый')");
    EXPECT_FALSE(Call<routines::f_RefreshKdbCodes_>());
    EXPECT_EQ(Rows("SELECT KshKDB_Rcd, KshKDB_Num, KshKDB_Name FROM KshKDB", 3),
              std::vector<std::string>{"1|01|Старый"});
}

}  // namespace
}  // namespace velta::test
