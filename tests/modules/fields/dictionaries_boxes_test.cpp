// Dictionaries and boxes: linking at start-up and its duplicate check, filling and clearing
// dictionary fields, boxes with translated texts and line breaks, question answers, coded
// messages and system names.
#include <fstream>

#include "field_fixture.h"
#include "maltorn/boxes.h"
#include "marker_exports.h"
#include "platform/platform.h"
#include "velta/abi/procs/quentar.h"
#include "veltahost/scenario.h"

namespace velta::test {
namespace {

namespace test_fields = decl::test_fields;

// The folders are made first, as a stream does not create them. The file is closed when the
// statement ends, so a host started afterwards reads it whole.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Runs the host on a small dictionary and message files written here, so the expected texts do not
// depend on the project's resources. Each test begins in language 1, and Restart gives it another.
class DictionariesAndBoxes : public FieldsTest {
protected:
    void SetUp() override { Start(1); }

    void Start(uint8_t language) {
        host::HostConfig config = TestConfig();
        config.language = language;
        config.resourceDir = config.dataRoot / "resources";
        // A source text and its translation are parted by a tab, and a line break is spelled as a
        // backslash and an n. The pair for "Строк: %d" has %s in its translation on purpose: it is
        // the one that must be rejected at load.
        WriteFile(config.resourceDir / "dictionaries" / "ru_uk.dict",
                  "# test dictionary\n"
                  "Внимание!\tУвага!\n"
                  "Сумма %d\\nзаписана\tСума %d\\nзаписана\n"
                  "Отметить %d записей?\\n\tПозначити %d записів?\\n\n"
                  "Строк: %d\tРядків: %s\n"
                  "Удалить запись?\tВидалити запис?\n");
        // The code is followed by the number of the message under it, the one f_AskCoded_ takes
        // first.
        WriteFile(config.resourceDir / "messages" / "kernel.msg", "0x90303 9 Отметить %d записей?\n");
        WriteFile(config.resourceDir / "messages" / "names.txt", "0x90301 1 Договор поставки\n0x90301 3 Строк: %d\n");
        // Comes after the files are written, since the dictionary is checked while the host loads
        // it.
        StartWith(std::move(config));
    }

    // The language is part of the start configuration, so changing it takes a new host; the
    // running one has to end first. The framework's own TearDown later ends the new one.
    void Restart(uint8_t language) {
        TearDown();
        Start(language);
    }

