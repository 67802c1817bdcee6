// Single values of commitments, obligations, their lines and bank documents, and the analytics
// lines of both documents: what a known id answers and what an unknown one does.
#include <functional>
#include <string>

#include "keltrin_fixture.h"

namespace velta::test {
namespace {

// Lookups of single values are run as rows of label, deferred call and expected text, so that
// integers, character pointers and field descriptors can all be compared as strings. SetUp seeds
// one register for the tests and leaves the shared tables on positions a caller might hold. The
// factory methods bind a procedure and its arguments into a closure without calling it. Expect
// later runs each closure between two snapshots of the tables, so a row fails on a wrong answer as
// well as on a table left moved.
struct Lookup {
    const char* call;
    std::function<std::string()> run;
    std::string answer;
};

std::string Text(const MeroFD* field) { return static_cast<const char*>(field->storage); }
// Storage holds the sum as a 64-bit count of millionths. Six decimals are printed so that rounding
// done by the procedure stays visible: 1234.57 gives "1234.570000".
std::string Sum(const MeroFD* field) {
    const int64_t sum = *static_cast<const int64_t*>(field->storage);
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(sum) / kMicro);
    return text;
}

class KeltrinLookupTest : public KeltrinTest {
protected:
    // The order matters: the module is started first, then the rows are written, and the tables
    // are positioned last because their ranges and rows come from that data.
    void SetUp() override {
        StartKeltrin();
        SeedRegister();
        // Commitment 102 is marked as a head, 103 points to 102, and 100 stays outside a group,
        // which gives the three group states. Bank document 50 is linked to obligation 200 while
        // 51 has no link, so its 1000 must not turn up in a paid sum. The group row with article 0
        // and sum 100 is a similar decoy.
        Database().Execute(
            "UPDATE RubD2 SET RubD_Nmr = 12 WHERE RubD_Rcd = 70;"
            "UPDATE RubRec SET RubRec_KAgRcd = 77, RubRec_DcTpNum = 3, RubRec_DcRcd = 55, RubRec_DcCd = 'Д-17',"
            " RubRec_DcDate = '2026-02-20', RubRec_DcSm = 1234.567891, RubRec_Predm = 'Поставка',"
            " RubRec_Other = 'Условия' WHERE RubRec_Rcd = 100;"
            "UPDATE RubRec SET RubRec_GrpHd = 1 WHERE RubRec_Rcd = 102;"
            "UPDATE RubRec SET RubRec_Grp = 102 WHERE RubRec_Rcd = 103;"
            "UPDATE RubFin SET RubFin_PtnRcd = 88, RubFin_RegDat = '2026-03-06' WHERE RubFin_Rcd = 200;"
            "UPDATE RubKEKV SET RubKEK_RegNum = 'РН-5', RubKEK_RegDat = '2026-03-02' WHERE RubKEK_Rcd = 900;"
            "INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_DocLnk2, BnkDoc_RcdLnk2, BnkDoc_DocNmr, BnkDoc_DocDat)"
            " VALUES (50, 311, 200, 'ПП-123456789', '2026-03-07'), (51, 0, 0, '12', '2026-03-08');"
            "INSERT INTO FDocSPay (FDocSPay_CdDoc, FDocSPay_Rcd, FDocSPay_Art, FDocSPay_Sm) VALUES (1, 50, 40, 20),"
            " (1, 50, 41, 5), (1, 51, 40, 1000);"
            "INSERT INTO RfoGrp (RfoGrp_FinRcd, RfoGrp_BnkRcd, RfoGrp_ArtRcd, RfoGrp_Sm) VALUES (200, 60, 40, 7),"
            " (200, 61, 0, 100), (201, 60, 40, 9)");
        PositionCallerTables();
    }
    // The lookup runs inside the callback, between the two table snapshots. Both checks are
    // non-fatal, so one failing row does not hide the rows after it.
    void Expect(const std::vector<Lookup>& lookups) {
        for (const Lookup& lookup : lookups)
            ExpectTablesKept(lookup.call, [&] { EXPECT_EQ(lookup.run(), lookup.answer) << lookup.call; });
    }
    // Arguments are captured by copy because the closure runs after this method has returned.
    // std::to_string promotes narrow results, so a byte of 255 prints as "255" and not as a
    // character.
    template <class Decl, class... A>
    std::function<std::string()> Number(A... args) {
        return [=, this] { return std::to_string(Call<Decl>(args...)); };
    }
    // The characters are copied into a string as soon as the call returns. The procedure has to
    // answer a real pointer for an unknown id too, since a string cannot be built from null.
    template <class Decl, class... A>
    std::function<std::string()> Chars(A... args) {
        return [=, this] { return std::string(Call<Decl>(args...)); };
    }
    // The returned field is dereferenced unchecked, so "not found" has to come back as a field
    // with empty text, not as null.
    template <class Decl, class... A>
    std::function<std::string()> FieldText(A... args) {
        return [=, this] { return Text(Call<Decl>(args...)); };
    }
    template <class Decl, class... A>
    std::function<std::string()> FieldSum(A... args) {
        return [=, this] { return Sum(Call<Decl>(args...)); };
    }
};

TEST_F(KeltrinLookupTest, ValuesOfACommitmentAndOfAnUnknownOne) {
    const std::string dcDate = std::to_string(Day(20, 2, 2026)), date = std::to_string(Day(1, 3, 2026));
    // An unknown id mostly answers zero or empty text, but the basis type answers 255. The basis
    // sum is seeded as 1234.567891 and expected as 1234.57, so it must arrive rounded to two
    // decimals.
    Expect({
        {"counterparty", Number<kel::f_Ub_GetKAgId_>(100), "77"},
        {"basis code", Chars<kel::f_Ub_GetDcCd_>(100), "Д-17"},
        {"basis date", Number<kel::f_Ub_GetDcDate_>(100), dcDate},
        {"basis sum through the national currency", FieldSum<kel::f_Ub_GetDcSm_>(100), "1234.570000"},
        {"basis type", Number<kel::f_Ub_GetDcTpCd_>(100), "3"},
        {"basis id", Number<kel::f_Ub_GetDcId_>(100), "55"},
        {"date", Number<kel::f_Ub_GetUbDate_>(100), date},
        {"other conditions", Chars<kel::f_Ub_GetOther_>(100), "Условия"},
        {"subject", Chars<kel::f_Ub_GetPredm_>(100), "Поставка"},
        {"register day number", Number<kel::f_Ub_GetRstNmr_>(100), "12"},
        {"alone", Number<kel::f_UB_GetGrpFlag_>(100), "4"},
        {"group head", Number<kel::f_UB_GetGrpFlag_>(102), "2"},
        {"group member", Number<kel::f_UB_GetGrpFlag_>(103), "1"},
        {"registration number", FieldText<kel::f_UB_GetRegInfo_>(900, uint8_t{0}), "РН-5"},
        {"unknown counterparty", Number<kel::f_Ub_GetKAgId_>(999), "0"},
        {"unknown basis code", Chars<kel::f_Ub_GetDcCd_>(999), ""},
        {"unknown basis sum", FieldSum<kel::f_Ub_GetDcSm_>(999), "0.000000"},
        {"unknown basis type", Number<kel::f_Ub_GetDcTpCd_>(999), "255"},
        {"unknown subject", Chars<kel::f_Ub_GetPredm_>(999), ""},
        {"unknown register day", Number<kel::f_Ub_GetRstNmr_>(999), "0"},
        {"unknown group state", Number<kel::f_UB_GetGrpFlag_>(999), "0"},
        {"unknown line's registration", FieldText<kel::f_UB_GetRegInfo_>(999, uint8_t{0}), ""},
        {"unknown line's sum", FieldSum<kel::f_Ub_GetKEKVSm_>(100, static_cast<MeroFD*>(nullptr)), "0.000000"},
    });
    // Mode 1 answers a date, stored as a 16-bit day number. It is read directly because FieldText
    // would take those bytes for characters.
    EXPECT_EQ(*static_cast<uint16_t*>(Call<kel::f_UB_GetRegInfo_>(900, uint8_t{1})->storage), Day(2, 3, 2026));
}

TEST_F(KeltrinLookupTest, ValuesOfAnObligationAndOfAnUnknownOne) {
    const std::string date = std::to_string(Day(5, 3, 2026)), regDate = std::to_string(Day(6, 3, 2026));
    Expect({
        {"date", Number<kel::f_Fb_GetFbDate_>(200), date},
        {"counterparty", Number<kel::f_Fb_GetKAgId_>(200), "88"},
        {"commitment", Number<kel::f_Fb_GetUbID_>(200), "100"},
        {"registration date", Number<kel::f_Fb_GetFbRegDat_>(200), regDate},
        {"registration number", Chars<kel::f_Fb_GetFbRegNum_>(200), "Р-200"},
        {"register number", Number<kel::f_Fb_GetRstNmr_>(200), "1"},
        {"line number", Number<kel::FB_GetKEKVNpp_>(701), "11"},
        {"unknown date", Number<kel::f_Fb_GetFbDate_>(999), "0"},
        {"unknown commitment", Number<kel::f_Fb_GetUbID_>(999), "0"},
        {"unknown registration number", Chars<kel::f_Fb_GetFbRegNum_>(999), ""},
        {"unknown register number", Number<kel::f_Fb_GetRstNmr_>(999), "0"},
        {"unknown line number", Number<kel::FB_GetKEKVNpp_>(999), "0"},
        {"unknown line's code", Chars<kel::FB_GetKEKVCd_>(999), ""},
    });
}

TEST_F(KeltrinLookupTest, ALinesPaidSumAddsItsArticlesPaymentsAndGroupRows) {
    // The dictionary field's storage is shared with the module, so a recognisable value is parked
    // there to show whether the calls below overwrite it.
    auto* rcd = static_cast<MeroFD*>(Host().platform().dictionaries().Find("RubFKEK_Rcd"));
    ASSERT_NE(rcd, nullptr);
    *static_cast<int32_t*>(rcd->storage) = 4242;
    Expect({
        {"KEKV 40 of obligation 200", FieldSum<kel::f_Fb_GetKEKVSmOpl_>(701), "27.000000"},
        {"KEKV 41 of obligation 200", FieldSum<kel::f_Fb_GetKEKVSmOpl_>(700), "5.000000"},
        {"KEKV 40 of obligation 201", FieldSum<kel::f_Fb_GetKEKVSmOpl_>(702), "9.000000"},
        {"an unknown line", FieldSum<kel::f_Fb_GetKEKVSmOpl_>(999), "0.000000"},
    });
    EXPECT_EQ(*static_cast<int32_t*>(rcd->storage), 4242);
}

// "ПП-123456789" becomes "ПП-12345": two letters, the dash and five digits. Mode 1 selects the
// number and mode 2 the date, while mode 3 yields empty text.
TEST_F(KeltrinLookupTest, ABankDocumentsNumberIsCutToEightCharacters) {
    Expect({
        {"number", FieldText<kel::f_FB_GetBnkDocInfo_>(50, uint8_t{1}), "ПП-12345"},
        {"another mode", FieldText<kel::f_FB_GetBnkDocInfo_>(50, uint8_t{3}), ""},
        {"unknown", FieldText<kel::f_FB_GetBnkDocInfo_>(999, uint8_t{1}), ""},
    });
    EXPECT_EQ(*static_cast<uint16_t*>(Call<kel::f_FB_GetBnkDocInfo_>(50, uint8_t{2})->storage), Day(7, 3, 2026));
}

}  // namespace
}  // namespace velta::test
