// The universal import's hook of estimate changes: the kind of the certificates by the file's name
// and the records, certificates shared by number, register number and date, repeated rows, and
// records without a main estimate.
#include <string>
#include <vector>

#include "import_fixture.h"

namespace velta::test {
namespace {

// Each test writes a small semicolon-separated file, imports it through Run with this layout, and
// reads the outcome from the certificate tables or the import protocol. SetUp adds a single main
// estimate, record 50 for 2026, and the imported certificates attach to it. A row dated in another
// year finds no estimate.
constexpr const char* kLayout = "QZSYS:EXT\\TST\\IMP_CHS.EXT";

class ChangeImportTest : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        // The main monthly estimate of the general fund of the state budget for 2026.
        Execute(
            "INSERT INTO Tervane (Tervane_Rcd, Tervane_Year, Tervane_Detail, Tervane_Fond, Tervane_Bjt,"
            " Tervane_View, Tervane_GlPlan) VALUES (50, 2026, 0, 0, 1, 0, 1)");
    }
    // Columns: BUDGET;KPOL;KVK;KPK;KEKV;SK;NOM;NR;DAT;SPRTYPE;SUTV1;SUTVR
    static std::string Line(const std::string& number, int registerNumber, const std::string& date, int kind,
                            const std::string& sum) {
        // The sum is written to both the month and the year column, which is why the tests expect
        // ChngDet_Sum1 and ChngDet_SumY to be equal. The department is fixed at 125, so a test of
        // other departments has to spell out its rows.
        return "9900000000;42;125;1011010;2111;11;" + number + ";" + std::to_string(registerNumber) + ";" + date + ";" +
               std::to_string(kind) + ";" + sum + ";" + sum;
    }
    // A result of 1 does not mean that rows were stored: it is also returned when every row is
    // rejected, so tests check the protocol or the tables as well.
    int Run(const std::string& file, const std::vector<std::string>& lines) {
        return Import().Run(118, WriteFile(file, lines), kLayout, 0);
    }
};

TEST_F(ChangeImportTest, KindOfCertificateByFileNameAndRecord) {
    struct Case {
        const char* file;
        int recordKind;
        int kind;
    };
    const Case cases[] = {
        {"zmGlv017.txt", 0, 1}, {"ZMGLV017.TXT", 2, 1}, {"ZMGLV017.TXT", 1, 0},
        {"ZMGL_017.TXT", 0, 0}, {"OTHER.TXT", 2, 1},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " with " + std::to_string(c.recordKind));
        // A fresh number for each case, N1 to N5, keeps the query below on that case's
        // certificate, since earlier ones stay in the table.
        const std::string portion = "N" + std::to_string(++number);
        EXPECT_EQ(Run(c.file, {Line(portion, 4, "20260310", c.recordKind, "1.00")}), 1);
        EXPECT_EQ(Rows("SELECT KshChng_SprType FROM KshChanges WHERE KshChng_Portion = '" + portion + "'", 1),
                  std::vector<std::string>{std::to_string(c.kind)});
    }
}

TEST_F(ChangeImportTest, CertificatesByNumberRegisterAndDateAndRepeatedRows) {
    EXPECT_EQ(Run("CHG.TXT",
                  {
                      Line("17", 4, "20260310", 0, "10.00"),
                      Line("17", 4, "20260310", 0, "2.50"),  // the same row again: it overwrites the first
                      Line("17", 400, "20260310", 0, "3.00"),
                      Line("18", 4, "20250310", 0, "5.00"),  // no main estimate for 2025: passed over
                  }),
              1);
    // The repeated row counts as imported and the 2025 row does not, hence 3 of 4.
    EXPECT_EQ(ImportProtocol(), std::vector<std::string>{"import total: 3 records imported"});
    // Number 17 yields two certificates because the register numbers 4 and 400 differ. The first
    // one's total takes in both of its rows, 10.00 + 2.50 = 12.50.
    EXPECT_EQ(
        Rows("SELECT KshChng_KshRcd, KshChng_Portion, KshChng_NumRst, KshChng_NR, KshChng_Dt, KshChng_OSum,"
             " KshChng_KRK, KshChng_RcdNmr, KshChng_CdDoc FROM KshChanges ORDER BY KshChng_Rcd",
             9),
        (std::vector<std::string>{"50|17|4|4|2026-03-10|12.50|120|0|336", "50|17|400|400|2026-03-10|3.00|120|0|336"}));
    // The repeated row leaves one detail line holding the later sum, 2.50.
    EXPECT_EQ(Rows("SELECT c.KshChng_NumRst, d.ChngDet_KshRcd, d.ChngDet_KEKVRcd, d.ChngDet_KPKVRcd, d.ChngDet_OrgRcd,"
                   " d.ChngDet_KRK, d.ChngDet_Sum1, d.ChngDet_SumY, d.ChngDet_SumI FROM KshChngDet d"
                   " JOIN KshChanges c ON c.KshChng_Rcd = d.ChngDet_ChngRcd ORDER BY d.ChngDet_Rcd",
                   9),
              (std::vector<std::string>{"4|50|21|11|7|120|2.50|2.50|2.50", "400|50|21|11|7|120|3.00|3.00|3.00"}));
}

// Department 0 is reported as absent from the row and 77 as absent from the network. Each row gets
// its own message, so the first rejection does not stop the import.
TEST_F(ChangeImportTest, DepartmentCodeIsCheckedForChanges) {
    EXPECT_EQ(Run("CHG.TXT", {"9900000000;42;0;1011010;2111;11;1;4;20260310;0;1.00;1.00",
                              "9900000000;42;77;1011010;2111;11;1;4;20260310;0;1.00;1.00"}),
              1);
    EXPECT_EQ(ImportProtocol(), (std::vector<std::string>{"Отсутствует KVK в строке", "Отсутствует KVK в сети",
                                                          "import total: 0 records imported"}));
}

}  // namespace
}  // namespace velta::test