    std::vector<std::string> Notes() { return Host().transcript().Texts(host::Transcript::Kind::Note); }
};

TEST_F(DictionariesAndBoxes, StartUpLinksTheFramesDictionariesInOrder) {
    std::vector<std::string> links;
    for (const std::string& call : Calls())
        if (call.starts_with("env.LinkDictionary")) links.push_back(call);
    EXPECT_EQ(links, (std::vector<std::string>{"env.LinkDictionary TestFields _TF_BAS 2",
                                               "env.LinkDictionary TestFields _TF_FUN 2",
                                               "env.LinkDictionary TestFields _TF_COPY 2"}));
    const FdHead* amount = Call<test_fields::FindFDT>("Amount", "a.cpp", 1);
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(static_cast<const MeroFD*>(amount)->decimals, 2);  // _TF_BAS's, linked first
}

// TestFields and TestMarker both link an Amount: each module's lookup answers its own, whichever
// linked first; a name only the other carries is the other's; the host's own lookup keeps link order.
TEST_F(DictionariesAndBoxes, EachModuleFindsItsOwnFieldOfANameTwoModulesCarry) {
    ASSERT_EQ(Host().loader().Load("TestMarker"), 1);
    // The module hands out its own descriptor directly, which gives the lookups something to be
    // compared with.
    const FdHead* markerAmount = Call<decl::test_marker::f_OwnAmount_>();
    const FdHead* fieldsAmount = Call<test_fields::FindFDT>("Amount", "a.cpp", 1);
    const FdHead* fieldsName = Call<test_fields::FindFDT>("Name", "a.cpp", 2);
    ASSERT_NE(fieldsAmount, nullptr);
    ASSERT_NE(fieldsName, nullptr);
    struct Case {
        const char* asker;
        const FdHead* found;
        const FdHead* expected;
    };
    const Case cases[] = {
        {"TestFields, linked first", fieldsAmount, Host().platform().dictionaries().Find("_TF_BAS", "Amount")},
        {"TestMarker, linked last", Call<decl::test_marker::f_FindField_>("Amount"), markerAmount},
        {"TestMarker, TestFields' name", Call<decl::test_marker::f_FindField_>("Name"), fieldsName},
        {"the host", Host().platform().dictionaries().Find("Amount"), fieldsAmount},
    };
    // Compares addresses, not names or values: both modules' descriptors are called Amount, so the
    // address alone tells whose was found.
    for (const Case& c : cases) EXPECT_EQ(c.found, c.expected) << c.asker;
    EXPECT_NE(fieldsAmount, markerAmount);

    // Unloading the second module must leave the first one's lookup with the same descriptor.
    EXPECT_EQ(Host().loader().Unload("TestMarker"), 1);
    EXPECT_EQ(Call<test_fields::FindFDT>("Amount", "a.cpp", 3), fieldsAmount);
}

TEST_F(DictionariesAndBoxes, DuplicateDictionaryStopsTheLinkWithTheMessageInTheUsersLanguage) {
    // Indexed by language less 1. The title and the first lines of the message are the same in
    // both languages, so this hint is what shows the user's language.
    const char* const help[] = {"нажмите \"Копировать\"", "натисніть \"Копіювати\""};
    for (uint8_t language : {1, 2}) {
        SCOPED_TRACE(int{language});
        Restart(language);
        Host().transcript().Clear();
        Call<test_fields::f_LinkDuplicate_>();
        EXPECT_EQ(CountCalls("env.LinkDictionary TestFields _TF_BAS 2"), 1u);
        EXPECT_EQ(CountCalls("env.LinkDictionary TestFields _TF_FUN 2"), 1u);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].title, "Error");
        EXPECT_EQ(Message(Boxes()[0].text), "XLinkPic\nДублируется PIC _TF_BAS\nВызов в модуле TestFields");
        EXPECT_NE(Boxes()[0].text.find(help[language - 1]), std::string::npos);
    }
}

// The first field of the copy dictionary resolves to itself, so it keeps its 5. Amount, which
// follows it, must still take 150 and its 2 decimals from elsewhere, which shows that the skip
// does not end the fill.
TEST_F(DictionariesAndBoxes, FillSkipsAFieldThatResolvesToItselfAndGoesOn) {
    Call<test_fields::f_FillCopy_>();
    FdHead* const* copy = Call<test_fields::f_CopyDictionary_>();
    const auto* only = static_cast<const MeroFD*>(copy[0]);
    const auto* amount = static_cast<const MeroFD*>(copy[1]);
    EXPECT_EQ(*static_cast<const int32_t*>(only->storage), 5);
    EXPECT_EQ(amount->decimals, 2);
    EXPECT_EQ(*static_cast<const int64_t*>(amount->storage), 150);
    EXPECT_EQ(Depth(), 0);

    // A pointer that is not a dictionary is reported in a message that names the calling module.
    Call<test_fields::f_FillNotDictionary_>();
    EXPECT_EQ(Messages(), std::vector<std::string>{"s_FillPicFieldsFromMem\nПередана ссылка не на PIC\n"
                                                   "(Возможно, отсутствует NULL)\nВызов в модуле TestFields"});
}

