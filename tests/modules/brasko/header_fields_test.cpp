// The obligation's header as the editor and the delete show it, and the counterparty snapshot the
// save keeps with the obligation.
#include <cstring>

#include "brasko_fixture.h"
#include "caspin/pre_posting_scripts.h"
#include "maltorn/boxes.h"
#include "platform/dictionary_registry.h"

namespace velta::test {
namespace {

namespace caspin = decl::caspin;

// The script runs at several stages of a document. The tests act on one stage each and let the
// others pass by returning true.
constexpr int kStageFieldChanged = 2;
constexpr int kStageDelete = 4;
constexpr uint32_t kNamedInt16 = 0x51;  // the type of the module's own 2-byte named fields

class HeaderFieldsTest : public BraskoTest {
protected:
    // The language is fixed at the start, 1 for Russian and 2 for Ukrainian, so a test that needs
    // another one tears down and calls Begin again.
    void SetUp() override { Begin(1); }

    // Organisation 5 named, with its bank account and card switch; a legal entity 77 and a person 78
    // with an account each; commitment 100 based on contract "Д-5" of 20 February; obligation 7.
    void Begin(uint8_t language) {
        Start(language);
        SeedCommitment();
        SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 100 * kMicro}});
        // The person 78 has no OKPO code, just a tax number, while the entity 77 has both, which
        // shows which of the two the form picks. The doubled quote in the kind's name is SQL's way
        // of writing one apostrophe. RubRec holds the one seeded commitment, so its update needs
        // no condition.
        Database().Execute(
            "UPDATE SOu SET Ou_Nm = 'Школа №1' WHERE Ou_Rcd = 5;"
            "INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (5, 'Uno60_BSch', '26001234567'), "
            "(5, 'Uno60_AnlCrd', '1');"
            "INSERT INTO PtnRk (Ptn_Rcd, Ptn_Type, Ptn_Cd, Ptn_CdOKPO, Ptn_Inn, Ptn_RepNm) VALUES "
            "(77, 1, 'К-77', '12345678', '1111111111', 'ТОВ Ромашка'), (78, 0, 'Ф-78', '', '2233445566', 'Петренко');"
            "INSERT INTO ptnschk (ptn_rcd, PtnSch_Rcd, PtnSch_Nsc) VALUES (77, 3, 'UA123'), (78, 4, 'UA456');"
            "INSERT INTO SDoc (SDoc_Rcd, SDoc_NmShort) VALUES (311, 'Фін. зобов''язання');"
            "UPDATE RubRec SET RubRec_DcTpNum = 1, RubRec_DcCd = 'Д-5', RubRec_DcDate = '2026-02-20';");
    }
    // The text goes into the statement as it is, so text values must bring their own quotes.
    void SetObligation(const std::string& assignments) {
        Database().Execute("UPDATE RubFin SET " + assignments + " WHERE RubFin_Rcd = 7");
    }
    void WriteScript(host::PrePostingScript script) {
        Host().prePostingScripts().Write(ob::kObligationDocCode, std::move(script));
    }
    // Fields of packed records may sit at any address.
    template <typename T>
    static std::string Number(const MeroFD* field) {
        T value;
        std::memcpy(&value, field->storage, sizeof value);
        return std::to_string(value);
    }
    // A missing field gives "?", so it appears as a difference in the comparison instead of ending
    // the run. Dates come out as day numbers, which is why the expectations are built with Day.
    static std::string Shown(const MeroFD* field) {
        if (field == nullptr) return "?";
        switch (field->type) {
            case kTypeText:
                return static_cast<const char*>(field->storage);
            case kTypeDate:
                return Number<uint16_t>(field);
            case kTypeInt16:
            case kNamedInt16:
                return Number<int16_t>(field);
            default:
                return Number<int32_t>(field);
        }
    }
    // The module's fields of those names, "name=value".
    std::vector<std::string> Fields(std::initializer_list<const char*> names) {
        // The result keeps the order of the names asked for, so it can be compared with a plain
        // list.
        std::vector<std::string> shown;
        for (const char* name : names)
            shown.push_back(std::string(name) + "=" +
                            Shown(static_cast<const MeroFD*>(Host().platform().dictionaries().Find(name))));
        return shown;
    }
    // The values of the card's entries, "entry=value".
    static std::vector<std::string> Entries(caspin::DocCard& card, std::initializer_list<const char*> names) {
        std::vector<std::string> shown;
        for (const char* name : names)
            shown.push_back(std::string(name) + "=" + Shown(host::PrePostingScripts::Entry(card, name)->value));
        return shown;
    }
    std::string Snapshot() {
        // One row joined with "|". at(0) throws if obligation 7 is missing, so a lost row cannot
        // pass for an empty snapshot.
        return Rows("SELECT RubFin_PtnCd, RubFin_PtnNm, RubFin_PtnEg, RubFin_PtnAcc FROM RubFin WHERE RubFin_Rcd = 7",
                    4)
            .at(0);
    }
};

