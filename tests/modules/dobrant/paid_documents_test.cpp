// The documents a flow pays: their sums converted into the flow's currency and rounded to its
// decimals, what is still to pay, and this station's copy in T_FlwAcc.
#include <string>
#include <vector>

#include "dobrant_fixture.h"
#include "query_rows.h"
#include "routines_exports.h"
#include "standins/basis_documents.h"
#include "storage/catalogue.h"
#include "values/dates.h"
#include "work_bases.h"

namespace velta::test {
namespace {

namespace test_dobrant_routines = decl::test_dobrant_routines;

// Rates travel as integers with eight decimals: 4.0 becomes 400000000.
constexpr int64_t kRateScale = 100'000'000;

class PaidDocumentsTest : public DobrantTest {
protected:
    // The station number is a parameter because the rows of T_FlwAcc are kept by station. Each
    // AccPlt row seeded here belongs to a flow of its own, 10 to 14, so every case loads exactly
    // one document.
    void StartStation(uint32_t station) {
        Start("TestDobrantRoutines", station);
        standins::RegisterBasisDocuments(Host());
        auto& db = Service().Catalogue().WorkConnection();
        // This rate of 5.0 differs from the 4.0 that flow 10 brings itself, so the result shows
        // which of the two was used.
        db.Execute("INSERT INTO ValCurs (Curs_Val, Curs_Type, Curs_Dat, Curs_Rate) VALUES (2, 1, '2026-08-01', 5.0)");
        db.Execute(
            "INSERT INTO Acc (Acc_Rcd, Acc_Dat, Acc_Nmr, Acc_ValCd, Acc_SumVal, Acc_SumPlt) VALUES "
            "(100, '2026-08-02', 'A-100', 3, 300.0, 120.0), (101, '2026-08-02', 'A-101', 3, 50.0, 0)");
        db.Execute(
            "INSERT INTO DOG (Dog_Rcd, Dog_Num, Dog_DtDog, Dog_Val, Dog_Sym) VALUES (200, 'D-200', '2026-07-01', "
            "2, 500.0)");
        // More has been paid (650) than the operation's sum (500), which would leave -150 still to
        // pay.
        db.Execute("INSERT INTO DogOp (DogOp_Rcd, DogOp_ISm, DogOp_SmPay) VALUES (300, 500.0, 650.0)");
        db.Execute(
            "INSERT INTO AccPlt (AccPlt_RcdFlw, AccPlt_Mov, AccPlt_Type, AccPlt_RcdAcc, AccPlt_RcdDog, AccPlt_RcdOpr, "
            "AccPlt_RcdNAc, AccPlt_Sm, AccPlt_ValCur, AccPlt_Val) VALUES "
            "(10, 1, 0, 100, 0, 0, 0, 70.0, 2.5, 3), (11, 1, 0, 101, 0, 0, 0, 10.0, 1.0, 3), "
            "(12, 1, 0, 0, 200, 300, 0, 20.0, 1.0, 2), (13, 1, 0, 101, 0, 0, 0, 5.0, 0, 3), "
            "(14, 1, 0, 101, 0, 0, 0, -40.0, 1.0, 3)");
    }

    struct Loaded {
        int32_t result;
        int32_t rows;
    };
    // Runs the load for one flow on a fixed date, 14 August, which lies after the stored rate's
    // date. The result and the row count come back together.
    Loaded Load(int32_t flow, uint8_t currency, double ownRate, int16_t quotationKind, bool isReturn = false) {
        // Must stay alive until the call returns, since rateField only points at it. The cast cuts
        // off fractions, which the whole rates used here do not have.
        int64_t rate = static_cast<int64_t>(ownRate * kRateScale);
        MeroFD rateField = DataField("Flow_ValCur", &rate, kTypeSum, 0, 8);
        const dobrant::PaidFlow paid = {
            1, flow, values::MakeDate(14, 8, 2026), currency, &rateField, quotationKind, isReturn};
        Loaded loaded{};
        host::ModuleCall call(Host());
        loaded.result = Call<test_dobrant_routines::f_LoadFlowAccounts_>(&paid, &loaded.rows);
        return loaded;
    }

