// The kernel's table procedures: start-up opens, record numbers, locks across processes and
// parameter blocks.
#include <cstring>

#include "child_process.h"
#include "platform/platform.h"
#include "tables/base_service.h"
#include "tables_fixture.h"
#include "velta/procs/maltorn_tables.h"

namespace velta::test {
namespace {

namespace maltorn = decl::maltorn;
using storage::testing::Channel;
using storage::testing::ChildProcess;

// The test opens neither table itself, so both must be open as a result of the start-up.
TEST_F(TablesTest, StartUpOpensTheWorkBlockAndTheTemporaryTableAndShutDownClosesThem) {
    Start();
    host::BaseServiceObject& service = Host().platform().baseService();
    EXPECT_EQ(service.IsOpen(Call<test_tables::f_Table_>("WrkBlock")), 1);
    EXPECT_EQ(service.IsOpen(Call<test_tables::f_Table_>("tRubAnl")), 1);
    Host().loader().Unload("TestTables");
    // The unload takes the module's own descriptors with it, so the table is looked up by a new
    // descriptor that carries only the name.
    TableDescr temporary;
    temporary.name = "tRubAnl";
    EXPECT_EQ(service.Catalogue().Find(temporary), nullptr);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TablesTest, RecordNumbersAreWrittenWhenEmptyAndNeverReused) {
    Start();
    Seed();
    // Record number 0 counts as empty: the insert picks the next number and writes it back into
    // the record buffer, here 7.
    SetRecord(0, 40);
    ASSERT_EQ(Call<test_tables::XInsertRecord>(rubFin_), 1);
    EXPECT_EQ(record_->rcd, 7);
    // The buffer still holds number 7, so the key search on this index finds the row just inserted
    // and makes it the one XDelete removes.
    Call<test_tables::XSetIndex>(rubFin_, 1u, "f.cpp", 1u);
    ASSERT_EQ(Call<test_tables::XGetKey>(rubFin_, "f.cpp", 2u), 1);
    ASSERT_EQ(Call<test_tables::XDelete>(rubFin_), 1);
    SetRecord(0, 40);
    ASSERT_EQ(Call<test_tables::XInsertRecord>(rubFin_), 1);
    // Number 7 is free again after the delete, yet the next insert must move on to 8, or
    // references to the deleted record would point at the new one.
    EXPECT_EQ(record_->rcd, 8);
}

// Sent over the channel as plain integers. The station unlocks on kUnlock and treats every other
// value as a request to lock.
enum Command : int64_t { kUnlock = 1, kLock = 2 };

// Station 2 locks record 4 by its number, then unlocks or locks again on command.
int Station2(host::HostConfig config, const Channel& parent) {
    // The config is a copy, so the new station number does not reach the parent's host; the rest
    // stays the same for both.
    config.station = 2;
    host::Host host(config);
    if (host.loader().Load("TestTables") != 1) {
        std::fprintf(stderr, "station 2:\n%s", host.transcript().Render().c_str());
        return 1;
    }
    // Finds a procedure in this process's own host. The declaration object serves only as a tag:
    // its type supplies the module, the name and the signature for the cast.
    auto call = [&](auto decl, auto... args) {
        using Decl = decltype(decl);
        auto entry = reinterpret_cast<typename Decl::Signature*>(host.linker().Find(Decl::kModule, Decl::kName));
        return entry(args...);
    };
    TableDescr* rubFin = call(test_tables::f_Table_{}, "RubFin");
    // Waits for the parent's go-ahead, since record 4 exists only once the parent has seeded the
    // table. The value is dropped, so this first 1 is not taken for kUnlock.
    parent.Receive();  // seeded
    parent.Send(call(test_tables::f_LockNumber_{}, rubFin, int32_t{4}));
    // The loop has no exit: the parent ends the process by killing it, which is also how the test
    // makes a station die while it holds a lock.
    for (;;) {
        const int64_t command = parent.Receive();
        parent.Send(command == kUnlock ? call(maltorn::s_UnlockRecordAbsPrm_{}, rubFin, int32_t{4}, "g.cpp", 1)
                                       : call(test_tables::f_LockNumber_{}, rubFin, int32_t{4}));
    }
}

TEST_F(TablesTest, ARecordLockedByStation2IsRefusedUntilItUnlocksOrDies) {
    const host::HostConfig config = TestConfig();
    ChildProcess station2([config](const Channel& parent) { return Station2(config, parent); });
    Start(true, config);
    Seed();
    station2.channel().Send(1);
    ASSERT_EQ(station2.channel().Receive(), 1);

    // The two answers read in opposite ways: 1 from the test means another station holds the
    // record, 0 from the lock means it was not obtained.
    EXPECT_EQ(Call<test_tables::f_TestLockNumber_>(rubFin_, 4), 1);
    EXPECT_EQ(Call<test_tables::f_LockNumber_>(rubFin_, 4), 0);
    // f_LockCurrent_ works on the current record, so the table is first positioned on record 4
    // through its index.
    Call<test_tables::XSetIndex>(rubFin_, 1u, "g.cpp", 1u);
    SetRecord(4);
    ASSERT_EQ(Call<test_tables::XGetKey>(rubFin_, "g.cpp", 2u), 1);
    EXPECT_EQ(Call<test_tables::f_LockCurrent_>(rubFin_), 0);
    EXPECT_EQ(BoxTexts().back(), "Блокировка | Запись таблицы RubFin занята другим пользователем");

    station2.channel().Send(kUnlock);
    EXPECT_EQ(station2.channel().Receive(), 1);
    EXPECT_EQ(Call<test_tables::f_TestLockNumber_>(rubFin_, 4), 0);
    EXPECT_EQ(Call<test_tables::f_LockCurrent_>(rubFin_), 1);
    // The exclusion holds in the other direction too: while this process has the record, station 2
    // gets 0.
    station2.channel().Send(kLock);
    EXPECT_EQ(station2.channel().Receive(), 0);
    EXPECT_EQ(Call<test_tables::f_UnlockCurrent_>(rubFin_), 1);

    station2.channel().Send(kLock);
    EXPECT_EQ(station2.channel().Receive(), 1);
    EXPECT_EQ(Call<test_tables::f_LockNumber_>(rubFin_, 4), 0);
    station2.Kill();
    // The lock may be tried only when the process is really gone; Kill alone does not say that it
    // has ended.
    station2.Wait();
    // No unlock was sent, so the lock must have gone with the process that held it.
    EXPECT_EQ(Call<test_tables::f_LockNumber_>(rubFin_, 4), 1);
    EXPECT_EQ(Call<test_tables::f_LockNumber_>(rubFin_, 99), 0);  // no such record
}

TEST_F(HostTest, AParameterBlockGivesBackTheFieldsItSharesWithTheReader) {
    StartHost();
    unsigned char block[64] = {};
    MeroFD blockField;
    blockField.name = "L_Block";
    blockField.storage = block;
    blockField.type = kTypeBytes;
    blockField.length = sizeof block;
    int32_t amount = 1234;
    // Room for 5 characters of up to 4 bytes each in UTF-8, and the terminator. The field's length
    // of 5 counts characters, not bytes.
    char name[4 * 5 + 1] = "Ключ";
    MeroFD saved[2];
    saved[0].name = "Amount";
    saved[0].storage = &amount;
    saved[0].type = kTypeInt32;
    saved[1].name = "Name";
    saved[1].storage = name;
    saved[1].type = kTypeText;
    saved[1].length = 5;
    MeroFD* const savedList[] = {&saved[0], &saved[1], nullptr};
    ASSERT_EQ(Call<maltorn::s_SaveRkBlk_>(&blockField, savedList), 1);

    char readName[4 * 5 + 1] = "xxxx";
    int16_t other = 77;
    // The reader lists its fields in another order and asks for one the block lacks. Name must be
    // matched by its name, not its position, and Other, preset to 77, must become 0.
    MeroFD read[2] = {saved[1], saved[0]};
    // The copied descriptor still points at the saver's buffer; without its own storage the
    // comparison below would prove nothing.
    read[0].storage = readName;
    read[1].name = "Other";
    read[1].storage = &other;
    read[1].type = kTypeInt16;
    MeroFD* const readList[] = {&read[0], &read[1], nullptr};
    ASSERT_EQ(Call<maltorn::s_RestoreRkBlk_>(&blockField, readList), 1);
    EXPECT_STREQ(readName, "Ключ");
    EXPECT_EQ(other, 0);

    blockField.length = 8;  // too small: nothing written
    EXPECT_EQ(Call<maltorn::s_SaveRkBlk_>(&blockField, savedList), 0);
}

// A text block keeps its text by the handle in its first field; the service refuses a descriptor
// that is none and a text shorter than its own length word, and notes why.
TEST_F(HostTest, TextBlocksHoldOneStoredTextAndRefuseWhatTheyCannotHold) {
    StartHost();
    host::BaseServiceObject& service = Host().platform().baseService();
    int64_t handle = 0;
    int32_t narrow = 0;
    MeroFD cell = DataField("Handle", &handle, kTypeInt64), narrowCell = DataField("Handle", &narrow, kTypeInt32);
    const auto cells = FieldsOf(cell);
    const auto narrowCells = FieldsOf(narrowCell);
    TableDescr block = TableDefinition("Note", nullptr, kTableText, cells, nullptr, nullptr);
    TableDescr temporary = TableDefinition("Note", nullptr, kTableTemporary, cells, nullptr, nullptr);
    TableDescr narrowBlock = TableDefinition("Note", nullptr, kTableText, narrowCells, nullptr, nullptr);
    // The first two bytes are the length word, low byte first, and count themselves: 4 stands for
    // the word and "ab". In cut the word says 1, less than its own 2 bytes.
    const char text[] = {4, 0, 'a', 'b'};
    const char cut[] = {1, 0};
    EXPECT_EQ(service.SetBlockText(&temporary, text), 0);
    EXPECT_EQ(service.SetBlockText(&narrowBlock, text), 0);
    EXPECT_EQ(service.SetBlockText(&block, cut), 0);
    EXPECT_EQ(service.CopyBlockText(&block, 999, nullptr), 0);
    EXPECT_EQ(handle, 0);
    // Just two notes are expected: the temporary table and the block with a 32-bit handle are
    // refused without one.
    EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Note),
              (std::vector<std::string>{"table service: SetBlockText Note: a text shorter than its length word",
                                        "table service: CopyBlockText Note: no stored text 999"}));

    ASSERT_EQ(service.SetBlockText(&block, text), 1);
    int64_t place = 0;
    // The handle is both returned and written to place, which keeps it for the lookup after
    // DeleteAll has set the field to 0.
    EXPECT_EQ(service.BlockTextHandle(&block, &place), handle);
    EXPECT_EQ(place, handle);
    // Skips the length word. The array passed in has no terminator, so the stored copy must end in
    // one to be read as a string.
    EXPECT_EQ(std::string(service.DocText(handle) + 2), "ab");
    EXPECT_EQ(service.DeleteAll(&block), 1);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(service.DocText(place), nullptr);
    // The block has no text left, so a second delete answers 0.
    EXPECT_EQ(service.DeleteAll(&block), 0);
}

}  // namespace
}  // namespace velta::test
