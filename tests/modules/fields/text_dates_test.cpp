// Text and date functions of the run time: justification, formatting into fields with its checks,
// parts of dates, the one-line form of a stored text, and the misuse messages.
#include <algorithm>

#include "field_fixture.h"
#include "values/dates.h"
#include "velta/abi/utf8.h"
#include "velta/text.h"

namespace velta::test {
namespace {

namespace test_fields = decl::test_fields;

// Mode 0 trims, mode 1 puts blanks in front to reach the width, and mode 2 puts in half of them,
// rounded down, with nothing after the text: "ab" in 6 leaves 4, so 2 blanks, and "abc" leaves 3,
// so 1. A longer text is cut to the width, a text of white space alone becomes empty, and an
// unknown mode such as 7 leaves the text alone. Widths count characters, not bytes: "Київ" takes 8
// bytes yet still gets 2 blanks in a width of 6.
TEST_F(FieldsTest, JustifyModes) {
    struct Case {
        const char* text;
        uint8_t width;
        int mode;
        const char* expected;
    };
    const Case cases[] = {
        {"  ab \t", 6, 0, "ab"}, {"ab", 6, 1, "    ab"},       {"ab", 6, 2, "  ab"},
        {"abc", 6, 2, " abc"},   {"abcdefgh", 6, 2, "abcdef"}, {"  ab", 6, 7, "  ab"},
        {" \r\n ", 6, 1, ""},    {"Київ", 6, 1, "  Київ"},     {"Житомир", 4, 2, "Жито"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " mode " + std::to_string(c.mode));
        // Justification works in place, so the buffer must hold the widest result: a uint8_t width
        // goes up to 255 characters, each at most 4 bytes in UTF-8, plus the terminator.
        char buffer[4 * 255 + 1] = {};
        std::strcpy(buffer, c.text);
        EXPECT_EQ(Call<test_fields::XJustStr>(buffer, c.width, c.mode), buffer);
        EXPECT_STREQ(buffer, c.expected);
    }
    // A field that holds no text and a null descriptor are both refused with a null answer, each
    // with its own message, in the order of the calls.
    Field sum(kTypeSum);
    EXPECT_EQ(Call<test_fields::XJustD>(&sum.fd, 1), nullptr);
    EXPECT_EQ(Call<test_fields::XJustD>(static_cast<MeroFD*>(nullptr), 1), nullptr);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"pFD - не строка", "!pFD"}));
}

