// Bookmarks, saved positions, counts, edits, shared cursors and record buffer copies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "rubfin_table.h"
#include "storage/record_numbers.h"
#include "storage/storage_error.h"
#include "temp_catalogue.h"
#include "values/dates.h"

namespace velta::storage::testing {
namespace {

// Records 1..6: commitment 10 for odd numbers, 20 for even ones.
class RecordsTest : public TempCatalogueTest {
protected:
    // Record n is inserted n-th into an empty table, so its bookmark is n as well, which some
    // tests rely on. Clearing the buffer at the end does not move the cursor: it stays on record
    // 6.
    void SetUp() override {
        table_ = &catalogue().Open(rubfin_);
        for (int32_t rcd = 1; rcd <= 6; ++rcd) {
            // Builds "N1" to "N6"; the single digit limits this to numbers below 10.
            const char number[] = {'N', static_cast<char>('0' + rcd), 0};
            rubfin_.Set(rcd, rcd % 2 ? 10 : 20, values::MakeDate(rcd, 2, 2024), number, int64_t{rcd} * 100);
            ASSERT_TRUE(table_->Insert(rubfin_));
        }
        table_->ClearRecord(rubfin_);
    }

    // Leaves index 1 selected, so a test that needs another index must set it after this call. On
    // success the whole buffer holds the record found.
    bool Find(int32_t rcd) {
        table_->SetIndex(1);
        rubfin_.rcd = rcd;
        return table_->GetKey(rubfin_);
    }

    // Folds "nothing read" into 0, which no record here uses as its number.
    int32_t NextRcd() { return table_->Next(rubfin_) ? rubfin_.rcd : 0; }

    // Counts with plain SQL, past the cursor, its part and its buffers, to check what is really in
    // the table. The condition is pasted into the statement as it stands.
    int64_t SqlCount(const std::string& where) {
        Statement count = table_->Database().Prepare("SELECT COUNT(*) FROM RubFin WHERE " + where);
        count.Step();
        return count.ColumnInt(0);
    }

