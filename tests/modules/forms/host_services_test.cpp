// Host services around forms: combo boxes, hints, the audit protocol, named data sets, task
// states and the report parameter record.
#include "brisel/data_sets.h"
#include "core/call_args.h"
#include "forms_fixture.h"
#include "kavune/window_library.h"
#include "quentar/module_state.h"
#include "system/system_layer.h"
#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/quentar.h"

namespace velta::test {
namespace {

namespace test_forms = decl::test_forms;
namespace quentar = decl::quentar;

// A record handed in where a text is declared shows its bytes in the call log, not raw control bytes.
TEST(CallLogTest, ATextShowsItsControlBytesAsHex) {
    // A null pointer is logged as a bare null, so it stays distinct from the quoted empty string.
    // Newline, tab and carriage return stay raw; the other control bytes in the table become \x
    // and two upper-case hex digits. In "x\x01y" the y ends the escape because it is no hex digit;
    // a letter from a to f there would be read as part of the number.
    const struct {
        const char* text;
        const char* logged;
    } cases[] = {{nullptr, "null"},
                 {"", "\"\""},
                 {"Смета 7", "\"Смета 7\""},
                 {"a\nb\tc\r", "\"a\nb\tc\r\""},
                 {"\x06\x05\x1E", "\"\\x06\\x05\\x1E\""},
                 {"x\x01y", "\"x\\x01y\""}};
    for (const auto& c : cases) EXPECT_EQ(host::CallArg(c.text), c.logged) << c.logged;
}

// The steps are queued before f_RunOrder_ because that call runs the form and returns only with
// its closing event.
TEST_F(FormsTest, PickedComboItemFillsValueFieldsAndIsReadBack) {
    Script().Pick("currency", "EUR").Press(kEventOk);
    EXPECT_EQ(Call<test_forms::f_RunOrder_>(1), kEventOk);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    char out[64];
    EXPECT_EQ(Call<test_forms::f_Currency_>(out, sizeof out), 1);
    EXPECT_STREQ(out, "EUR|EUR");
    // The log prints the control in decimal: 100663300 is 0x06000004.
    EXPECT_EQ(CountCalls("KAVUNE.s_Cmb_AddItem_(0, 100663300, 0, \"EUR\", OrdNote, 0)"), 1u);
}

// A failed pick does not end the script: the second note can appear only if the run went on after
// USD was refused. The two picks fail for different reasons, an unknown item and a control of the
// wrong type.
TEST_F(FormsTest, PickingAnItemTheComboLacksFailsTheScript) {
    Script().Pick("currency", "USD").Pick("amount", "1").Press(kEventOk);
    Call<test_forms::f_RunOrder_>(1);
    EXPECT_TRUE(Host().windows().TakeScriptFailure());
    const auto notes = Notes();
    EXPECT_NE(std::find(notes.begin(), notes.end(), "UI script: combo currency has no item USD"), notes.end());
    EXPECT_NE(std::find(notes.begin(), notes.end(), "UI script: control amount is not a combo box"), notes.end());
}

// The answer 1 means the event was taken, 0 that the caller still has to handle it. A list that
// was given no grid must answer 0 even for event 0.
TEST_F(FormsTest, GridProcessorConsumesOnlyTheGridsOwnEvents) {
    constexpr uint32_t kGrid = kFirstGridControl;
    decl::kavune::DsrxList list;
    list.grid = kGrid;
    decl::kavune::DsrxList none;
    EXPECT_EQ(Call<decl::kavune::s_DSRX_Proc_>(&list, static_cast<int>(kGrid), intptr_t{3}), 1);
    EXPECT_EQ(Call<decl::kavune::s_DSRX_Proc_>(&list, int{kEventOk}, intptr_t{0}), 0);
    EXPECT_EQ(Call<decl::kavune::s_DSRX_Proc_>(&none, 0, intptr_t{0}), 0);
}

TEST_F(FormsTest, HintsAreNoted) {
    Call<decl::kavune::f_HintOpen_>("Проводки");
    Call<decl::kavune::f_HintStr_>("строка");
    Call<decl::kavune::f_HintClose_>();
    EXPECT_EQ(Notes(), (std::vector<std::string>{"hint opened: Проводки", "hint: строка", "hint closed"}));
}

// Each lookup is asserted because the next step calls through its result. The caller owns the
// pointer it gets and releases it once; the record is read after that, so it must live in the
// window library and not in the interface object.
TEST_F(FormsTest, AuditProtocolIsReachedThroughTheWindowLibraryExport) {
    void* image = Host().system().GetModuleHandle("kavune.DLL");
    ASSERT_NE(image, nullptr);
    auto getProtocol = reinterpret_cast<GetProtInterfaceFn>(Host().system().GetProcAddress(image, "GetProtInterface"));
    ASSERT_NE(getProtocol, nullptr);
    IMeroProtocol* protocol = nullptr;
    ASSERT_EQ(getProtocol(&protocol), S_OK);
    EXPECT_EQ(protocol->Write(31, 0, 401, "Сохранен документ", 7, 0), 1);
    protocol->Release();
    const auto& records = Host().windowLibrary().protocol();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].action, 31);
    EXPECT_EQ(records[0].docType, 401);
    EXPECT_EQ(records[0].text, "Сохранен документ");
    EXPECT_EQ(records[0].record, 7u);
}

