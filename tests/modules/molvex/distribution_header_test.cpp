// The distribution header form: the number proposed by the numbering and given back when the form
// is cancelled, the budget kind of the network settings, the fields that may change, the refused
// duplicate number, the paid mark and the audit records.
#include <cstring>
#include <string>
#include <vector>

#include "core/linker.h"
#include "distribution_header.h"
#include "kavune/window_library.h"
#include "molvex_fixture.h"
#include "routines_exports.h"
#include "system/system_layer.h"
#include "values/dates.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/holven.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/numbering.h"
#include "velta/abi/procs/quentar.h"

namespace velta::test {
namespace {

namespace routines = decl::test_molvex_routines;

// An arbitrary value that OpenNumbering hands out and IsNumerable recognises, which ties the two
// doubles together.
constexpr uint16_t kHandle = 7;
// The same code as Distr_KRK in the seeded headers, so they count as the form's own and can clash
// with a typed number.
constexpr int32_t kOwnNetCode = 63;

// MALTORN's and BRISEL's numbering as recording doubles: handle 7 is numbered, its next number 15.
std::vector<std::string> g_numbering;
// The doubles are plain functions put into a procedure table and can't carry state of their own,
// so what they record or return lives in globals. SetUp resets this one and g_numbering for each
// test.
uint32_t g_rights;
// Reports success and passes the handle back through the pointer. The recorded flag tells whether
// the form opened the numbering for a new header.
int OpenNumbering(uint16_t* handle, TableDescr*, int, int, MeroFD*, MeroFD*, MeroFD*, uint16_t*, int, uint32_t,
                  uint32_t, MeroBFrame*, uint8_t isNew, uint16_t*) {
    *handle = kHandle;
    g_numbering.push_back("open " + std::to_string(isNew));
    return 1;
}
// The recorded argument is what the tests look at: 0 when the form ends with OK and the number is
// kept, 1 when it is cancelled and the number goes back.
int EndNumbering(int giveBack) {
    g_numbering.push_back("end " + std::to_string(giveBack));
    return 1;
}
// Answers yes for the handle from OpenNumbering alone, so the form gets a number just when it
// passes that handle on.
int IsNumerable(uint16_t handle) { return handle == kHandle ? 1 : 0; }
// The number goes as text straight into the storage behind the field descriptor, and the returned
// 905 ends up in the header's rcdNmr.
int64_t NextNumber(MeroFD* number, uint16_t, uint16_t, TableDescr*, int, int, MeroFD*, const char*, int) {
    std::strcpy(static_cast<char*>(number->storage), "15");
    return 905;
}
// The return value says the call succeeded; the rights themselves travel through the pointer, so a
// test changes g_rights to change what the user may do.
uint32_t Rights(int, int, void*, uint32_t, int32_t, uint32_t* flags) {
    *flags = g_rights;
    return 1;
}

// KAVUNE's value-list binding as a recording double: control, kind, list, parameter, field and the
// styles of the values 0 to 3 when the item draws them.
std::vector<std::string> g_valueLists;
// The item arrives typed as text but points to a ValueListItem, hence the cast. Subtracting
// 0x6000000 from the control leaves the small number seen in the expected entries, such as 4 for
// Distr_Fond.
int AddValueList(int, uint32_t control, int kind, const char* item, MeroFD* field, int) {
    const auto* list = reinterpret_cast<const network::ValueListItem*>(item);
    std::string entry = std::to_string(control - 0x6000000) + " " + std::to_string(kind) + " " +
                        std::to_string(list->list) + " " + std::to_string(list->parameter) + " " + field->name;
    // A list without a style function adds nothing, so an entry that ends with the field name
    // means the item draws its values plainly. Otherwise the function is called for 0 to 3 and the
    // results are appended.
    if (list->style != nullptr)
        for (int32_t value = 0; value <= 3; ++value) entry += " " + std::to_string(list->style(value));
    g_valueLists.push_back(entry);
    return 1;
}

// Headers 1 ("12", its one row paid) and 2 ("13") of the own net code on 10 March 2026; the network
// settings make new headers local-budget ones.
class DistributionHeaderTest : public RoutinesTest {
protected:
    // The doubles must be in place before a test runs the form, which looks for its number and
    // rights while it opens. Rights start at 0, so a test that needs the state field enabled has
    // to raise them itself.
    void SetUp() override {
        RoutinesTest::SetUp();
        g_numbering.clear();
        g_rights = 0;
        host::ProcedureTable& maltorn = Host().linker().HostModule("MALTORN");
        maltorn.Replace<decl::maltorn::s_InitNmrBos_>(OpenNumbering);
        maltorn.Replace<decl::maltorn::s_TermNmrBos_>(EndNumbering);
        host::ProcedureTable& brisel = Host().linker().HostModule("BRISEL");
        brisel.Replace<decl::brisel::s_IsDocNumerable_>(IsNumerable);
        brisel.Replace<decl::brisel::s_GetDocNumberPrm_>(NextNumber);
        Host().linker().HostModule("HOLVEN").Replace<decl::holven::f_GetAccessObjectAdv_>(Rights);
        // Header 1 counts as paid because its one row with a sum, row 11, has a link to a flow
        // document. Header 2 has no rows and so is not paid. The KshNst row is what gives a new
        // header bjt 2.
        Execute(
            "INSERT INTO KshNst (KshNst_OrgFlg, KshNst_KshFlg, KshNst_DisFlg) VALUES (1, 0, 0);"
            "INSERT INTO KshDistr (Distr_Rcd, Distr_Num, Distr_Dt, Distr_KRK) VALUES (1, '12', '2026-03-10', 63),"
            " (2, '13', '2026-03-10', 63);"
            "INSERT INTO KshDstrDet (DstrDet_Rcd, DstrDet_DstrRcd, DstrDet_Sum) VALUES (11, 1, 100);"
            "INSERT INTO KshDistrInFlow (FlwDstr_Rcd, FlwDstr_DstrDetRcd, FlwDstr_FlowRcd) VALUES (1, 11, 700)");
    }
    // Builds in memory what the form receives for an existing header. Record, number, date and net
    // code must agree with the seeded row; bjt 1 differs from the 2 that the settings give a new
    // header.
    network::DistrRecord Stored(int32_t rcd, const char* number) {
        network::DistrRecord header{};
        header.rcd = rcd;
        std::strcpy(header.num, number);
        header.dt = values::MakeDate(10, 3, 2026);
        header.krk = kOwnNetCode;
        header.bjt = 1;
        return header;
    }
    // Flattens a protocol record to action, document type, record and text, so "31 730 2 14 от
    // 10.03.2026" is action 31, type 730, header 2.
    std::vector<std::string> Audit() {
        std::vector<std::string> records;
        for (const auto& record : Host().windowLibrary().protocol())
            records.push_back(std::to_string(record.action) + " " + std::to_string(record.docType) + " " +
                              std::to_string(record.record) + " " + record.text);
        return records;
    }
};

// The header starts zeroed, and what it holds after OK was filled in by the form: number and
// rcdNmr from the numbering double, bjt from the settings, the net code from the argument, and
// type 2 in a field the user can't change.
TEST_F(DistributionHeaderTest, ANewHeaderTakesItsNumberAndTheSettingsBudgetAndGivesTheNumberBackOnCancel) {
    // Without this right the state field would be disabled for a new header as well.
    g_rights = 4;
    network::DistrRecord header{};
    Script().Expect("state", "enabled").Expect("fund", "enabled").Expect("type", "disabled").Press(kEventOk);
    EXPECT_EQ(Call<routines::f_RunDistrHeader_>(true, &header, kOwnNetCode), kEventOk);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_STREQ(header.num, "15");
    EXPECT_EQ(header.rcdNmr, 905);
    EXPECT_EQ(header.bjt, 2);
    EXPECT_EQ(header.type, 2);
    EXPECT_EQ(header.krk, kOwnNetCode);
    EXPECT_STREQ(Call<routines::f_DistrStateText_>(), "");

    // The first run filled the header, so it is zeroed again to make the second run start as a new
    // one too.
    header = {};
    Script().Press(kEventCancel);
    EXPECT_EQ(Call<routines::f_RunDistrHeader_>(true, &header, kOwnNetCode), kEventCancel);
    // Both runs open the numbering with the new-header flag; they differ in how they close it, 0
    // after OK and 1 after cancel.
    EXPECT_EQ(g_numbering, (std::vector<std::string>{"open 1", "end 0", "open 1", "end 1"}));
    EXPECT_TRUE(Audit().empty()) << "an unchanged header writes no record at OK";
}

// The choice fields offer the host's value lists; the state list draws new and approved headers apart.
TEST_F(DistributionHeaderTest, TheChoiceFieldsOfferTheHostsValueLists) {
    // SetUp does not clear this list, so the test does it before the form runs.
    g_valueLists.clear();
    Host().linker().HostModule("KAVUNE").Replace<decl::kavune::s_Cmb_AddItem_>(AddValueList);
    network::DistrRecord header{};
    Script().Press(kEventOk);
    EXPECT_EQ(Call<routines::f_RunDistrHeader_>(true, &header, kOwnNetCode), kEventOk);
    // An entry reads control, kind, list, parameter and field. The state list is the one with a
    // style function, so its four results follow the field name.
    EXPECT_EQ(g_valueLists, (std::vector<std::string>{"4 3 1967366 2 Distr_Fond", "5 3 1967367 2 Distr_Bjt",
                                                      "6 3 1967372 2 Distr_Type", "8 3 1967371 2 Distr_MType",
                                                      "9 3 1967362 2 Distr_Stt 62001 62001 62002 62002"}));
}

// Every value the form stores has its text in the host's lists, in both languages.
TEST_F(DistributionHeaderTest, TheHostsValueListsNameTheHeadersValues) {
    // The table gives a bare address, so it is cast to the procedure's declared signature. The
    // check for null has to stop the test before the pointer is called.
    auto* readName = reinterpret_cast<decl::quentar::s_SysReadNm_::Signature*>(
        Host().linker().HostModule("QUENTAR").Find("s_SysReadNm_").address);
    ASSERT_NE(readName, nullptr);
    const struct {
        uint32_t list;
        int value;
        const char* russian;
        const char* ukrainian;
    } cases[] = {{1967362, 0, "Новая", "Нова"},
                 {1967362, 1, "Утверждена", "Затверджена"},
                 {1967366, 0, "Общий фонд", "Загальний фонд"},
                 {1967366, 1, "Специальный фонд", "Спеціальний фонд"},
                 {1967367, 1, "Государственный бюджет", "Державний бюджет"},
                 {1967367, 2, "Местный бюджет", "Місцевий бюджет"},
                 {1967371, 0, "Ассигнования", "Асигнування"},
                 {1967371, 1, "Кредиты", "Кредити"},
                 {1967372, 1, "Перечисление средств", "Перерахування коштів"},
                 {1967372, 2, "Оплата счетов", "Оплата рахунків"},
                 {1967373, 1, "От остатка годовой сметы", "Від залишку річного кошторису"},
                 {1967373, 2, "От сметы по месяц", "Від кошторису по місяць"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.list) + " " + std::to_string(c.value));
        char name[decl::quentar::kSysNameBytes];
        // The language is set before each read because the procedure has no argument for it and
        // takes it from the system information: 1 gives the Russian text, 2 the Ukrainian one.
        for (const auto& [language, text] : {std::pair{1, c.russian}, std::pair{2, c.ukrainian}}) {
            Host().systemInfo().language = static_cast<uint8_t>(language);
            EXPECT_EQ(readName(c.list, c.value, name, 0), 1);
            EXPECT_STREQ(name, text);
        }
    }
}

// Numbers are compared without leading zeros, so "012" clashes with header 1's "12" of the same
// day. The refused OK leaves the form open, and the same script goes on to type 14 and close it.
TEST_F(DistributionHeaderTest, AnEditedHeaderLocksItsKindsAndRefusesADuplicateNumberAtOk) {
    const struct {
        uint8_t language;
        const char* box;
    } cases[] = {{1, "Внимание! | Уже существует!"}, {2, "Увага! | Вже існує!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        Host().systemInfo().language = c.language;
        const size_t shown = BoxTexts().size();
        // Built anew in each pass, since the first pass leaves 14 in the record.
        network::DistrRecord header = Stored(2, "13");
        Script()
            .Expect("fund", "disabled")
            .Expect("budget", "disabled")
            .Expect("funds-kind", "disabled")
            .Expect("state", "disabled")
            .Type("number", "012")
            .Press(kEventOk)
            .Type("number", "14")
            .Press(kEventOk);
        EXPECT_EQ(Call<routines::f_RunDistrHeader_>(false, &header, kOwnNetCode), kEventOk);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_STREQ(header.num, "14");
        const std::vector<std::string> boxes = BoxTexts();
        EXPECT_EQ(std::vector<std::string>(boxes.begin() + static_cast<long>(shown), boxes.end()),
                  std::vector<std::string>{c.box});
    }
    // One record for each pass: the refused OK writes none, and the accepted one writes the new
    // number. The text keeps the same wording in both languages, unlike the message box.
    EXPECT_EQ(Audit(), (std::vector<std::string>{"31 730 2 14 от 10.03.2026", "31 730 2 14 от 10.03.2026"}));
}

// The state may change only with the right of value 4 among the access flags.
TEST_F(DistributionHeaderTest, TheStateFieldFollowsTheStateRight) {
    // The values show that a single bit is tested and not a level: 8 is greater than 4 and still
    // leaves the field disabled, while 12, which is 8 + 4, enables it. Header 2 is used because a
    // paid one would be locked whatever the rights.
    const struct {
        uint32_t rights;
        const char* state;
    } cases[] = {{0, "disabled"}, {3, "disabled"}, {4, "enabled"}, {8, "disabled"}, {12, "enabled"}, {0xFF, "enabled"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rights);
        g_rights = c.rights;
        network::DistrRecord header = Stored(2, "13");
        Script().Expect("state", c.state).Press(kEventCancel);
        EXPECT_EQ(Call<routines::f_RunDistrHeader_>(false, &header, kOwnNetCode), kEventCancel);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
}

// 60445 records an edited header left changed (without a document type), 8894 the opening of an
// edited or a new header.
TEST_F(DistributionHeaderTest, TheFormsAuditRecordsFollowTheHeadersKindAndChange) {
    // A new header takes its date from the system clock, so the clock is fixed. The third value is
    // the day of the week and the fourth the day, which gives the 05.03.2026 expected below.
    Host().system().SetClock(SystemTime{2026, 3, 4, 5, 10, 0, 0, 0});
    constexpr int kAuditChanged = 60445;
    constexpr int kAuditOpened = 8894;
    // Event 60445 writes for an edited header that was changed, and for neither an unchanged nor a
    // new one. Event 8894 tells the two kinds apart by action, 28 for edited and 29 for new. A new
    // header has no record number yet and is logged as 0.
    const struct {
        bool isNew;
        bool changed;
        int event;
        std::vector<std::string> audit;
    } cases[] = {
        {false, true, kAuditChanged, {"27 0 2 13 от 10.03.2026"}},
        {false, false, kAuditChanged, {}},
        {true, true, kAuditChanged, {}},
        {false, false, kAuditOpened, {"28 730 2 13 от 10.03.2026"}},
        {true, false, kAuditOpened, {"29 730 0 15 от 05.03.2026"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.isNew) + " " + std::to_string(c.changed) + " " + std::to_string(c.event));
        const size_t written = Audit().size();
        network::DistrRecord header = c.isNew ? network::DistrRecord{} : Stored(2, "13");
        // The text typed is the number the field already holds. The header still counts as
        // changed, so typing itself sets the mark and not a comparison of values.
        if (c.changed) Script().Type("number", c.isNew ? "15" : "13");
        // The form is then cancelled to end the run, and the cancel adds no audit record: the
        // cases with an empty list end the same way.
        Script().Press(c.event).Press(kEventCancel);
        EXPECT_EQ(Call<routines::f_RunDistrHeader_>(c.isNew, &header, kOwnNetCode), kEventCancel);
        const std::vector<std::string> audit = Audit();
        EXPECT_EQ(std::vector<std::string>(audit.begin() + static_cast<long>(written), audit.end()), c.audit);
    }
}

// The state right is granted here, so the disabled state field can come just from the header being
// paid.
TEST_F(DistributionHeaderTest, APaidHeaderShowsItsMarkWithTheStateLocked) {
    g_rights = 4;
    // Language 3 shares the Ukrainian text, so that text serves for more than the value 2.
    const struct {
        uint8_t language;
        const char* mark;
    } cases[] = {{1, "Оплачено"}, {2, "Сплачено"}, {3, "Сплачено"}};
    for (const auto& c : cases) {
        Host().systemInfo().language = c.language;
        network::DistrRecord header = Stored(1, "12");
        Script().Expect("state", "disabled").Press(kEventOk);
        EXPECT_EQ(Call<routines::f_RunDistrHeader_>(false, &header, kOwnNetCode), kEventOk);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        // The mark is read after the form has closed. For the new header in the first test the
        // same call gave an empty text.
        EXPECT_STREQ(Call<routines::f_DistrStateText_>(), c.mark);
    }
}

}  // namespace
}  // namespace velta::test
