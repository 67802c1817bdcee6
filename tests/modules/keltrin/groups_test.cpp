// Payment groups, the register selection form and the mark tests: the sum of one link by article
// or card, the distinct obligations of a bank document and bank documents of an obligation, the
// form's dates and number, and which mark set each test reads.
#include <string>
#include <vector>

#include "keltrin_fixture.h"
#include "velta/abi/procs/maltorn.h"
#include "velta/abi/procs/quentar.h"

namespace velta::test {
namespace {

// Payment links are seeded over the register, the module's procedures are called on them, and the
// answers are compared as plain values. The base fixture's SetUp adds five link rows, which the
// selection tests inherit along with the register. The two walks keep their place inside the
// library between calls, so the order of first and next calls matters. The form tests queue their
// script before running the form, because its steps play while the call is in progress.
class KeltrinGroupTest : public KeltrinTest {
protected:
    void SetUp() override {
        StartKeltrin();
        SeedRegister();
        // Bank document 60 pays obligation 201 by two articles, 203 by a card and 200 by an article;
        // 61 pays 200 by a card.
        Database().Execute(
            "INSERT INTO RfoGrp (RfoGrp_FinRcd, RfoGrp_BnkRcd, RfoGrp_ArtRcd, RfoGrp_AnlRcd, RfoGrp_Sm) VALUES"
            " (201, 60, 40, 0, 9), (203, 60, 0, 4294967295, 11.5), (201, 60, 41, 0, 3), (200, 60, 40, 0, 7),"
            " (200, 61, 0, 77, 100)");
        // Comes after the insert, so the caller's tables are positioned over the finished data.
        PositionCallerTables();
    }
    std::string GroupSum(int32_t obligation, int32_t bank, int32_t article, int32_t card) {
        const MeroFD* sum = Call<kel::f_Fb_Grp_GetSm_>(obligation, bank, article, card);
        // The sum is a 64-bit count of millionths: the seeded 11.5 reads back as "11500000".
        return std::to_string(*static_cast<const int64_t*>(sum->storage));
    }
};

TEST_F(KeltrinGroupTest, ALinksSumIsFoundByItsArticleOrByItsCardAndWithNeitherIsEmpty) {
    const struct {
        const char* what;
        // Article 41 must give 3 alone, though the same pair also has 9 under article 40. Card -1
        // must match the stored 4294967295, its unsigned 32-bit value; a sign-extended -1 would
        // find no row.
        int32_t obligation, bank, article, card;
        std::string sum;
    } cases[] = {
        {"by article", 201, 60, 41, 0, "3000000"},
        {"by card, widened without a sign", 203, 60, 0, -1, "11500000"},
        {"by card", 200, 61, 0, 77, "100000000"},
        {"neither article nor card", 200, 61, 0, 0, "0"},
        {"an article of another link", 200, 61, 40, 0, "0"},
        {"another bank document", 201, 61, 40, 0, "0"},
    };
    for (const auto& c : cases)
        ExpectTablesKept(c.what,
                         [&] { EXPECT_EQ(GroupSum(c.obligation, c.bank, c.article, c.card), c.sum) << c.what; });
}

TEST_F(KeltrinGroupTest, ABankDocumentsObligationsComeOnceAscendingInterleavedWithAnObligationsBankDocuments) {
    EXPECT_EQ(Call<kel::f_Fb_Grp_GetFin_>(0, uint8_t{0}), 0) << "next before any first";
    std::vector<int32_t> obligations, banks;
    ExpectTablesKept("the two walks", [&] {
        // The flag 1 starts a walk and 0 continues it. Document 60 has rows for 201, 203, 201 and
        // 200 in insertion order, so the expected list proves both the sorting and the dropped
        // duplicate.
        obligations.push_back(Call<kel::f_Fb_Grp_GetFin_>(60, uint8_t{1}));
        banks.push_back(Call<kel::f_Fb_Grp_GetBnk_>(200, uint8_t{1}));
        for (int step = 0; step < 3; ++step) {
            obligations.push_back(Call<kel::f_Fb_Grp_GetFin_>(0, uint8_t{0}));
            // The 999 is ignored when continuing: 61 still follows 60, from the obligation given
            // at the start. The third step goes past an end already reached and must give 0 again.
            banks.push_back(Call<kel::f_Fb_Grp_GetBnk_>(999, uint8_t{0}));
        }
    });
    EXPECT_EQ(obligations, (std::vector<int32_t>{200, 201, 203, 0}));
    EXPECT_EQ(banks, (std::vector<int32_t>{60, 61, 0, 0}));
    EXPECT_EQ(Call<kel::f_Fb_Grp_GetFin_>(62, uint8_t{1}), 0) << "a bank document without groups";
    EXPECT_EQ(Call<kel::f_Fb_Grp_GetFin_>(0, uint8_t{0}), 0) << "and after it";
}

TEST_F(KeltrinGroupTest, EachMarkTestReadsItsOwnMarkSet) {
    // Each id goes into one set only, so a test reading a wrong set fails twice: it would answer 1
    // for 11 and 0 for 14, say. Id 16 is in none.
    Call<decl::quentar::s_MarkRecordAbs_>(uint32_t{1701}, 11, 11, 1);
    Call<decl::quentar::s_MarkRecordAbs_>(uint32_t{1704}, 14, 14, 1);
    Call<decl::quentar::s_MarkRecordAbs_>(uint32_t{1705}, 15, 15, 1);
    const struct {
        int32_t id;
        uint8_t register_, commitment, obligation;
    } cases[] = {{11, 1, 0, 0}, {14, 0, 1, 0}, {15, 0, 0, 1}, {16, 0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Call<kel::UB_IsMarkedIdR_>(c.id), c.register_) << c.id;
        EXPECT_EQ(Call<kel::UB_IsMarkedId_>(c.id), c.commitment) << c.id;
        EXPECT_EQ(Call<kel::FB_IsMarkedIdF_>(c.id), c.obligation) << c.id;
    }
}

// The caller's selection, as the form writes it back.
struct Selection {
    uint8_t kind;
    int16_t orgUnit;
    uint16_t from, to;
    int32_t number;
    // Compares every field, so a single value changed by a cancelled form is noticed.
    bool operator==(const Selection&) const = default;
};

class KeltrinRegisterSelectionTest : public KeltrinGroupTest {
protected:
    // The fields are both input and output; the result is 1 on confirmation and 0 on cancel.
    int Run(Selection& selection) {
        return Call<kel::f_RfoSelectInfo_>(&selection.kind, &selection.orgUnit, &selection.from, &selection.to,
                                           &selection.number);
    }
};

TEST_F(KeltrinRegisterSelectionTest, WithoutAStartDateItOpensOnTheServerDateAndWritesTheConfirmedChoice) {
    Database().Execute("INSERT INTO SOu (Ou_Rcd, Ou_Nm) VALUES (5, 'Школа'), (6, 'Сад')");
    const uint16_t today = Call<decl::maltorn::s_GetSrvDateTime_>(0);
    Script().Expect("ok", "enabled").Expect("number", "enabled").Type("number", "7");
    // The number is open only while both dates are the same day. A different end date closes it
    // but still allows ok, and an empty one closes ok. The 7 typed earlier must survive this, as
    // it is not typed again.
    Script().Type("to", "31.03.2026").Expect("number", "disabled").Expect("ok", "enabled");
    Script().Type("to", "").Expect("ok", "disabled").Type("to", values::FormatDate(today));
    Script().Expect("number", "enabled").Expect("ok", "enabled").Pick("org-unit", "6").Press(kEventOk);
    // The zero start date is what makes the form take the server date.
    Selection selection{3, 5, 0, 0, 9};
    EXPECT_EQ(Run(selection), 1);
    EXPECT_EQ(selection, (Selection{3, 6, today, today, 7}));
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
}

TEST_F(KeltrinRegisterSelectionTest, AStartDateIsKeptAndACancelWritesNothing) {
    // Both dates are set to one day first, since the caller's range of 2 to 9 March would leave
    // the number disabled.
    Script().Type("from", "01.03.2026").Type("to", "01.03.2026").Type("number", "4").Press(kEventEsc);
    Selection selection{1, 5, Day(2, 3, 2026), Day(9, 3, 2026), 9};
    const Selection before = selection;
    EXPECT_EQ(Run(selection), 0);
    EXPECT_EQ(selection, before);
    // Confirms without typing anything, so values kept from the cancelled run, such as number 4,
    // would show up in the selection.
    Script().Expect("from", "enabled").Press(kEventOk);
    EXPECT_EQ(Run(selection), 1);
    EXPECT_EQ(selection, before) << "the caller's values, not the cancelled ones";
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
}

}  // namespace
}  // namespace velta::test