// A run matches its layout once and fills every record from the descriptors it found; a dictionary
// linked ahead of them since is found by the next run's match only.
TEST_F(DictionariesAndBoxes, AKeptFillReadsTheValuesItMatchedAndANewMatchFindsADictionaryLinkedSince) {
    int64_t lateAmount = 275;
    MeroFD lateAmountFd = DataField("Amount", &lateAmount, kTypeSum, 0, 2);
    FdHead lateHeader;
    lateHeader.name = "_TEST_LATE";
    lateHeader.kind = kFdDictionary;
    // Laid out as a module's dictionary is: the header at index 1, then the fields, then a null
    // that ends the list.
    PIC late[] = {nullptr, &lateHeader, &lateAmountFd, nullptr};
    FdHead* const* copy = Call<test_fields::f_CopyDictionary_>();
    const auto& only = *static_cast<const MeroFD*>(copy[0]);
    const auto& amount = *static_cast<const MeroFD*>(copy[1]);
    const auto valueOf = [](const MeroFD& field) { return *static_cast<const int64_t*>(field.storage); };

    Call<test_fields::f_MatchCopy_>();
    // The value changes after the match, so finding 320 in the copy proves that the fill reads the
    // storage when it runs and did not keep the value seen by the match.
    auto& bas = *static_cast<MeroFD*>(Call<test_fields::FindFDT>("Amount", "a.cpp", 1));
    *static_cast<int64_t*>(bas.storage) = 320;
    Host().platform().dictionaries().Register("TestLate", late);
    // Links the late dictionary ahead of those present. The kept match still points at the earlier
    // Amount, so the next fill gives 320 and not 275.
    Host().platform().dictionaries().Link(lateHeader.flags, true);
    Call<test_fields::f_FillMatched_>();
    EXPECT_EQ(*static_cast<const int32_t*>(only.storage), 0);  // resolves to itself: cleared, not kept
    EXPECT_EQ(valueOf(amount), 320);
    EXPECT_EQ(amount.decimals, 2);

    // A new match searches the dictionaries again and now meets the late Amount first, hence 275.
    Call<test_fields::f_MatchCopy_>();
    Call<test_fields::f_FillMatched_>();
    EXPECT_EQ(valueOf(amount), 275);
    // The late dictionary lives in this test's local variables, so it must leave the registry
    // before they go out of scope.
    Host().platform().dictionaries().Forget("TestLate");
    // The module's fields as the other cases find them, should its library stay loaded.
    *static_cast<int64_t*>(bas.storage) = 150;
    *static_cast<int32_t*>(only.storage) = 5;
}

// A run whose records are read straight into its linked layout keeps what a field holds when the
// fill finds that field itself; the fields it matched elsewhere are filled all the same.
TEST_F(DictionariesAndBoxes, AFillKeepingItsFieldsLeavesAFieldThatResolvesToItselfAsItStands) {
    FdHead* const* copy = Call<test_fields::f_CopyDictionary_>();
    auto& only = *static_cast<MeroFD*>(copy[0]);
    const auto& amount = *static_cast<const MeroFD*>(copy[1]);
    auto& bas = *static_cast<MeroFD*>(Call<test_fields::FindFDT>("Amount", "a.cpp", 1));

    Call<test_fields::f_MatchCopyKeeping_>();
    // Two records pass through one match: 7 stays in the field that resolves to itself while
    // Amount becomes 107, then 9 and 109. A fill that cleared or matched once and copied old
    // values would fail on the second.
    for (const int32_t read : {7, 9}) {
        SCOPED_TRACE(read);
        *static_cast<int32_t*>(only.storage) = read;
        *static_cast<int64_t*>(bas.storage) = 100 + read;
        Call<test_fields::f_FillMatched_>();
        EXPECT_EQ(*static_cast<const int32_t*>(only.storage), read);
        EXPECT_EQ(*static_cast<const int64_t*>(amount.storage), 100 + read);
        EXPECT_EQ(amount.decimals, 2);
    }
    // The module's fields as the other cases find them, should its library stay loaded.
    *static_cast<int64_t*>(bas.storage) = 150;
    *static_cast<int32_t*>(only.storage) = 5;
}

TEST_F(DictionariesAndBoxes, ClearEmptiesTheDataFields) {
    Call<test_fields::f_ClearBas_>();
    const auto* amount = static_cast<const MeroFD*>(Call<test_fields::FindFDT>("Amount", "a.cpp", 1));
    const auto* name = static_cast<const MeroFD*>(Call<test_fields::FindFDT>("Name", "a.cpp", 2));
    // Clearing empties the storage and leaves the descriptors to be found as before: a number
    // becomes 0, a text the empty string.
    EXPECT_EQ(*static_cast<const int64_t*>(amount->storage), 0);
    EXPECT_STREQ(static_cast<const char*>(name->storage), "");
}