    RubFinTable rubfin_;
    Table* table_ = nullptr;
};

TEST_F(RecordsTest, BookmarkFindsTheRecordAgainAndTheScanGoesOnFromIt) {
    ASSERT_TRUE(Find(3));
    const auto bookmark = table_->Bookmark();
    ASSERT_TRUE(bookmark);
    // Moving away first shows that GotoBookmark itself brings the cursor back to record 3.
    table_->Top();
    EXPECT_EQ(NextRcd(), 1);

    ASSERT_TRUE(table_->GotoBookmark(rubfin_, *bookmark));
    EXPECT_EQ(rubfin_.rcd, 3);
    EXPECT_EQ(NextRcd(), 4);

    ASSERT_TRUE(Find(3));
    ASSERT_TRUE(table_->Delete());
    // The bookmark of a deleted record finds nothing rather than a neighbour.
    EXPECT_FALSE(table_->GotoBookmark(rubfin_, *bookmark));
    // A bookmark is never handed out again, so a kept one cannot land on a newer record.
    rubfin_.Set(7, 10, 0, "N7");
    ASSERT_TRUE(table_->Insert(rubfin_));
    EXPECT_GT(*table_->Bookmark(), 6);
}

TEST_F(RecordsTest, SavedPositionBringsBackIndexPartAndPlace) {
    // Index 2 begins with the commitment, so a part of one field set to 20 holds records 2, 4 and
    // 6.
    table_->SetIndex(2);
    rubfin_.recRcd = 20;
    ASSERT_TRUE(table_->SetPart(rubfin_, 1));
    table_->Top();
    ASSERT_EQ(NextRcd(), 2);
    const PositionHandle saved = table_->SavePosition();

    // Index, part and place are all changed, so each of them has to come from the saved position.
    table_->SetIndex(1);
    table_->SetPart(rubfin_, 0);
    table_->Bottom();
    ASSERT_TRUE(table_->Prev(rubfin_));

    ASSERT_TRUE(table_->RestorePosition(saved));
    EXPECT_EQ(table_->CurrentIndex(), 2u);
    EXPECT_EQ(NextRcd(), 4);
    EXPECT_EQ(NextRcd(), 6);
    EXPECT_EQ(NextRcd(), 0);  // the part came back too

    EXPECT_FALSE(table_->RestorePosition(saved));  // restoring consumed it
    const PositionHandle discarded = table_->SavePosition();
    EXPECT_TRUE(table_->FreePosition(discarded));
    // A freed handle is as unusable as one already restored.
    EXPECT_FALSE(table_->RestorePosition(discarded));
}

TEST_F(RecordsTest, PositionStateFollowsTheMoves) {
    EXPECT_EQ(table_->State(), PositionState::kOnRecord);  // the record inserted last
    table_->Unposition();
    EXPECT_EQ(table_->State(), PositionState::kBetween);
    table_->SetIndex(1);
    table_->Top();
    EXPECT_EQ(table_->State(), PositionState::kTop);
    ASSERT_TRUE(table_->Next(rubfin_));
    EXPECT_EQ(table_->State(), PositionState::kOnRecord);
    table_->StepBack();
    EXPECT_EQ(table_->State(), PositionState::kBetween);
    // Between two records there is no current one, so there is no bookmark to give.
    EXPECT_FALSE(table_->Bookmark());
    table_->Bottom();
    EXPECT_EQ(table_->State(), PositionState::kBottom);
    // At the bottom no record has been read that a step could go back over, so the call reports
    // false.
    EXPECT_FALSE(table_->StepBack());
    ASSERT_TRUE(table_->Prev(rubfin_));
    // With no part set the whole table is emptied, and the return value is the number of records
    // deleted.
    EXPECT_EQ(table_->DeleteAll(), 6);
    EXPECT_EQ(table_->State(), PositionState::kNone);
}

TEST_F(RecordsTest, DefinedIndexOrdersByItsFields) {
    // Index 6 does not exist until it is defined further down.
    EXPECT_FALSE(table_->SetIndex(6));
    // Number 1 already belongs to an index of the table and cannot be redefined.
    EXPECT_FALSE(table_->DefineIndex(1, "RubFin_Sm"));
    // One unknown field is enough to refuse the whole definition, even though the first field is
    // valid.
    EXPECT_FALSE(table_->DefineIndex(6, "RubFin_Sm, NoSuchField"));
    ASSERT_TRUE(Find(2));
    // The sum of 999 moves record 2 behind 4 and 6 within commitment 20. Sorting by commitment and
    // sum then gives 1, 3, 5 (100, 300, 500) and 4, 6, 2 (400, 600, 999), which differs from
    // number order.
    rubfin_.sum = 999;
    ASSERT_TRUE(table_->Update(rubfin_));

    // Field names are matched regardless of case and surrounding blanks.
    ASSERT_TRUE(table_->DefineIndex(6, " rubfin_recrcd , RubFin_Sm"));
    ASSERT_TRUE(table_->SetIndex(6));
    EXPECT_TRUE(table_->HasIndex(6));
    table_->Top();
    std::vector<int32_t> order;
    while (table_->Next(rubfin_)) order.push_back(rubfin_.rcd);
    EXPECT_EQ(order, (std::vector<int32_t>{1, 3, 5, 4, 6, 2}));
}

TEST_F(RecordsTest, CountsAllWithinRestrictionsAndUpToALimit) {
    table_->SetIndex(4);
    rubfin_.recRcd = 10;
    ASSERT_TRUE(table_->SetPart(rubfin_, 1));
    EXPECT_EQ(table_->CountAll(), 6);
    EXPECT_EQ(table_->Count(), 3);
    // The limit stops the count at 2 although three records lie in the part.
    EXPECT_EQ(table_->Count(2), 2);

    rubfin_.recRcd = 99;
    EXPECT_FALSE(table_->SetRange(rubfin_, 1));  // a range answers whether records lie in it
    EXPECT_EQ(table_->Count(), 0);
    // A range of no fields lifts the range only: the part on commitment 10 is still in force, so
    // the count is 3 again and not 6.
    EXPECT_TRUE(table_->SetRange(rubfin_, 0));
    EXPECT_EQ(table_->Count(), 3);

    EXPECT_FALSE(table_->SetPart(rubfin_, 3));  // index 4 has two key fields
    table_->SetIndex(0);
    // Index 0 is bookmark order and has no key fields, so only a part of 0 fields is accepted.
    EXPECT_FALSE(table_->SetPart(rubfin_, 1));
    EXPECT_TRUE(table_->SetPart(rubfin_, 0));
    EXPECT_EQ(table_->Count(), 6);
}

TEST_F(RecordsTest, EditsFollowTheRecordAndRefuseDuplicates) {
    ASSERT_TRUE(Find(2));
    rubfin_.rcd = 9;
    ASSERT_TRUE(table_->Update(rubfin_));
    EXPECT_EQ(NextRcd(), 0);  // the record moved to the end of index 1 and the position with it
    EXPECT_EQ(SqlCount("RubFin_Rcd = 9"), 1);

    ASSERT_TRUE(Find(3));
    rubfin_.rcd = 4;
    EXPECT_FALSE(table_->Update(rubfin_));
    // Number 4 is taken, so the same buffer is refused as a new record just as it was as a change
    // to record 3.
    EXPECT_FALSE(table_->Insert(rubfin_));
    EXPECT_EQ(table_->CountAll(), 6);

    ASSERT_TRUE(Find(3));
    ASSERT_TRUE(table_->Delete());
    EXPECT_FALSE(table_->HasRecord());
    EXPECT_FALSE(table_->Update(rubfin_));
    // The deleted record's place is kept as a gap in the index, so the scan goes on with 4 instead
    // of starting over.
    EXPECT_EQ(NextRcd(), 4);

    table_->SetIndex(4);
    rubfin_.recRcd = 10;
    ASSERT_TRUE(table_->SetPart(rubfin_, 1));
    EXPECT_EQ(table_->DeleteAll(), 2);  // 1 and 5; 3 is gone already
    // Five records were left before DeleteAll; the three remaining are 4, 6 and the one renumbered
    // to 9, all of commitment 20.
    EXPECT_EQ(table_->CountAll(), 3);
    EXPECT_EQ(SqlCount("RubFin_RecRcd = 10"), 0);
}

TEST_F(RecordsTest, KeyExistsLooksAtTheWholeTableAndKeepsThePosition) {
    ASSERT_TRUE(Find(5));
    table_->SetIndex(4);
    rubfin_.recRcd = 20;
    ASSERT_TRUE(table_->SetPart(rubfin_, 1));
    rubfin_.Set(1, 10, 0, "");
    EXPECT_TRUE(table_->KeyExists(rubfin_, 4));  // (10, 1) lies outside the part
    // Record 1 belongs to commitment 10, so the pair (20, 1) does not exist although both values
    // occur in the table.
    rubfin_.Set(1, 20, 0, "");
    EXPECT_FALSE(table_->KeyExists(rubfin_, 4));
    // An index that was never defined gives false instead of an error.
    EXPECT_FALSE(table_->KeyExists(rubfin_, 7));
    // The searches have not moved the cursor from record 5, even with a part set that does not
    // contain it.
    EXPECT_EQ(*table_->Bookmark(), 5);
}

TEST_F(RecordsTest, DescriptorsShareTheCursorButEachKeepsItsFields) {
    RubFinTable other;
    catalogue().Open(other);
    table_->SetIndex(1);
    table_->Top();
    ASSERT_TRUE(table_->Next(rubfin_));
    // The cursor stands on record 1 after the first read, so this one moves on to record 2 and
    // fills only the second descriptor.
    ASSERT_TRUE(table_->Next(other));
    EXPECT_EQ(rubfin_.rcd, 1);
    EXPECT_EQ(other.rcd, 2);
    EXPECT_EQ(other.sum, 200);

    other.sum = 250;
    // Update writes the fields of the descriptor it is given to the shared current record; the
    // other buffer stays stale until LoadCurrent.
    ASSERT_TRUE(table_->Update(other));
    ASSERT_TRUE(table_->LoadCurrent(rubfin_));
    EXPECT_EQ(rubfin_.rcd, 2);
    EXPECT_EQ(rubfin_.sum, 250);

    EXPECT_TRUE(catalogue().Close(other));
    EXPECT_EQ(catalogue().Find(rubfin_), table_);  // still open for the first descriptor
}

TEST_F(RecordsTest, RecordBufferCopiesReturnOnlyToTheirTable) {
    RubFinTable other;
    catalogue().Open(other);
    // The second table has the same record layout, so a refusal below must rest on which table the
    // copy came from, not on its size.
    RubFinTable foreign("RubFin2", "QZSRV:DAT\\RUBFIN2.DT");
    Table& foreignTable = catalogue().Open(foreign);

    rubfin_.Set(8, 80, values::MakeDate(1, 3, 2024), "Копия", 1234);
    void* copy = table_->SaveRecordBuffer(rubfin_);
    rubfin_.Set(0, 0, 0, "changed", 0);
    // Restoring does not use up the copy: it is restored again into another descriptor below and
    // stays the caller's to release with std::free.
    ASSERT_TRUE(table_->RestoreRecordBuffer(rubfin_, copy));
    EXPECT_EQ(rubfin_.rcd, 8);
    EXPECT_STREQ(rubfin_.number, "Копия");
    EXPECT_EQ(rubfin_.sum, 1234);

    ASSERT_TRUE(table_->RestoreRecordBuffer(other, copy));  // another module's descriptor of RubFin
    EXPECT_EQ(other.recRcd, 80);
    EXPECT_EQ(other.date, values::MakeDate(1, 3, 2024));

    foreign.Set(5, 5, 0, "foreign", 5);
    EXPECT_FALSE(foreignTable.RestoreRecordBuffer(foreign, copy));
    // A refused restore must leave the buffer as it was.
    EXPECT_EQ(foreign.rcd, 5);
    EXPECT_STREQ(foreign.number, "foreign");
    // A null copy counts as success and changes nothing.
    EXPECT_TRUE(foreignTable.RestoreRecordBuffer(foreign, nullptr));
    EXPECT_EQ(foreign.rcd, 5);
    std::free(copy);
}

TEST_F(RecordsTest, ACallMustNameADescriptorThatOpenedTheTable) {
    // This descriptor has the right type but was never passed to Open, so the table has no buffer
    // registered for it.
    RubFinTable stranger;
    try {
        table_->Next(stranger);
        FAIL() << "no error";
    } catch (const StorageError& error) {
        EXPECT_STREQ(error.what(), "table RubFin was not opened with the descriptor the call names");
    }
}

TEST_F(RecordsTest, FieldsCrossIntoSqlAsDocumented) {
    ASSERT_TRUE(Find(1));
    rubfin_.date = 0;
    // 25 characters where the field holds 20: the column gets the first 20, never a cut character.
    std::strcpy(rubfin_.number, "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ");
    ASSERT_TRUE(table_->Update(rubfin_));
    Statement row =
        table_->Database().Prepare("SELECT RubFin_Dt, RubFin_NmrR, typeof(RubFin_Sm) FROM RubFin WHERE RubFin_Rcd = 1");
    ASSERT_TRUE(row.Step());
    // An empty date, 0 in the buffer, is stored as this fixed date and not as NULL or an empty
    // text.
    EXPECT_EQ(std::get<std::string>(row.Column(0)), "1876-12-31");
    EXPECT_EQ(std::get<std::string>(row.Column(1)), "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ");
    // The scaled sum 100 means 1.00; the column must hold it as a REAL even though it is a whole
    // number.
    EXPECT_EQ(std::get<std::string>(row.Column(2)), "real");

    // The row is written with plain SQL in capitals, then looked up in small letters with trailing
    // blanks, which shows that index 3 folds Cyrillic letters too.
    table_->Database().Execute(
        "UPDATE RubFin SET RubFin_NmrR = 'ПРОВЕРКА', RubFin_Dt = '2024-03-15' WHERE RubFin_Rcd = 2");
    table_->SetIndex(3);
    rubfin_.SetNumber("проверка  ");
    ASSERT_TRUE(table_->GetKey(rubfin_));
    EXPECT_EQ(rubfin_.rcd, 2);
    EXPECT_EQ(rubfin_.date, values::MakeDate(15, 3, 2024));
}

TEST_F(RecordsTest, RecordNumbersStartAboveTheNumbersInTheTable) {
    EXPECT_EQ(NextRecordNumber(*table_), 7);
    // Drawing a number is enough to use it up; no record has to be inserted under 7.
    EXPECT_EQ(NextRecordNumber(*table_), 8);
    ASSERT_TRUE(Find(6));
    ASSERT_TRUE(table_->Delete());
    // Deleting the highest record does not lower the counter, so the next number is 9 and not 6 or
    // 7.
    EXPECT_EQ(NextRecordNumber(*table_), 9);
}

TEST_F(RecordsTest, ATransactionDrawsRecordNumbersAsOneDrawEachWouldGiveThem) {
    Connection& db = table_->Database();
    const auto next = [&] { return NextRecordNumber(*table_); };
    db.Begin();
    for (int64_t expected = 7; expected <= 9; ++expected) EXPECT_EQ(next(), expected);
    db.Begin();
    EXPECT_EQ(next(), 10);  // a block reserved inside the savepoint: its rollback takes the block back
    ASSERT_TRUE(db.Rollback());
    for (int64_t expected = 10; expected <= 20; ++expected) EXPECT_EQ(next(), expected);
    db.Begin();
    EXPECT_EQ(next(), 21);  // drawn from a block reserved before the savepoint
    ASSERT_TRUE(db.Rollback());
    EXPECT_EQ(next(), 21);
    ASSERT_TRUE(db.Commit());
    EXPECT_EQ(next(), 22);  // what the blocks held beyond 21 went back to the counter
    // This transaction is rolled back as a whole, so the numbers 23 to 30 return to the counter
    // and 23 is drawn again afterwards.
    db.Begin();
    for (int64_t expected = 23; expected <= 30; ++expected) EXPECT_EQ(next(), expected);
    ASSERT_TRUE(db.Rollback());
    EXPECT_EQ(next(), 23);
}

TEST_F(RecordsTest, ARecordIsFoundByItsNumberWhateverThePart) {
    ASSERT_TRUE(Find(4));
    const int64_t bookmark = *table_->Bookmark();
    rubfin_.recRcd = 10;
    table_->SetIndex(2);
    ASSERT_TRUE(table_->SetPart(rubfin_, 1));  // record 4 lies outside
    // The search by number must ignore the part on commitment 10, since record 4 belongs to
    // commitment 20.
    EXPECT_EQ(BookmarkOfRecordNumber(*table_, 4), bookmark);
    EXPECT_EQ(BookmarkOfRecordNumber(*table_, 99), std::nullopt);
    // RubFin_Rcd is the first column of the schema, and positions count from 0.
    EXPECT_EQ(RecordNumberColumn(table_->Schema()), 0u);
}

TEST_F(RecordsTest, MemoTextsComeBackWithTheirLengthWord) {
    MemoStore& memos = catalogue().Memos();
    const int64_t handle = memos.Add("две строки\r\nтекста");
    const std::string text = "две строки\r\nтекста";
    const auto docText = memos.DocText(handle);
    ASSERT_TRUE(docText);
    // DocText puts a two-byte length in front of the text.
    ASSERT_EQ(docText->size(), text.size() + 2);
    // The length word has its low byte first and counts itself. The casts to unsigned char keep
    // bytes above 0x7F from turning negative before they are combined.
    EXPECT_EQ(static_cast<unsigned char>((*docText)[0]) | static_cast<unsigned char>((*docText)[1]) << 8,
              static_cast<int>(text.size() + 2));
    EXPECT_EQ(docText->substr(2), text);

    // Longer texts are cut to at most 0xFFFE bytes in all, between characters.
    ASSERT_TRUE(memos.Replace(handle, std::string(65531, 'x') + "ЖЖ"));
    // The letter Ж takes two bytes in UTF-8. The word and the x's make 65533 bytes, one more
    // letter would make 65535, over the limit of 65534, so both letters are dropped whole.
    EXPECT_EQ(memos.DocText(handle)->size(), 2u + 65531u);
    std::string cyrillic;
    for (int i = 0; i < 40000; ++i) cyrillic += "Ж";
    ASSERT_TRUE(memos.Replace(handle, cyrillic));
    // Of the 80000 bytes, 65532 fit after the length word. That is exactly 32766 letters, so here
    // the limit is reached in full.
    EXPECT_EQ(memos.DocText(handle)->size(), 0xFFFEu);

    EXPECT_TRUE(memos.Remove(handle));
    // Once removed, the handle no longer leads to a text, and Replace does not bring it back to
    // life.
    EXPECT_FALSE(memos.DocText(handle));
    EXPECT_FALSE(memos.Replace(handle, "gone"));
}

}  // namespace
}  // namespace velta::storage::testing