TEST_F(FieldsTest, StrDFormChecksItsArguments) {
    Host().systemInfo().flags |= kSystemFlagDebug;
    Field target(kTypeText, 20);
    Field sum(kTypeSum, 0, 2);
    // The stored integer counts hundredths because the field has two decimals, so 1250 is
    // formatted as 12.50.
    sum.Set(int64_t{1250});
    // Built as a field and then relabelled as a table, this descriptor serves twice: as a target
    // that is not a data field, and as an argument that %D must refuse.
    Field table(kTypeSum);
    table.fd.kind = kFdTable;
    Field number(kTypeInt32);
    // Each misuse message in the cases ends with this tail, which names the calling module and the
    // source position of the call.
    const char* const where = "\nВызвана в модуле TestFields (TST)\n\nFile: caller.cpp, Line: 100";
    struct Case {
        const char* name;
        MeroFD* fd;
        const char* format;
        const void* argument;
        // The answer is the length in bytes, not characters: "Сумма" takes 10, the blank 1 and
        // "12.50" 5, which makes 16. A refused call answers 0.
        int answer;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"formats", &target.fd, "Сумма %D", &sum.fd, 16, "Сумма 12.50", ""},
        {"null field", nullptr, "%s", "x", 0, "", std::string("!pCharFD || !pFmt") + where},
        {"not a data field", &table.fd, "%s", "x", 0, "", std::string("Переданный параметр не является полем") + where},
        {"not a text", &number.fd, "%s", "x", 0, "", std::string("Поле Field не строковое") + where},
        {"null text argument", &target.fd, "%s", nullptr, 0, "",
         std::string("StrDForm( <>, 'Field', '%s', ... )\n1 параметр не может быть NULL") + where},
        {"not a descriptor", &target.fd, "%5.2D", &table.fd, 0, "",
         std::string("StrDForm( <>, 'Field', '%5.2D', ... )\n1 параметр должен быть pMeroFD") + where},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host().transcript().Clear();
        // The old text makes the effect on the target visible: a bad argument after a good target
        // and format does not leave "old" behind but empties the field.
        target.SetText("old");
        EXPECT_EQ(Call<test_fields::f_StrDForm1_>(c.fd, c.format, c.argument), c.answer);
        // The cases aimed at another descriptor, or at none, say nothing about the target, so
        // their empty text is not compared.
        if (c.fd == &target.fd) {
            EXPECT_EQ(target.Text(), c.text);
        }
        EXPECT_EQ(Messages(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
}

// A raw-bytes field's storage is exactly its length: formatting and justification fill it, zero
// what follows the text and never write a terminator past it.
TEST_F(FieldsTest, RawBytesFieldsTakeExactlyTheirLength) {
    struct Case {
        const char* name;
        uint16_t length;
        // The bytes put into the field before the call. Where these or the expected bytes hold
        // zeros, the cases give std::string an explicit count, since a plain literal would end at
        // the first zero.
        std::string old;
        int mode;  // -1: StrDForm with "%s" and `text`
        const char* text;
        std::string expected;
    };
    const Case cases[] = {
        {"format fills", 4, "", -1, "abcd", "abcd"},
        {"format cuts", 4, "", -1, "abcdef", "abcd"},
        {"format zeros the rest", 4, "wxyz", -1, "ab", std::string("ab\0\0", 4)},
        {"format keeps whole characters", 3, "", -1, "Київ", std::string("К\0", 3)},
        {"right", 4, "ab", rt::kJustifyRight, nullptr, "  ab"},
        {"right of a full field", 4, "abcd", rt::kJustifyRight, nullptr, "abcd"},
        {"centred", 4, "ab", rt::kJustifyCentred, nullptr, std::string(" ab\0", 4)},
        {"trimmed", 4, " ab ", rt::kJustifyTrimmed, nullptr, std::string("ab\0\0", 4)},
        {"unknown mode", 4, std::string("a\0cd", 4), 7, nullptr, std::string("a\0cd", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field raw(kTypeBytes, c.length);
        std::memcpy(raw.storage.data(), c.old.data(), c.old.size());
        if (c.mode < 0) {
            // The answer counts the bytes of text written, without the zeros after them. For
            // "Київ" in 3 bytes the first letter takes 2 and the second no longer fits, so the
            // answer is 2 and the last byte is zero.
            EXPECT_EQ(Call<test_fields::f_StrDForm1_>(&raw.fd, "%s", c.text),
                      static_cast<int>(std::strlen(c.expected.c_str())));
        } else {
            EXPECT_EQ(Call<test_fields::XJustD>(&raw.fd, c.mode), raw.storage.data());
        }
        // The whole storage is compared by its size, so that zeros behind the text count too; a
        // comparison as a C string would stop at the first of them.
        EXPECT_EQ(std::string(raw.storage.data(), raw.storage.size()), c.expected);
    }
    // Cutting a text to the field and an unknown justification mode are both silent: neither
    // brings up a message box.
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(FieldsTest, ReportsOfMacroCallsNameTheSourceFileByItsBaseName) {
    EXPECT_EQ(Call<test_fields::f_MisuseByMacro_>(), 1);
    // A wrong count must end the test here, because the loop below would pass without checking
    // anything if there were no boxes.
    ASSERT_EQ(Boxes().size(), 6u);
    for (const auto& box : Boxes()) {
        SCOPED_TRACE(box.text);
        EXPECT_NE(Message(box.text).find("fields.cpp"), std::string::npos);
        // Finding the file name is not enough, since a full path contains it as well; a slash
        // anywhere in the text gives the path away.
        EXPECT_EQ(box.text.find('/'), std::string::npos);
    }
}

// Parts 1, 2 and 3 are day, month and year. A zero date answers 0 and reports the function that
// matches the part. The zero date is looked at before an unknown part is reported: with part 4 it
// stays silent, while a real date with part 4 brings the message about the mode.
TEST_F(FieldsTest, DatePartsAndTheirMessages) {
    const uint16_t date = values::MakeDate(29, 2, 2024);
    struct Case {
        uint16_t date;
        int part;
        uint16_t expected;
        const char* message;
    };
    const Case cases[] = {
        {date, 1, 29, nullptr},
        {date, 2, 2, nullptr},
        {date, 3, 2024, nullptr},
        {0, 1, 0, "XDay\npDt == 0\nВызов в caller.cpp, стр. 7"},
        {0, 2, 0, "XMonth\npDt == 0\nВызов в caller.cpp, стр. 7"},
        {0, 3, 0, "XYear\npDt == 0\nВызов в caller.cpp, стр. 7"},
        {0, 4, 0, nullptr},
        {date, 4, 0, "x_Date\nInvalid pMode: 4\nВызов в caller.cpp, стр. 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.date) + " part " + std::to_string(c.part));
        Host().transcript().Clear();
        EXPECT_EQ(Call<test_fields::x_Date>(c.date, c.part, "caller.cpp", 7u), c.expected);
        EXPECT_EQ(Messages(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

// A stored text: its 16-bit length word (counting itself), then the characters.
std::string Memo(const std::string& text) {
    // The length counts bytes and includes its own two: "text" gives 6, and a single "ж" gives 4.
    // A text of more than 65533 bytes would wrap the 16-bit word.
    const auto length = static_cast<uint16_t>(text.size() + 2);
    return std::string(reinterpret_cast<const char*>(&length), 2) + text;
}

// Two limits apply and the tighter one wins: 254 characters, and the output size in bytes less one
// for the terminator. In the Cyrillic case 254 letters of 2 bytes are kept out of 300. With an
// output of 6 bytes, 5 are left for text, so two letters go in and the third is dropped whole.
TEST_F(FieldsTest, MemoAsOneLine) {
    std::string letters;
    for (int i = 0; i < 300; ++i) letters += "ж";
    struct Case {
        const char* name;
        std::string memo;
        size_t outputSize;
        std::string expected;
    };
    const Case cases[] = {
        {"CR LF becomes a blank", Memo("first\r\nsecond"), 255, "first second"},
        {"300 characters are cut to 254", Memo(std::string(300, 'a')), 255, std::string(254, 'a')},
        {"Cyrillic is cut by characters", Memo(letters), kBytesPerChar * 255, letters.substr(0, size_t{254} * 2)},
        {"the output size wins, never inside a character", Memo("жжж"), 6, "жж"},
        {"a length word below 2 is empty", std::string("\x01\x00zz", 4), 255, ""},
        {"only the length word", Memo(""), 255, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The output is filled with 'x' so that a missing terminator shows up as extra characters
        // in the comparison below.
        std::vector<char> output(c.outputSize, 'x');
        EXPECT_EQ(Call<test_fields::s_MemoToLine>(static_cast<const void*>(c.memo.data()), output.data(), c.outputSize),
                  output.data());
        EXPECT_EQ(std::string(output.data()), c.expected);
    }
    const std::string memo = Memo("text");
    // Besides writing the line, the call leaves the stored text itself, length word included, in
    // the shared text buffer. The temporary vector lives until the end of this statement, long
    // enough for the call to write into it.
    Call<test_fields::s_MemoToLine>(static_cast<const void*>(memo.data()), std::vector<char>(255).data(), size_t{255});
    EXPECT_EQ(std::string(Host().systemInfo().sharedText, memo.size()), memo);
}

// A text block: one stored text, by the handle in its one field.
struct TextBlock {
    int64_t handle = 0;
    // These members are initialised in the order of their declaration, each from the one before:
    // the cell takes the address of the handle, the list is made from the cell and the table from
    // the list. Reordering them would use a member before it is set.
    MeroFD cell = DataField("Handle", &handle, kTypeInt64);
    FieldList<1> fields = FieldsOf(cell);
    TableDescr table = TableDefinition("TextBlock", nullptr, kTableText, fields, nullptr, nullptr);
};

// Between two blocks the text is copied, into a text of the destination's own; a missing block is
// the shared text buffer.
TEST_F(FieldsTest, MemoAssignCopiesStoredTexts) {
    char* shared = Host().systemInfo().sharedText;
    auto put = [&](const std::string& memo) { std::copy(memo.begin(), memo.end(), shared); };
    // Reads the shared buffer back as a stored text. The length is taken as at least 2, so that a
    // zero word still yields its own two bytes, which the last comparison relies on.
    auto taken = [&] {
        uint16_t length = 0;
        std::memcpy(&length, shared, 2);
        return std::string(shared, std::max<uint16_t>(length, 2));
    };
    auto assign = [this](TextBlock* destination, TextBlock* source) {
        return Call<test_fields::XMemoAssign>(destination ? &destination->table : nullptr,
                                              source ? &source->table : nullptr);
    };
    const std::string first = Memo("первый\r\nтекст");
    TextBlock a, b;
    put(first);
    EXPECT_EQ(assign(&a, nullptr), 1);
    EXPECT_NE(a.handle, 0);
    // Overwrites the shared buffer, so that the text read back next can have come from block a
    // alone.
    put(Memo("x"));
    EXPECT_EQ(assign(nullptr, &a), 1);
    EXPECT_EQ(taken(), first);

    EXPECT_EQ(assign(&b, &a), 1);
    EXPECT_NE(b.handle, 0);
    // Different handles show that b received a text of its own and does not share the one of a.
    EXPECT_NE(b.handle, a.handle);
    put(Memo("второй"));
    assign(&a, nullptr);  // the copy keeps its text
    assign(nullptr, &b);
    EXPECT_EQ(taken(), first);
    assign(nullptr, &a);
    EXPECT_EQ(taken(), Memo("второй"));

    // Only a length word empties the destination, and so does a source without a text.
    put(Memo(""));
    assign(&a, nullptr);
    EXPECT_EQ(a.handle, 0);
    assign(&b, &a);
    EXPECT_EQ(b.handle, 0);
    // With an old text in the buffer, assigning from the empty b must overwrite its length word.
    // The result is two zero bytes, not the word 2 that Memo("") would hold.
    put(first);
    assign(nullptr, &b);
    EXPECT_EQ(taken(), std::string(2, '\0'));
    EXPECT_EQ(assign(nullptr, nullptr), 1);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(FieldsTest, MisuseMessagesOfCopiesAndLookups) {
    char buffer[4];
    EXPECT_EQ(Call<test_fields::MemCpyT>(static_cast<void*>(buffer), static_cast<const void*>(nullptr), size_t{4},
                                         "a.cpp", 5),
              nullptr);
    // When both pointers are null, the destination is the one reported.
    EXPECT_EQ(Call<test_fields::MemCpyT>(static_cast<void*>(nullptr), static_cast<const void*>(nullptr), size_t{4},
                                         "a.cpp", 6),
              nullptr);
    EXPECT_EQ(Call<test_fields::FindFDT>(static_cast<const char*>(nullptr), "a.cpp", 7), nullptr);
    // A name that is not found is an ordinary null answer, not misuse: the list below has no
    // message for this call.
    EXPECT_EQ(Call<test_fields::FindFDT>("NoSuchField", "a.cpp", 8), nullptr);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"MemCpy\npSrc == NULL\nВызов в модуле TestFields (TST) a.cpp 5",
                                                    "MemCpy\npDst == NULL\nВызов в модуле TestFields (TST) a.cpp 6",
                                                    "pNm == NULL\nВызов в модуле TestFields (TST) a.cpp 7"}));
    // A successful copy answers the position just past the copied bytes. The 4 bytes include the
    // terminator of "abc", which the string comparison needs.
    EXPECT_EQ(
        Call<test_fields::MemCpyT>(static_cast<void*>(buffer), static_cast<const void*>("abc"), size_t{4}, "a.cpp", 9),
        buffer + 4);
    EXPECT_STREQ(buffer, "abc");
}

}  // namespace
}  // namespace velta::test