TEST_F(DictionariesAndBoxes, FixNewLinesFromTheThirdCharacterOn) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // A break at index 0 or 1 is left as spelled, and from index 2 on it becomes CR LF. In "ab\\n"
    // with two backslashes, the first is followed by another backslash and stays, while the second
    // pairs with the n.
    const Case cases[] = {
        {"a b\\nc", "a b\r\nc"},
        {"\\nab", "\\nab"},
        {"x\\nab", "x\\nab"},
        {"ab\\n", "ab\r\n"},
        {"ab\\n\\n", "ab\r\n\r\n"},
        {"ab\\\\n", "ab\\\r\n"},
        {"", ""},
        {"ab", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        // Two characters replace two, so the text keeps its length and can be changed in its own
        // buffer.
        Call<test_fields::XFixNewLines>(text.data());
        EXPECT_EQ(text, c.expected);
    }
    // A null text must simply be passed over.
    Call<test_fields::XFixNewLines>(static_cast<char*>(nullptr));
}

TEST_F(DictionariesAndBoxes, BoxTextsAreTranslatedAndBrokenIntoLines) {
    struct Case {
        uint8_t language;
        const char* title;
        const char* text;
    };
    // The dictionary holds the text with %d, so the translation has to be looked up before the 7
    // is put in; the finished text would match no entry.
    for (const Case& c : {Case{1, "Внимание!", "Сумма 7\r\nзаписана"}, Case{2, "Увага!", "Сума 7\r\nзаписана"}}) {
        SCOPED_TRACE(int{c.language});
        Restart(c.language);
        EXPECT_EQ(Call<test_fields::f_Message_>(7), 1);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].title, c.title);
        EXPECT_EQ(Boxes()[0].text, c.text);
        char buffer[64];
        Call<test_fields::f_PrintNL_>(buffer, sizeof buffer, 3);
        // The break at the end of the format is turned into CR LF here too, though the text goes
        // to a buffer and not to a box.
        EXPECT_STREQ(buffer, c.language == 2 ? "Позначити 3 записів?\r\n" : "Отметить 3 записей?\r\n");
    }
}

TEST_F(DictionariesAndBoxes, QuestionsTakeQueuedAnswersAndNeverWait) {
    Host().transcript().Clear();
    // One answer is queued for two questions. The second comes back at once as cancelled, is noted
    // and raises the unanswered mark, so a run without a user cannot hang on it.
    Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
    EXPECT_EQ(Call<test_fields::f_Ask_>(), decl::maltorn::kAnswerYes);
    EXPECT_FALSE(Host().boxes().TakeUnanswered());
    EXPECT_EQ(Call<test_fields::f_Ask_>(), decl::maltorn::kAnswerCancel);
    EXPECT_TRUE(Host().boxes().TakeUnanswered());
    EXPECT_EQ(Notes(), std::vector<std::string>{"question unanswered: 60423"});

    Host().boxes().PushAnswer(decl::maltorn::kAnswerNo);
    EXPECT_EQ(Call<test_fields::f_AskCoded_>(9, 4), decl::maltorn::kAnswerNo);
    EXPECT_EQ(Boxes().back().text, "Отметить 4 записей?");
    // The message file has no number 99. That is noted first and the question left without an
    // answer second, which puts the missing message one before the last note.
    EXPECT_EQ(Call<test_fields::f_AskCoded_>(99, 0), decl::maltorn::kAnswerCancel);
    EXPECT_EQ(Notes().back(), "question unanswered: 60423");
    EXPECT_EQ(Notes()[Notes().size() - 2], "message 0x90303/99 is not in the message file");
}

// With the project's own message file and dictionary: the kernel's coded question 0x90303/2.
TEST_F(FieldsTest, CodedQuestionsAreAskedInTheUsersLanguage) {
    struct Case {
        uint8_t language;
        const char* title;
        const char* text;
    };
    for (const Case& c : {Case{1, "Сообщение", "Удалить документ?"}, Case{2, "Повідомлення", "Видалити документ?"}}) {
        SCOPED_TRACE(int{c.language});
        // Ends the host that is running, so that Boxes() holds just the one question asked in this
        // language.
        TearDown();
        host::HostConfig config = TestConfig();
        config.language = c.language;
        StartWith(std::move(config));
        Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
        EXPECT_EQ(Call<test_fields::f_AskCoded_>(2, 0), decl::maltorn::kAnswerYes);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].title, c.title);
        EXPECT_EQ(Boxes()[0].text, c.text);
    }
}