TEST_F(HeaderFieldsTest, TheEditorShowsTheRegisterDayBaseDocumentStateAndCounterparty) {
    // The register day is the commitment's, 1 March, and not the obligation's 2 March.
    const std::string registerDay = std::to_string(Day(1, 3, 2026));
    const std::string contractDate = std::to_string(Day(20, 2, 2026));
    struct Case {
        const char* name;
        uint8_t language;
        int state;
        int counterparty;
        std::string stateText;
        std::vector<std::string> counterpartyFields;
    };
    // A legal entity is shown with its OKPO code, 12345678, and a person with the tax number,
    // 2233445566. For 99, which has no PtnRk row, even the record field is 0 although the
    // obligation itself stores 99. The state's text follows both the state and the language.
    const Case cases[] = {
        {"closed, a legal entity, Russian",
         1,
         1,
         77,
         "Закрыто",
         {"sRub_KAgRcdF=77", "sRub_KAgCdF=К-77", "sRub_KAgNm=ТОВ Ромашка", "sRub_KAgEg=12345678"}},
        {"open, a person, Ukrainian",
         2,
         0,
         78,
         "Відкрито",
         {"sRub_KAgRcdF=78", "sRub_KAgCdF=Ф-78", "sRub_KAgNm=Петренко", "sRub_KAgEg=2233445566"}},
        {"closed, Ukrainian",
         2,
         1,
         77,
         "Закрито",
         {"sRub_KAgRcdF=77", "sRub_KAgCdF=К-77", "sRub_KAgNm=ТОВ Ромашка", "sRub_KAgEg=12345678"}},
        {"open, a counterparty DEZORAV does not know, Russian",
         1,
         0,
         99,
         "Открыто",
         {"sRub_KAgRcdF=0", "sRub_KAgCdF=", "sRub_KAgNm=", "sRub_KAgEg="}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TearDown();
        Begin(test.language);
        SetObligation("RubFin_Stt = " + std::to_string(test.state) +
                      ", RubFin_PtnRcd = " + std::to_string(test.counterparty));
        // The script fills these by reference while the form is open, so they live outside it. If
        // the stage never came they would stay empty and the comparison would fail.
        std::vector<std::string> header, counterparty;
        WriteScript([&](caspin::DocCard& card) {
            if (card.stage != kStageFieldChanged) return true;
            header = Fields({"sRubD_OuNm", "sRubD_Date", "sRub_DcTpNm", "sRub_DcCd", "sRub_DcDate", "sRub_FinStt"});
            counterparty = Fields({"sRub_KAgRcdF", "sRub_KAgCdF", "sRub_KAgNm", "sRub_KAgEg"});
            return true;
        });
        // Typing brings about the field-changed stage in which the header is read. The change is
        // then given up: Esc asks about saving and gets No, hence the result 0.
        Script().Type("registration", "Х-1").Answer(kEventNo).Press(kEventEsc);
        EXPECT_EQ(Call<brasko::f_RubFinEdtDoc_>(7, 0, uint8_t{1}, nullptr), 0);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(header, (std::vector<std::string>{"sRubD_OuNm=Школа №1", "sRubD_Date=" + registerDay,
                                                    "sRub_DcTpNm=Договор", "sRub_DcCd=Д-5",
                                                    "sRub_DcDate=" + contractDate, "sRub_FinStt=" + test.stateText}));
        EXPECT_EQ(counterparty, test.counterpartyFields);
    }
}

TEST_F(HeaderFieldsTest, TheSaveKeepsTheCounterpartyAsItIsNow) {
    struct Case {
        const char* name;
        int counterparty;
        int account;
        std::string stored;
    };
    // Account 4 belongs to 78, so with counterparty 77 the code, name and number are renewed while
    // the account text stays "OLDACC". For the unknown 99 all four old texts stay. A zero is
    // different from an unknown number: it empties the text, the account's alone or all four.
    const Case cases[] = {
        {"a legal entity and its account", 77, 3, "К-77|ТОВ Ромашка|12345678|UA123"},
        {"a person and its account", 78, 4, "Ф-78|Петренко|2233445566|UA456"},
        {"an account of another counterparty keeps the text", 77, 4, "К-77|ТОВ Ромашка|12345678|OLDACC"},
        {"a counterparty DEZORAV no longer knows keeps its texts", 99, 3, "old|Старый|111|OLDACC"},
        {"no account names none", 77, 0, "К-77|ТОВ Ромашка|12345678|"},
        {"no counterparty names none", 0, 0, "|||"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TearDown();
        Begin(1);
        // The old texts match nothing in the tables, so each stored column shows whether the save
        // rewrote it or kept it.
        SetObligation("RubFin_PtnRcd = " + std::to_string(test.counterparty) +
                      ", RubFin_ShtRcd = " + std::to_string(test.account) +
                      ", RubFin_PtnCd = 'old', RubFin_PtnNm = 'Старый', RubFin_PtnEg = '111', "
                      "RubFin_PtnAcc = 'OLDACC'");
        // OK saves even though nothing was typed, and the snapshot is renewed by that save.
        Script().Press(kEventOk);
        EXPECT_EQ(Call<brasko::f_RubFinEdtDoc_>(7, 0, uint8_t{1}, nullptr), 1);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(Snapshot(), test.stored);
    }
}

TEST_F(HeaderFieldsTest, TheDeleteShowsItsScriptTheHeaderAndNamesTheDocumentKindInTheAudit) {
    struct Case {
        uint8_t language;
        std::string audit;
    };
    // The kind's name comes from SDoc and is the same in both languages; just the word before the
    // date changes. The entry carries the registration number "Р-7" and the obligation's own date.
    const Case cases[] = {
        {1, "30 401 7 Фін. зобов'язання №Р-7 от 02.03.2026"},
        {2, "30 401 7 Фін. зобов'язання №Р-7 від 02.03.2026"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.language);
        TearDown();
        Begin(test.language);
        SetObligation("RubFin_PtnRcd = 78");
        std::vector<std::string> card, header;
        WriteScript([&](caspin::DocCard& seen) {
            // The card and the header are read within the delete stage, while the obligation's
            // data are still on show.
            if (seen.stage != kStageDelete) return true;
            card =
                Entries(seen, {"DC_NmOu", "DC_BnkAccOu", "DC_AnlOU", "DC_RecDt", "DC_KAgCD", "DC_KAgNm", "DC_KAgEG"});
            header = Fields({"sRub_DcTpNm", "sRub_DcCd", "sRub_FinStt"});
            return true;
        });
        // The delete asks for confirmation in a box, and the answer has to be waiting before the
        // call.
        Host().boxes().PushAnswer(kEventOk);
        // No editor ran: the header is the deleted obligation's, never what a run left.
        EXPECT_EQ(Call<brasko::f_RubFinDelDoc_>(7, uint8_t{0}), 1);
        // DC_RecDt is the contract's date, 20 February, and neither the commitment's 1 March nor
        // the obligation's 2 March. The account and the card switch come from the parameters of
        // organisation 5.
        EXPECT_EQ(card, (std::vector<std::string>{"DC_NmOu=Школа №1", "DC_BnkAccOu=26001234567", "DC_AnlOU=1",
                                                  "DC_RecDt=" + std::to_string(Day(20, 2, 2026)), "DC_KAgCD=Ф-78",
                                                  "DC_KAgNm=Петренко", "DC_KAgEG=2233445566"}));
        EXPECT_EQ(header,
                  (std::vector<std::string>{"sRub_DcTpNm=Договор", "sRub_DcCd=Д-5",
                                            test.language == 1 ? "sRub_FinStt=Открыто" : "sRub_FinStt=Відкрито"}));
        EXPECT_EQ(Audit(), (std::vector<std::string>{test.audit}));
    }
}

}  // namespace
}  // namespace velta::test
