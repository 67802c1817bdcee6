// The change-certificate header form's rules: a number from the register of a numbered kind, and the
// confirmation's checks of the date, the register number and the certificate number.
#include <cstring>

#include "core/linker.h"
#include "tervane_fixture.h"
#include "values/dates.h"
#include "velta/abi/procs/numbering.h"

namespace velta::test {
namespace {

// The tests call two routines of the form directly, with no window or script. Each one fills the
// shared certificate in State(), makes the call, then compares the return value with the message
// boxes or the certificate's fields. Three procedures of BRISEL are replaced, so numbering needs
// no register rows, and the replacements append their arguments to g_numbering, which SetUp
// empties before each test.
constexpr uint16_t kNumbered = 7;

// BRISEL's number register as recording doubles: handle 7 is a numbered kind whose next number is 15.
std::vector<std::string> g_numbering;
int IsNumerable(uint16_t handle) { return handle == kNumbered ? 1 : 0; }
int SetPartValues(uint16_t handle, MeroFD* estimate, MeroFD* netCode, int) {
    g_numbering.push_back("parts " + std::to_string(handle) + " " + estimate->name + " " + netCode->name);
    return 1;
}
// The number reaches the caller through the field's storage, while the return value is what the
// caller keeps in rcdNmr: "15" in portion and 901 beside it.
int64_t NextNumber(MeroFD* number, uint16_t handle, uint16_t, TableDescr* table, int kind, int parts, MeroFD*,
                   const char*, int) {
    std::strcpy(static_cast<char*>(number->storage), "15");
    g_numbering.push_back("number " + std::to_string(handle) + " " + table->name + " " + std::to_string(kind) + " " +
                          std::to_string(parts));
    return 901;
}

class CertificateHeaderTest : public TervaneTest {
protected:
    void SetUp() override {
        Start();
        g_numbering.clear();
        host::ProcedureTable& brisel = Host().linker().HostModule("BRISEL");
        brisel.Replace<decl::brisel::s_IsDocNumerable_>(IsNumerable);
        brisel.Replace<decl::brisel::s_DocNmrSetPartValues_>(SetPartValues);
        brisel.Replace<decl::brisel::s_GetDocNumberPrm_>(NextNumber);
        State().values->year = 2026;
        Database().Execute(
            "INSERT INTO KshChanges (KshChng_Rcd, KshChng_KshRcd, KshChng_Portion, KshChng_KRK, KshChng_Dt) VALUES"
            " (4, 1, '12', 63, '2026-12-31')");
    }
    // Clears the whole record first, so nothing carries over between cases. Its rcd of 5 differs
    // from the stored certificate 4, which therefore counts as another certificate in the
    // duplicate check.
    void Fill(const char* registerNumber, uint16_t date, const char* portion) {
        estimates::KshChangesRecord& c = *State().certificate;
        c = {};
        c.rcd = 5;
        c.kshRcd = 1;
        c.krk = 63;
        c.dt = date;
        std::strcpy(c.numRst, registerNumber);
        std::strcpy(c.portion, portion);
    }
};

// An empty or zero register number passes, and -1 gets the same refusal as 1200. A wrong date does
// not end the checks, so 1200 with a 2027 date shows two boxes, date first. Number "012" matches
// the stored "12" despite the leading zero, but only on the same day: 31 December is refused and
// 30 December is confirmed.
TEST_F(CertificateHeaderTest, TheConfirmationChecksDateRegisterNumberAndNumber) {
    const uint16_t lastDay = values::MakeDate(31, 12, 2026);
    const uint16_t nextYear = values::MakeDate(1, 1, 2027);
    struct Case {
        const char* registerNumber;
        uint16_t date;
        const char* portion;
        uint8_t confirmed;
        std::vector<std::string> boxes;
    } const cases[] = {
        {"0", lastDay, "7", 1, {}},
        {"", lastDay, "7", 1, {}},
        {"1200", lastDay, "7", 0, {"Ошибка | Номер реестра не должен превышать 999."}},
        {"-1", lastDay, "7", 0, {"Ошибка | Номер реестра не должен превышать 999."}},
        {"3x", lastDay, "7", 0, {"Внимание! | Номер реестра должен содержать только цифры"}},
        {"1200",
         nextYear,
         "7",
         0,
         {"Внимание! | Введена неверная дата!", "Ошибка | Номер реестра не должен превышать 999."}},
        {"5", nextYear, "7", 0, {"Внимание! | Введена неверная дата!"}},
        {"5", lastDay, "012", 0, {"Внимание! | Уже существует!"}},
        {"5", values::MakeDate(30, 12, 2026), "012", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.registerNumber) + " " + c.portion);
        Fill(c.registerNumber, c.date, c.portion);
        // Boxes accumulate over the loop, so the count taken before the call separates this case's
        // boxes from earlier ones.
        const size_t shown = BoxTexts().size();
        EXPECT_EQ(Call<routines::f_ConfirmCertificateHeader_>(uint16_t{0}, 0), c.confirmed);
        EXPECT_EQ(BoxTextsSince(shown), c.boxes);
    }
}

// Handle 3 is refused before any part or number is requested, so the log stays empty and the same
// record serves the second call. With handle 7 the two part fields are set before the number is
// drawn, and the zero date is filled in.
TEST_F(CertificateHeaderTest, OnlyANumberedKindGivesANewCertificateItsNumber) {
    Fill("", 0, "");
    EXPECT_EQ(Call<routines::f_NumberNewCertificate_>(uint16_t{3}), 0);
    EXPECT_EQ(std::string(State().certificate->portion), "");
    EXPECT_EQ(State().certificate->rcdNmr, 0);
    EXPECT_EQ(g_numbering, std::vector<std::string>{});

    EXPECT_EQ(Call<routines::f_NumberNewCertificate_>(kNumbered), 1);
    EXPECT_EQ(std::string(State().certificate->portion), "15");
    EXPECT_EQ(State().certificate->rcdNmr, 901);
    EXPECT_NE(State().certificate->dt, 0);
    EXPECT_EQ(g_numbering, (std::vector<std::string>{"parts 7 KshChng_KshRcd KshChng_KRK", "number 7 KshChanges 3 2"}));
}

}  // namespace
}  // namespace velta::test