TEST_F(DictionariesAndBoxes, ScenarioAnswersQuestionsAndFailsTheCallThatFoundNone) {
    host::ScenarioRunner scenario(Host());
    Host().transcript().Clear();
    // A scenario gives an answer by its number. It serves the first call; the second finds the
    // queue empty, and the step fails because of the unanswered question.
    EXPECT_TRUE(scenario.RunStep("answer 60417"));
    EXPECT_TRUE(scenario.RunStep("call TestFields f_Ask_"));
    EXPECT_FALSE(scenario.RunStep("call TestFields f_Ask_"));
    // A word is not accepted for the code, and the step fails with a note of its own.
    EXPECT_FALSE(scenario.RunStep("answer yes"));
    EXPECT_EQ(Notes(),
              (std::vector<std::string>{"question unanswered: 60423", "step failed: a question box found no answer",
                                        "step failed: not an answer code: yes"}));
}

TEST_F(DictionariesAndBoxes, TranslationsWithOtherDirectivesAreRejectedAtLoad) {
    // The translation has %s where the source has %d. Used as a format, it would make a number be
    // read as a pointer to text, so the pair is dropped and the source text stays in use.
    EXPECT_EQ(Notes().front(), "form dictionary: directives differ, rejected: Строк: %d");
}

TEST_F(DictionariesAndBoxes, SystemNamesAreCutByCharacters) {
    char place[decl::quentar::kSysNameBytes];
    EXPECT_EQ((Call<decl::quentar::s_SysReadNm_>(uint32_t{0x90301}, 1, place, 0)), 1);
    EXPECT_STREQ(place, "Договор поставки");
    // The names file has numbers 1 and 3 under this code. For the missing 2 the result is 0 and
    // the buffer is emptied, so the name read just before does not linger.
    EXPECT_EQ((Call<decl::quentar::s_SysReadNm_>(uint32_t{0x90301}, 2, place, 0)), 0);
    EXPECT_STREQ(place, "");
}

TEST_F(DictionariesAndBoxes, FormatsFromNameLists) {
    Field text(kTypeText, 8);
    // Format 3 gives "Строк: 12", 9 characters. The field takes 8 of them, and the result counts
    // bytes: five Cyrillic letters of 2 bytes each and 3 single ones make 13.
    EXPECT_EQ(Call<test_fields::f_FormSpr_>(3, &text.fd, 12), 13);  // bytes
    EXPECT_EQ(text.Text(), "Строк: 1");                             // cut to the field's 8 characters
    char buffer[32];
    // The buffer has room for the whole text, so the result is one byte more, 14, without the
    // closing zero.
    EXPECT_EQ(Call<test_fields::f_FormSprBuffer_>(3, buffer, sizeof buffer, 12), 14);
    EXPECT_STREQ(buffer, "Строк: 12");
    // A field that is not text, a null field and a null buffer each give 0 and one message, in the
    // order of the calls.
    Field number(kTypeInt32);
    EXPECT_EQ(Call<test_fields::f_FormSpr_>(3, &number.fd, 1), 0);
    EXPECT_EQ(Call<test_fields::f_FormSpr_>(3, static_cast<MeroFD*>(nullptr), 1), 0);
    EXPECT_EQ(Call<test_fields::f_FormSprBuffer_>(3, static_cast<char*>(nullptr), size_t{8}, 1), 0);
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"StrDFormSpr\nПоле Field не строковое\nВызвана в модуле TestFields (TST)",
                                        "StrDFormSpr\npStrFD == NULL\nВызвана в модуле TestFields (TST)",
                                        "StrFormSpr\npBuf == NULL\nВызвана в модуле TestFields (TST)"}));
}

}  // namespace
}  // namespace velta::test