// Names are compared without regard to case, so "rubfin" collides with "RubFin", while the note
// keeps the caller's spelling. A refused call answers 0 and leaves a note; the first generation
// and the first destruction answer 1 and leave none.
TEST_F(FormsTest, NamedDataSetsAreGeneratedAndDestroyedOnce) {
    namespace brisel = decl::brisel;
    TableDescr table;
    table.name = "RubFin";
    EXPECT_EQ(Call<brisel::s_UF_Present_>(&table), 0);
    EXPECT_EQ(Call<brisel::s_UF_GenerateFD_>(nullptr, "RubFin", 0), 1);
    EXPECT_EQ(Call<brisel::s_UF_GenerateFD_>(nullptr, "rubfin", 0), 0);
    EXPECT_EQ(Call<brisel::s_UF_Present_>(&table), 1);
    EXPECT_EQ(Call<brisel::s_UF_DestroyFD_>(nullptr, "RubFin"), 1);
    // With a null name the data set is named by the descriptor, which is why the note still says
    // RubFin.
    EXPECT_EQ(Call<brisel::s_UF_DestroyFD_>(&table, nullptr), 0);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"data set rubfin generated twice",
                                                 "data set RubFin destroyed but not generated"}));
}

// The task code is set first because s_TermModule_ takes no task: it saves under the host's
// current user and task, and the explicit read for 401 then finds the same four bytes.
TEST_F(FormsTest, TaskStatesAreKeptPerUserAndTask) {
    Host().systemInfo().taskCode = 401;
    uint8_t saved[4] = {1, 2, 3, 4};
    Call<quentar::s_TermModule_>(saved, 4u, 0);
    uint8_t read[4] = {};
    EXPECT_EQ(Call<quentar::s_LoadSaveTaskStt_>(0, 0, Host().systemInfo().user, 401u, read, 4u), 1);
    EXPECT_EQ(std::vector<uint8_t>(read, read + 4), std::vector<uint8_t>(saved, saved + 4));
    uint8_t other[4] = {9, 9, 9, 9};
    Call<quentar::s_LoadSaveTaskStt_>(0, 0, Host().systemInfo().user, 301u, other, 4u);
    EXPECT_EQ(other[0], 9);  // never saved: left as given
    // A buffer longer than the saved state is accepted: the four saved bytes fill the front and
    // the last two read 0. s_InitModule_ is given no task either and relies on the 401 set above.
    uint8_t longer[6] = {};
    EXPECT_EQ(Call<quentar::s_InitModule_>(longer, 6u, 0, 0), 1);
    EXPECT_EQ(std::vector<uint8_t>(longer, longer + 6), (std::vector<uint8_t>{1, 2, 3, 4, 0, 0}));
}

// The byte is written on the host's side after TestForms was loaded, so a copy taken at load time
// would not show the 2.
TEST_F(FormsTest, ReportCargoIsTheHostsRecord) {
    Host().moduleState().reportCargo()[0] = 2;
    EXPECT_EQ(Call<quentar::s_GetRepCargo_>()[0], 2);
}

}  // namespace
}  // namespace velta::test
