// The settings record of obligation documents as s_LoadBAcCargoFinOb_ hands it out.
#include <array>

#include "brasko_fixture.h"

namespace velta::test {
namespace {

class DocumentSettingsTest : public BraskoTest {
protected:
    // The record is filled with 0xEE beforehand, so a byte the call leaves unwritten differs from
    // the zero that Bytes expects there. Comparing whole records thus also checks that the call
    // clears what it has no setting for.
    std::array<uint8_t, 38> Load(int expectedAnswer) {
        std::array<uint8_t, 38> bytes;
        bytes.fill(0xEE);
        EXPECT_EQ(Call<brasko::s_LoadBAcCargoFinOb_>(reinterpret_cast<ob::ObligationCargo*>(bytes.data()), 0),
                  expectedAnswer);
        return bytes;
    }
};

// Offsets not listed are zero; each one given must be below 38, as the index is unchecked.
std::array<uint8_t, 38> Bytes(std::initializer_list<std::pair<size_t, uint8_t>> set) {
    std::array<uint8_t, 38> bytes{};
    for (auto [at, value] : set) bytes[at] = value;
    return bytes;
}

TEST_F(DocumentSettingsTest, EverySettingLandsAtItsOffset) {
    Start();
    // From offset 11 on, the one-byte settings carry their own offset as value, except
    // sRubNstAvtDay, whose -2 is stored as 0xFE, so a swapped pair would show.
    SaveSettings({{"sRub_KAgRcd", 0x13, 0x01020304}, {"sRubNstRdDt", 0x11, 5},
                  {"sRub_DcTpNum", 0x11, 6},         {"sRub_DcJrnRcd", 0x13, 0x0708},
                  {"sRubNstRdCont", 0x11, 3},        {"sRubNstRdNmr", 0x11, 11},
                  {"sRubNstRdNmrF", 0x11, 12},       {"sRubNstRdAvt", 0x11, 13},
                  {"sRubNstAvtDay", 0x10, -2},       {"sRubNstRdAnlT", 0x11, 15},
                  {"sRubNstKEKVCd", 0x12, 0xA1B2},   {"sRubNstPtnSch", 0x11, 20},
                  {"sRubNstRdAnlS", 0x11, 21},       {"sRub_DcJrnRcdLV", 0x13, 0x16171819},
                  {"sRubNstAvtDt", 0x5A, 0x1A1B},    {"sRubNstKEKVDt", 0x11, 28},
                  {"sRubNstShowNO", 0x11, 29},       {"sRubNstInsFnSh", 0x11, 30},
                  {"sRubNstRpFnSDc", 0x11, 31},      {"sRubNstN7DayLm", 0x11, 32},
                  {"sRubNstInsPPNull", 0x11, 33},    {"sRubNstCpyNaznPP", 0x11, 34},
                  {"sRubCtrlSumSmt", 0x11, 35},      {"sRubCrossNum", 0x11, 36}});
    // Wider values lie low byte first and unaligned: 0x01020304 fills offsets 2 to 5 as 04 03 02
    // 01. sRub_DcJrnRcd is saved with the same type code 0x13 but takes only two bytes, 8 and 9,
    // since 10 already holds the distribution control. Offsets 0, 1, 18, 19 and 37 stay zero.
    EXPECT_EQ(Load(1), Bytes({{2, 0x04},  {3, 0x03},  {4, 0x02},  {5, 0x01}, {6, 5},     {7, 6},     {8, 0x08},
                              {9, 0x07},  {10, 3},    {11, 11},   {12, 12},  {13, 13},   {14, 0xFE}, {15, 15},
                              {16, 0xB2}, {17, 0xA1}, {20, 20},   {21, 21},  {22, 0x19}, {23, 0x18}, {24, 0x17},
                              {25, 0x16}, {26, 0x1B}, {27, 0x1A}, {28, 28},  {29, 29},   {30, 30},   {31, 31},
                              {32, 32},   {33, 33},   {34, 34},   {35, 35},  {36, 36}}));
}

TEST_F(DocumentSettingsTest, DistributionControlOutsideOneToThreeReadsOne) {
    // The values just outside either end of the range. Each round starts and tears down its own
    // setup, so the fixture's closing TearDown comes on top of the last one and must bear being
    // repeated.
    for (int64_t stored : {0, 4}) {
        SCOPED_TRACE(stored);
        Start();
        SaveSettings({{"sRubNstRdCont", 0x11, stored}});
        EXPECT_EQ(Load(1), Bytes({{10, 1}}));
        TearDown();
    }
}

TEST_F(DocumentSettingsTest, WithoutTheRowOnlyTheDistributionControlIsSet) {
    Start();
    // Here 36 is the document code the row is saved under, not an offset. Were the row read by
    // mistake, sRubCrossNum would put a 1 at offset 36 and the answer would not be 0.
    SaveSettings({{"sRubCrossNum", 0x11, 1}}, 36);  // another document's row
    EXPECT_EQ(Load(0), Bytes({{10, 1}}));
}

TEST_F(DocumentSettingsTest, TheOldJournalFieldStandsInForAnEmptyJournal) {
    Start();
    // sRub_DcJrnRcd is left out, so the 9 lands at its offset 8. The control of 2 is within range
    // and is kept, unlike the 0 and 4 above.
    SaveSettings({{"sRub_DcJrnRcdO", 0x11, 9}, {"sRubNstRdCont", 0x11, 2}});
    EXPECT_EQ(Load(1), Bytes({{8, 9}, {10, 2}}));
}

TEST_F(DocumentSettingsTest, ANullRecordReadsNothing) {
    Start();
    // Called directly because Load always passes a buffer. The answer is 0, the same as for a
    // missing row.
    EXPECT_EQ(Call<brasko::s_LoadBAcCargoFinOb_>(nullptr, 0), 0);
}

}  // namespace
}  // namespace velta::test
