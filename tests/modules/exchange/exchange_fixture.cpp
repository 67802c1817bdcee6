/*
 * Moves records between the tests and the exchange layer of TestExchange through the storage of
 * four fields in the dictionary _TX_FILE. Start comes first, since it sets folder_ and loads the
 * module in whose dictionary the fields are found. WriteFile then fills the fields before each
 * write call, and ReadFile copies them out after each successful read. Notes and CallsOf filter
 * what the host logged meanwhile, and ReadBytes and WriteBytes reach the same files without the
 * layer.
 */
#include "exchange_fixture.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/platform.h"
#include "values/dates.h"

namespace velta::test {

namespace test_exchange = decl::test_exchange;

namespace {

// The field must already be linked, so callers need TestExchange loaded.
MeroFD& FieldOf(host::Host& host, const char* name) {
    return *static_cast<MeroFD*>(host.platform().dictionaries().Find("_TX_FILE", name));
}

}  // namespace

void ExchangeTest::Start(bool debug, PIC* linkedFirst) {
    host::HostConfig config = TestConfig();
    config.debug = debug;
    config.developer = true;
    folder_ = config.dataRoot;
    StartHost(config);
    if (linkedFirst != nullptr) {
        host::DictionaryRegistry& dictionaries = Host().platform().dictionaries();
        dictionaries.Register("TestOther", linkedFirst);
        // Element 1 of the array is the dictionary's header, and its flags are what Link takes.
        ASSERT_NE(dictionaries.Link(linkedFirst[1]->flags), nullptr);
    }
    // Loaded last, so that a dictionary given by the test stands ahead of the module's own in link
    // order.
    ASSERT_EQ(Host().loader().Load("TestExchange"), 1);
}

void ExchangeTest::SetFields(const FileRecord& record) {
    std::strcpy(static_cast<char*>(FieldOf(Host(), "EXT_NAME").storage), record.name.c_str());
    *static_cast<int64_t*>(FieldOf(Host(), "EXT_SUM").storage) = record.cents;
    // Stays 0 for the field when ParseDate sets nothing.
    values::PlatformDate date = 0;
    values::ParseDate(record.date, date);
    *static_cast<uint16_t*>(FieldOf(Host(), "EXT_DATE").storage) = date;
    *static_cast<int8_t*>(FieldOf(Host(), "EXT_BYTE").storage) = static_cast<int8_t>(record.byte);
}

FileRecord ExchangeTest::Fields() {
    return {static_cast<const char*>(FieldOf(Host(), "EXT_NAME").storage),
            *static_cast<const int64_t*>(FieldOf(Host(), "EXT_SUM").storage),
            values::FormatDate(*static_cast<const uint16_t*>(FieldOf(Host(), "EXT_DATE").storage)),
            *static_cast<const int8_t*>(FieldOf(Host(), "EXT_BYTE").storage)};
}

bool ExchangeTest::WriteFile(const std::string& layout, const std::string& path,
                             const std::vector<FileRecord>& records) {
    if (!Call<test_exchange::f_ExLoadLayout_>(layout.c_str()) || !Call<test_exchange::f_ExSetFile_>(path.c_str()) ||
        !Call<test_exchange::f_ExCreate_>(0))
        return false;
    bool written = true;
    for (const FileRecord& record : records) {
        SetFields(record);
        // The call stands left of && so that the records after a failed one are still written.
        written = Call<test_exchange::f_ExWrite_>(0) == 1 && written;
    }
    // Closes the file after a failed write too, and a failed close also makes the result false.
    return Call<test_exchange::f_ExClose_>() == 1 && written;
}

std::vector<FileRecord> ExchangeTest::ReadFile(const std::string& layout, const std::string& path) {
    std::vector<FileRecord> records;
    EXPECT_EQ(Call<test_exchange::f_ExLoadLayout_>(layout.c_str()), 1);
    EXPECT_EQ(Call<test_exchange::f_ExSetFile_>(path.c_str()), 1);
    if (Call<test_exchange::f_ExOpen_>(0) != 1) return records;
    // Empties the fields, so values left by an earlier write cannot pass for values read.
    SetFields({});
    while (Call<test_exchange::f_ExReadNext_>()) records.push_back(Fields());
    EXPECT_EQ(Call<test_exchange::f_ExClose_>(), 1);
    return records;
}

Variant ExchangeTest::Published() { return Host().platform().exchangeFile(); }

std::vector<std::string> ExchangeTest::Notes() {
    std::vector<std::string> notes;
    for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
        if (note.rfind("exchange: ", 0) == 0 || note.rfind("import", 0) == 0) notes.push_back(note);
    return notes;
}

// Drops the name with its bracket and the closing bracket: "f(2, )" has 6 characters, less 2 and 1
// leaves "2, ".
std::vector<std::string> ExchangeTest::CallsOf(const std::string& procedure) const {
    std::vector<std::string> arguments;
    const std::string prefix = procedure + "(";
    for (const std::string& call : Calls())
        if (call.rfind(prefix, 0) == 0)
            arguments.push_back(call.substr(prefix.size(), call.size() - prefix.size() - 1));
    return arguments;
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file on
    // return.
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace velta::test
