// The walks over legal commitments, their financial obligations and the KEKV lines of both, on
// the register and on the open editor's tables, as tables of calls and answers. Every call leaves
// each table as the caller had it.
#include <functional>
#include <string>

#include "keltrin_fixture.h"
#include "velta/abi/procs/maltorn.h"

namespace velta::test {
namespace {

// Plays sequences of First and Next calls against seeded tables and compares each answer with an
// expected one. The Next calls take no record key, so their answers depend on the calls before
// them and the order of steps is part of the test. Of wraps a call without making it; Play makes
// the calls in turn and checks that the tables stay as they were. Answers that come as fields are
// turned into text by ValueOf and compared as one list.
struct Step {
    const char* call;
    std::function<int64_t()> run;
    int64_t answer;
};

// A field's value: a text's characters, else its integer.
std::string ValueOf(const MeroFD* field) {
    if (field == nullptr) return "null";
    if (field->type == kTypeText) return static_cast<const char*>(field->storage);
    if (field->type == 0x52) return std::to_string(*static_cast<const uint32_t*>(field->storage));
    return std::to_string(*static_cast<const int64_t*>(field->storage));
}

class KeltrinWalkTest : public KeltrinTest {
protected:
    void SetUp() override {
        StartKeltrin();
        SeedRegister();
        PositionCallerTables();
    }
    // Each step has its own ExpectTablesKept, so a call that disturbs a table is reported under
    // that step's label.
    void Play(const std::vector<Step>& steps) {
        for (const Step& step : steps)
            ExpectTablesKept(step.call, [&] { EXPECT_EQ(step.run(), step.answer) << step.call; });
    }
    // The argument types are deduced from what the table writes, which is why it spells out
    // int16_t{5} or uint16_t{0}. The result is widened to int64_t so that calls with different
    // return types fit one Step.
    template <class Decl, class... A>
    std::function<int64_t()> Of(A... args) {
        // Captures by value, because the arguments are gone by the time Play runs the call.
        return [=, this] { return static_cast<int64_t>(Call<Decl>(args...)); };
    }
};

// Both ends of the range belong to it: from 1 to 20 March org unit 5 yields 100, 102, 103 and then
// 0. A First that finds nothing also ends the walk, so the Next after it does not resume the
// earlier one. For org unit 4 the next row in key order belongs to another unit and must not be
// returned.
TEST_F(KeltrinWalkTest, CommitmentsOfAnOrgUnitInDateOrderWithinTheRange) {
    const uint16_t first = Day(1, 3, 2026), second = Day(2, 3, 2026), end = Day(20, 3, 2026);
    Play({
        {"Next before First", Of<kel::f_Ub_GetNext_>(), 0},
        {"First from the first row's date", Of<kel::f_Ub_GetFirst_>(int16_t{5}, first, end), 100},
        {"Next skips the other org unit", Of<kel::f_Ub_GetNext_>(), 102},
        {"Next takes the end date", Of<kel::f_Ub_GetNext_>(), 103},
        {"Next stops after the end date", Of<kel::f_Ub_GetNext_>(), 0},
        {"Next after the end", Of<kel::f_Ub_GetNext_>(), 0},
        {"First between rows", Of<kel::f_Ub_GetFirst_>(int16_t{5}, second, end), 102},
        {"another org unit's row follows the key", Of<kel::f_Ub_GetFirst_>(int16_t{4}, first, end), 0},
        {"Next after a First that found none", Of<kel::f_Ub_GetNext_>(), 0},
        {"an inverted range", Of<kel::f_Ub_GetFirst_>(int16_t{5}, end, first), 0},
        {"Next after an inverted range", Of<kel::f_Ub_GetNext_>(), 0},
        {"no org unit", Of<kel::f_Ub_GetFirst_>(int16_t{0}, first, end), 0},
        {"no start date", Of<kel::f_Ub_GetFirst_>(int16_t{5}, uint16_t{0}, end), 0},
    });
}

uint16_t TwelfthOfMarch(int) { return Day(12, 3, 2026); }

TEST_F(KeltrinWalkTest, NoEndDateEndsTheRangeAtTheServerDate) {
    // Fixes the server date, so the answers do not depend on the day the test runs. With 12 March
    // as the end, 102 is inside the range and 103, found above with an end of 20 March, is
    // outside.
    Host().linker().HostModule("MALTORN").Replace<decl::maltorn::s_GetSrvDateTime_>(TwelfthOfMarch);
    Play({
        {"First up to the server date", Of<kel::f_Ub_GetFirst_>(int16_t{5}, Day(2, 3, 2026), uint16_t{0}), 102},
        {"Next beyond the server date", Of<kel::f_Ub_GetNext_>(), 0},
    });
}

// FB_GetFirst_ takes no argument and works on the commitment the outer walk stands on. Running the
// inner walk to its end leaves the outer one in place: after 200, 201 and 0 the outer Next goes
// from 100 to 102.
TEST_F(KeltrinWalkTest, ObligationsOfEachCommitmentNestedInDateOrder) {
    Play({
        {"obligations without a commitment", Of<kel::FB_GetFirst_>(), 0},
        {"the org unit's first commitment", Of<kel::f_Ub_GetFirst_>(int16_t{5}, Day(1, 3, 2026), Day(31, 3, 2026)),
         100},
        {"its earliest obligation", Of<kel::FB_GetFirst_>(), 200},
        {"the later one", Of<kel::f_Fb_GetNext_>(), 201},
        {"no more of the commitment's", Of<kel::f_Fb_GetNext_>(), 0},
        {"the next commitment", Of<kel::f_Ub_GetNext_>(), 102},
        {"its obligation", Of<kel::FB_GetFirst_>(), 202},
        {"the last of them", Of<kel::f_Fb_GetNext_>(), 0},
        {"commitment 103", Of<kel::f_Ub_GetNext_>(), 103},
        {"has none", Of<kel::FB_GetFirst_>(), 0},
        {"the walk ends", Of<kel::f_Ub_GetNext_>(), 0},
        {"obligations after the end", Of<kel::FB_GetFirst_>(), 0},
    });
}

TEST_F(KeltrinWalkTest, KekvLinesOfARegisterObligationInKekvOrder) {
    // The type of the key field decides the search: the text field is matched against the KEKV
    // code, the integer field against the line's id.
    MeroFD code = DataField("code", const_cast<char*>("2240"), kTypeText, 4);
    int32_t line = 702;
    MeroFD id = DataField("id", &line, kTypeInt32);
    // The key is captured as a pointer, so the field it names must live until Play is done.
    auto sum = [this](int32_t obligation, MeroFD* key) {
        return [=, this] { return *static_cast<int64_t*>(Call<kel::f_Fb_GetKEKVSm_>(obligation, key)->storage); };
    };
    Play({
        {"Next before First", Of<kel::f_Fb_GetNextKEKV_>(), 0},
        {"First", Of<kel::f_Fb_GetFirstKEKV_>(200), 701},
        {"Next", Of<kel::f_Fb_GetNextKEKV_>(), 700},
        {"Next at the end", Of<kel::f_Fb_GetNextKEKV_>(), 0},
        {"an obligation without lines", Of<kel::f_Fb_GetFirstKEKV_>(202), 0},
        {"and Next", Of<kel::f_Fb_GetNextKEKV_>(), 0},
        {"line number", Of<kel::FB_GetKEKVNpp_>(700), 10},
        {"the sum by KEKV code", sum(200, &code), 50 * kMicro},
        {"the sum by line id", sum(201, &id), 10 * kMicro},
        {"no open document's line", Of<kel::f_Fb_GetFirstKEKV_>(0), 0},
    });
    EXPECT_STREQ(Call<kel::FB_GetKEKVCd_>(701), " 2210");
    EXPECT_STREQ(Call<kel::FB_GetKEKVCd_>(999), "");
}

// The last argument picks the answer's form, 0 for the line's id and 1 for its code, and with it
// the end mark, "0" or an empty text.
TEST_F(KeltrinWalkTest, KekvLinesOfACommitmentByIdAndByCode) {
    auto value = [](MeroFD* field) { return ValueOf(field); };
    EXPECT_EQ(value(Call<kel::f_Ub_GetNextKEKV_>(uint8_t{0})), "0");
    std::vector<std::string> walked;
    ExpectTablesKept("by id", [&] {
        walked.push_back(value(Call<kel::f_Ub_GetFirstKEKV_>(100, uint8_t{0})));
        walked.push_back(value(Call<kel::f_Ub_GetNextKEKV_>(uint8_t{0})));
        walked.push_back(value(Call<kel::f_Ub_GetNextKEKV_>(uint8_t{0})));
    });
    ExpectTablesKept("by code", [&] {
        walked.push_back(value(Call<kel::f_Ub_GetFirstKEKV_>(100, uint8_t{1})));
        walked.push_back(value(Call<kel::f_Ub_GetNextKEKV_>(uint8_t{1})));
        walked.push_back(value(Call<kel::f_Ub_GetNextKEKV_>(uint8_t{1})));
    });
    // A First with form 2 answers null but still positions the walk on the first line: the Next
    // after it gives 901, the second.
    walked.push_back(value(Call<kel::f_Ub_GetFirstKEKV_>(100, uint8_t{2})));
    walked.push_back(value(Call<kel::f_Ub_GetNextKEKV_>(uint8_t{0})));
    EXPECT_EQ(walked, (std::vector<std::string>{"900", "901", "0", " 2210", "2240", "", "null", "901"}));
    EXPECT_EQ(value(Call<kel::f_Ub_GetFirstKEKV_>(104, uint8_t{0})), "0");
    EXPECT_EQ(value(Call<kel::f_Ub_GetNextKEKV_>(uint8_t{0})), "0");
    EXPECT_STREQ(Call<kel::f_Ub_GetKEKVCd_>(901), "2240");
    EXPECT_EQ(Call<kel::f_Ub_GetKEKVNpp_>(901), 2);
    EXPECT_EQ(Call<kel::f_Ub_GetKEKVNpp_>(999), 0);
}

// The open editors' lines: TRubFKEK of the obligation, tmKEKV of the commitment.
TEST_F(KeltrinWalkTest, KekvLinesOfTheOpenDocuments) {
    OpenEditorTables();
    for (auto [rcd, kekv, sum] : {std::tuple{801, 41, 7}, std::tuple{800, 40, 3}}) {
        ob::g_kekvLine = {};
        ob::g_kekvLine.rcd = rcd;
        ob::g_kekvLine.kekRcd = kekv;
        ob::g_kekvLine.sm = sum * kMicro;
        ASSERT_EQ(Service().Insert(&ob::g_tRubFkekTable), 1);
    }
    for (auto [rcd, kekv, code, sum] : {std::tuple{911, 41, "2240", 8}, std::tuple{910, 40, "2210", 5}}) {
        ob::g_commitmentKekv = {};
        ob::g_commitmentKekv.rcd = rcd;
        ob::g_commitmentKekv.kekRcd = kekv;
        std::snprintf(ob::g_commitmentKekv.cd, sizeof ob::g_commitmentKekv.cd, "%s", code);
        ob::g_commitmentKekv.sm = sum * kMicro;
        ASSERT_EQ(Service().Insert(&g_tmKekv()), 1);
    }
    PositionCallerTables();
    MeroFD code = DataField("code", const_cast<char*>("2240"), kTypeText, 4);
    int32_t line = 910;
    MeroFD id = DataField("id", &line, kTypeInt32);
    auto sumOf = [](MeroFD* field) { return *static_cast<int64_t*>(field->storage); };
    Play({
        {"First of the open obligation", Of<kel::f_Fb_GetFirstKEKV_>(0), 800},
        {"Next", Of<kel::f_Fb_GetNextKEKV_>(), 801},
        {"the end", Of<kel::f_Fb_GetNextKEKV_>(), 0},
        {"its sum by code", [&] { return sumOf(Call<kel::f_Fb_GetKEKVSm_>(0, &code)); }, 7 * kMicro},
        {"the commitment's sum by line id", [&] { return sumOf(Call<kel::f_Ub_GetKEKVSm_>(0, &id)); }, 5 * kMicro},
        {"the commitment's sum by code", [&] { return sumOf(Call<kel::f_Ub_GetKEKVSm_>(0, &code)); }, 8 * kMicro},
    });
    Call<kel::f_Fb_GetFirstKEKV_>(0);
    EXPECT_STREQ(Call<kel::FB_GetKEKVCd_>(801), "2240");
    EXPECT_EQ(Call<kel::FB_GetKEKVNpp_>(700), 10);  // the register's, whatever was walked
    std::vector<std::string> walked;
    ExpectTablesKept("tmKEKV then the register", [&] {
        // The form belongs to the call, not to the walk: a First by code may be followed by a Next
        // by id. First on commitment 100 then moves the walk from the open lines to the
        // register's.
        walked.push_back(ValueOf(Call<kel::f_Ub_GetFirstKEKV_>(0, uint8_t{1})));
        walked.push_back(ValueOf(Call<kel::f_Ub_GetNextKEKV_>(uint8_t{0})));
        walked.push_back(ValueOf(Call<kel::f_Ub_GetNextKEKV_>(uint8_t{0})));
        walked.push_back(ValueOf(Call<kel::f_Ub_GetFirstKEKV_>(100, uint8_t{0})));
        walked.push_back(ValueOf(Call<kel::f_Ub_GetNextKEKV_>(uint8_t{0})));
    });
    EXPECT_EQ(walked, (std::vector<std::string>{"2210", "911", "0", "900", "901"}));
}

// A head grouped across a year end has two lines of one KEKV in the open editor: the walk takes each
// once, in KEKV order, and ends.
TEST_F(KeltrinWalkTest, TwoOpenLinesOfOneKekvAreWalkedOnceEach) {
    OpenEditorTables();
    // 910 and 912 share KEKV 40. A walk that steps on by KEKV alone would miss 912 or stay on 910.
    for (auto [rcd, kekv] : {std::tuple{911, 41}, std::tuple{910, 40}, std::tuple{912, 40}}) {
        ob::g_commitmentKekv = {};
        ob::g_commitmentKekv.rcd = rcd;
        ob::g_commitmentKekv.kekRcd = kekv;
        ASSERT_EQ(Service().Insert(&g_tmKekv()), 1) << rcd;
    }
    PositionCallerTables();
    std::vector<std::string> walked;
    ExpectTablesKept("tmKEKV", [&] {
        walked.push_back(ValueOf(Call<kel::f_Ub_GetFirstKEKV_>(0, uint8_t{0})));
        // Two lines remain and the third Next must report the end. The fixed count keeps a walk
        // that circles between equal lines from hanging the test.
        for (int next = 0; next < 3; ++next) walked.push_back(ValueOf(Call<kel::f_Ub_GetNextKEKV_>(uint8_t{0})));
    });
    EXPECT_EQ(walked, (std::vector<std::string>{"910", "912", "911", "0"}));
}

// Uses the base fixture and opens no editor tables, so document 0 has nothing behind it and the
// walks answer 0 at once.
TEST_F(KeltrinTest, WithNoEditorOpenTheOpenDocumentsHaveNoLines) {
    StartKeltrin();
    EXPECT_EQ(Call<kel::f_Fb_GetFirstKEKV_>(0), 0);
    EXPECT_EQ(ValueOf(Call<kel::f_Ub_GetFirstKEKV_>(0, uint8_t{0})), "0");
    EXPECT_EQ(ValueOf(Call<kel::f_Ub_GetNextKEKV_>(uint8_t{0})), "0");
}

}  // namespace
}  // namespace velta::test
