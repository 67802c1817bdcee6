// The header writers: the estimate header through the host's table-value service, the change
// certificate through its two statements.
#include <cstring>

#include "tervane_fixture.h"
#include "values/dates.h"

namespace velta::test {
namespace {

// The two values of the writer's first argument, which chooses the table. The second argument is 1
// for an insert and 0 for an update.
constexpr uint8_t kEstimate = 0;
constexpr uint8_t kCertificate = 1;

class HeaderWritersTest : public TervaneTest {
protected:
    void SetUp() override {
        Start();
        Host().systemInfo().site = 3;
    }
    // There is no ORDER BY here or in Certificates: these tests keep at most one row in each
    // table. A test with more rows would need a fixed order.
    std::vector<std::string> Estimates() {
        return Rows("SELECT Tervane_Rcd, Tervane_Nm, Tervane_Year, Tervane_KRK, Tervane_CdSte FROM Tervane", 5);
    }
    std::vector<std::string> Certificates() {
        return Rows(
            "SELECT KshChng_Rcd, KshChng_KshRcd, KshChng_SprType, KshChng_Portion, KshChng_NumRst, KshChng_Dt,"
            " KshChng_Reason, KshChng_Cmt, KshChng_MType, KshChng_OSum, KshChng_LstExp, KshChng_KRK,"
            " KshChng_Stt, KshChng_RcdNmr, KshChng_CdDoc FROM KshChanges",
            15);
    }
    // The calls of DEZORAV's table-value service.
    size_t TableValueCalls() {
        // Inserts and updates count alike, so the result tells whether the service was used at
        // all, whichever way the header was written.
        size_t calls = 0;
        for (const std::string& call : Calls())
            if (call.starts_with("DEZORAV.f_InsTblValue_") || call.starts_with("DEZORAV.f_UpdTblValue_")) ++calls;
        return calls;
    }
    // Fills the module's own certificate buffer, from which the writer takes its values. Clearing
    // it first keeps fields of an earlier call from leaking into the next one.
    void FillCertificate(int32_t estimate, const char* portion) {
        estimates::KshChangesRecord& c = *State().certificate;
        c = {};
        c.kshRcd = estimate;
        c.sprType = 2;
        std::strcpy(c.portion, portion);
        std::strcpy(c.numRst, "Р-7");
        c.dt = values::MakeDate(5, 3, 2026);
        std::strcpy(c.reason, "Перераспределение");
        std::strcpy(c.cmt, "Примечание");
        c.mType = 1;
        // Sums are held in millionths: 860250000 is read back from the table as 860.25.
        c.oSum = 860250000;
        c.lstExp = values::MakeDate(6, 3, 2026);
        c.krk = 63;
        c.stt = 1;
        c.rcdNmr = 77;
        c.cdDoc = 336;
    }
};

TEST_F(HeaderWritersTest, RecordZeroWritesNothing) {
    // Both buffers hold real data, so a writer that ignored the zero record number would leave a
    // visible row or a recorded call.
    std::strcpy(State().header->nm, "Смета");
    FillCertificate(10, "1");
    for (uint8_t table : {kEstimate, kCertificate})
        for (uint8_t insert : {uint8_t{0}, uint8_t{1}})
            EXPECT_EQ(Call<routines::f_WriteHeader_>(table, insert, 0), 0) << int{table} << "/" << int{insert};
    EXPECT_EQ(Estimates(), std::vector<std::string>{});
    EXPECT_EQ(Certificates(), std::vector<std::string>{});
    EXPECT_EQ(TableValueCalls(), 0u);
}

TEST_F(HeaderWritersTest, AnEstimateHeaderCarriesTheSiteThatSavedIt) {
    estimates::TervaneRecord& header = *State().header;
    header = {};
    std::strcpy(header.nm, "Смета 2026");
    header.year = 2026;
    header.krk = 63;
    // The buffer's site 7 must lose to the workstation's site 3, which is what the stored row
    // shows.
    header.cdSte = 7;
    EXPECT_EQ(Call<routines::f_WriteHeader_>(kEstimate, 1, 30), 1);
    EXPECT_EQ(Estimates(), std::vector<std::string>{"30|Смета 2026|2026|63|3"});
    EXPECT_EQ(TableValueCalls(), 1u);

    // Saved again from another site's workstation, with the buffer's own site left as it was.
    Host().systemInfo().site = 5;
    std::strcpy(header.nm, "Смета 2026, уточненная");
    // The buffer now holds 3, the site of the first save, while the workstation is 5. The row must
    // end with 5, so an update replaces the site as an insert does.
    header.cdSte = 3;
    EXPECT_EQ(Call<routines::f_WriteHeader_>(kEstimate, 0, 30), 1);
    EXPECT_EQ(Estimates(), std::vector<std::string>{"30|Смета 2026, уточненная|2026|63|5"});
    // An update of a missing record answers 0 and does not turn into an insert, as the row count
    // below confirms.
    EXPECT_EQ(Call<routines::f_WriteHeader_>(kEstimate, 0, 31), 0) << "no such header";
    EXPECT_EQ(Estimates().size(), 1u);
}

TEST_F(HeaderWritersTest, ACertificateIsInsertedWholeAndAnUpdateKeepsItsEstimate) {
    FillCertificate(10, "12");
    EXPECT_EQ(Call<routines::f_WriteHeader_>(kCertificate, 1, 40), 1);
    const std::string dates = values::FormatIsoDate(values::MakeDate(5, 3, 2026)) +
                              "|Перераспределение|Примечание|1|"
                              "860.25|" +
                              values::FormatIsoDate(values::MakeDate(6, 3, 2026));
    EXPECT_EQ(Certificates(), std::vector<std::string>{"40|10|2|12|Р-7|" + dates + "|63|1|77|336"});

    // Two fields change, the estimate to 99 and the portion to 12а. After the update the row has
    // the new portion but still estimate 10.
    FillCertificate(99, "12а");
    EXPECT_EQ(Call<routines::f_WriteHeader_>(kCertificate, 0, 40), 1);
    EXPECT_EQ(Certificates(), std::vector<std::string>{"40|10|2|12а|Р-7|" + dates + "|63|1|77|336"});
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace velta::test