    // This station's rows of the flow: type, sum, still to pay, paid, rate, number.
    std::vector<std::string> StationRows(uint32_t station, int32_t flow) {
        // The query has no ORDER BY, so comparing whole lists is reliable only while a flow has a
        // single row, as in these tests.
        return QueryRows(Service().Catalogue().WorkConnection(),
                         "SELECT FlwAcc_TypDoc, FlwAcc_Sm, FlwAcc_SmKOp, FlwAcc_SmPay, FlwAcc_ValCur, FlwAcc_Npp "
                         "FROM T_FlwAcc WHERE FlwAcc_CdSt = " +
                             std::to_string(station) + " AND FlwAcc_RcdFlw = " + std::to_string(flow),
                         6);
    }
};

TEST_F(PaidDocumentsTest, SumsAreConvertedIntoTheFlowsCurrencyAndKeptForThisStation) {
    StartStation(4);
    struct Case {
        const char* what;
        int32_t flow;
        uint8_t currency;
        double ownRate;
        int16_t quotationKind;
        bool isReturn;
        std::vector<std::string> rows;
    };
    // Sums are multiplied by the document's rate and divided by the flow's. Flow 10: 300 * 2.5 / 5
    // = 150, (300 - 120) * 2.5 / 5 = 90 still to pay, 70 * 2.5 / 5 = 35 paid. Flow 11 uses its own
    // rate 3: 50 / 3 = 16.67 and 10 / 3 = 3.33. Flow 12's overpayment gives 0 instead of -150,
    // flow 13's rate 0 counts as 1, and flow 14's -40 is shown as 40 because it is a return.
    const Case cases[] = {
        {"an account in currency 3 at the flow's rate found at its date",
         10,
         2,
         4.0,
         1,
         false,
         {"0|150.00|90.00|35.00|2.50|1"}},
        {"50.00 at rates 1 and 3", 11, 2, 3.0, 0, false, {"0|16.67|16.67|3.33|1.00|1"}},
        {"a contract operation paid beyond its sum", 12, 2, 1.0, 0, false, {"2|500.00|0.00|20.00|1.00|1"}},
        {"a rate of 0", 13, 3, 1.0, 0, false, {"0|50.00|50.00|5.00|1.00|1"}},
        {"a return", 14, 3, 1.0, 0, true, {"0|50.00|50.00|40.00|1.00|1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Loaded loaded = Load(c.flow, c.currency, c.ownRate, c.quotationKind, c.isReturn);
        EXPECT_EQ(loaded.result, 1);
        EXPECT_EQ(loaded.rows, 1);
        EXPECT_EQ(StationRows(4, c.flow), c.rows);
    }
    EXPECT_TRUE(Boxes().empty());
    // A flow nothing is paid by.
    const Loaded none = Load(15, 2, 1.0, 0);
    EXPECT_EQ(none.result, 0);
    EXPECT_EQ(none.rows, 0);
}

TEST_F(PaidDocumentsTest, ReloadingReplacesOnlyThisStationsRowsOfTheFlow) {
    StartStation(7);
    // One row belongs to another station, one is a stale row of this station's flow with number 9,
    // and one belongs to another flow of this station.
    Service().Catalogue().WorkConnection().Execute(
        "INSERT INTO T_FlwAcc (FlwAcc_CdSt, FlwAcc_RcdFlw, FlwAcc_Npp) VALUES (4, 10, 1), (7, 10, 9), (7, 11, 1)");
    // Loading twice would leave two rows if the first load's row were not replaced.
    for (int run = 0; run < 2; ++run) EXPECT_EQ(Load(10, 2, 4.0, 1).result, 1);
    // A single row numbered 1 shows that the stale row 9 is gone as well.
    EXPECT_EQ(StationRows(7, 10), std::vector<std::string>{"0|150.00|90.00|35.00|2.50|1"});
    EXPECT_EQ(StationRows(4, 10).size(), 1u);
    EXPECT_EQ(StationRows(7, 11).size(), 1u);
}

}  // namespace
}  // namespace velta::test
