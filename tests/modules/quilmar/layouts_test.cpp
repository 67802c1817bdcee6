// The seven import layouts held against a transcription of their tables (budget_layouts.tsv: layout,
// field, caption, type, length, decimals; a table's length is its field count): the names in order
// with their captions and types, every name found through the environment once the module is linked,
// every value empty after clearing, and the four layouts Tervane and Molvex carry too the same in
// each module, over each module's own storage.
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/loader.h"
#include "quilmar_fixture.h"
#include "routines_exports.h"
#include "storage/schema_files.h"
#include "velta/abi/fd.h"

namespace velta::test {
namespace {

namespace test_quilmar_routines = decl::test_quilmar_routines;

// The order start-up links them in.
const char* const kLayouts[] = {"_BDJIMP", "_KSH_IMP", "_KSHSIMP", "_KSHCIMP", "_KSHFIMP", "_RUBFD07", "_RUBFD08"};

// Groups the lines by the text before the first tab and keeps the rest with its tabs: "L", "F",
// "C", 1, 2, 0 becomes the entry "F", "C", 1, 2, 0 under "L". Fields stay in file order, while the
// map sorts the layouts by name. A file that cannot be opened gives an empty map.
std::map<std::string, std::vector<std::string>> Transcription() {
    std::map<std::string, std::vector<std::string>> lines;
    std::ifstream file(VELTA_BUDGET_LAYOUTS);
    std::string line;
    while (std::getline(file, line))
        if (!line.empty() && line[0] != '#')
            lines[line.substr(0, line.find('\t'))].push_back(line.substr(line.find('\t') + 1));
    return lines;
}

// Writes an entry in the form of a transcription line without its layout, so the two can be
// compared as strings. The kind decides which structure follows the common head and must be tested
// before either cast. A table of three fields reads as its name, an empty caption, "table", 3 and
// 0.
std::string Described(const FdHead* entry) {
    if (entry->kind == kFdTable) {
        const auto* table = static_cast<const TableDescr*>(entry);
        // The field list carries no length and ends at a null pointer.
        size_t fields = 0;
        while (table->fields[fields] != nullptr) ++fields;
        return std::string(table->name) + "\t\ttable\t" + std::to_string(fields) + "\t0";
    }
    const auto* field = static_cast<const MeroFD*>(entry);
    // A null caption is written as an empty one, so the comparison does not tell the two apart.
    return std::string(field->name) + "\t" + (field->caption != nullptr ? field->caption : "") + "\t" +
           std::to_string(field->type) + "\t" + std::to_string(field->length) + "\t" + std::to_string(field->decimals);
}

class BudgetLayouts : public QuilmarTest {};

// The bytes a value of the field takes: a text's characters, a number's width.
size_t ValueBytes(const MeroFD& field) {
    // Used as the size for writing into a field's storage, so too large an answer would overwrite
    // whatever lies behind it. A text's length is taken as it stands, with no terminator added.
    switch (field.type) {
        case kTypeText:
            return field.length;
        case 0x11:
            return 1;
        case kTypeInt16:
        case kTypeDate:
            return 2;
        case kTypeInt32:
            return 4;
        default:
            return 8;
    }
}

std::vector<const FdHead*> Entries(PIC* layout) {
    // Starts at slot 2: slot 1 is the layout's own head, the one its name is read from, and the
    // list ends at a null pointer. A layout of slot 0, head, A, B, null gives A and B.
    std::vector<const FdHead*> entries;
    for (PIC* entry = layout + 2; *entry != nullptr; ++entry) entries.push_back(*entry);
    return entries;
}

TEST_F(BudgetLayouts, HoldTheirTablesFieldsInOrder) {
    Start("TestQuilmarRoutines");
    const auto transcription = Transcription();
    // Also catches a transcription that could not be read, which would come back empty.
    ASSERT_EQ(transcription.size(), std::size(kLayouts));
    // Counts kept apart from the transcription: a field missing from both the module and the file
    // would still compare equal there, but not here.
    const std::map<std::string, size_t> kCounts = {{"_BDJIMP", 39},  {"_RUBFD07", 22}, {"_RUBFD08", 25},
                                                   {"_KSHSIMP", 37}, {"_KSHCIMP", 43}, {"_KSHFIMP", 14},
                                                   {"_KSH_IMP", 127}};
    for (int i = 0; i < static_cast<int>(std::size(kLayouts)); ++i) {
        SCOPED_TRACE(kLayouts[i]);
        // The index follows the order of kLayouts, which the name check two lines on confirms for
        // each position.
        PIC* layout = Call<test_quilmar_routines::f_ImportLayout_>(i);
        ASSERT_NE(layout, nullptr);
        EXPECT_STREQ(layout[1]->name, kLayouts[i]);
        std::vector<std::string> described;
        for (const FdHead* entry : Entries(layout)) described.push_back(Described(entry));
        EXPECT_EQ(described, transcription.at(kLayouts[i]));
        EXPECT_EQ(described.size(), kCounts.at(kLayouts[i]));
    }
    // Seven is one past the last index, and must give null instead of reading beyond the layouts.
    EXPECT_EQ(Call<test_quilmar_routines::f_ImportLayout_>(7), nullptr);
}

// Works in two passes over each layout, filling and then checking, with a single clearing call
// between them.
TEST_F(BudgetLayouts, AreEmptyAfterClearing) {
    Start("TestQuilmarRoutines");
    for (int i = 0; i < static_cast<int>(std::size(kLayouts)); ++i) {
        SCOPED_TRACE(kLayouts[i]);
        PIC* layout = Call<test_quilmar_routines::f_ImportLayout_>(i);
        ASSERT_NE(layout, nullptr);
        // Every value is filled with 'x' first; storage that was zero from the start would
        // otherwise pass without being cleared. Tables are left out, as they are not described by
        // a MeroFD.
        for (const FdHead* entry : Entries(layout))
            if (entry->kind != kFdTable) {
                const auto* field = static_cast<const MeroFD*>(entry);
                std::memset(field->storage, 'x', ValueBytes(*field));
            }
        ASSERT_EQ(Call<test_quilmar_routines::f_ClearImportLayout_>(layout), 1);
        for (const FdHead* entry : Entries(layout)) {
            if (entry->kind == kFdTable) continue;
            const auto* field = static_cast<const MeroFD*>(entry);
            SCOPED_TRACE(field->name);
            const std::vector<char> zeros(ValueBytes(*field), 0);
            // A text counts as empty once its first byte is zero, whatever follows it. Any other
            // value must be zero in all its bytes, so an 8-byte number with one 'x' left fails.
            if (field->type == kTypeText)
                EXPECT_STREQ(static_cast<const char*>(field->storage), "");
            else
                EXPECT_EQ(std::memcmp(field->storage, zeros.data(), zeros.size()), 0);
        }
    }
}

TEST_F(BudgetLayouts, NamesAreFoundThroughTheEnvironment) {
    // Started without the test module, unlike the tests above, so the names must come from what
    // the start itself links.
    Start();
    for (const auto& [layout, lines] : Transcription()) {
        for (const std::string& line : lines) {
            // The name ends at the first tab, for a table's line as well as a field's.
            const std::string name = line.substr(0, line.find('\t'));
            SCOPED_TRACE(layout + " " + name);
            const FdHead* found = Host().platform().dictionaries().Find(layout.c_str(), name.c_str());
            ASSERT_NE(found, nullptr);
            // Compares the whole description, so a different entry of the same name would be
            // noticed by its caption, type or length.
            EXPECT_EQ(Described(found), line);
        }
    }
}

// The dictionary of that name a module linked; null when it linked none.
PIC* LinkedLayout(const host::DictionaryRegistry& dictionaries, const std::string& module, const char* name) {
    // A layout goes by the name in slot 1, as in the field test, and the first match wins.
    for (PIC* dictionary : dictionaries.LinkedOf(module))
        if (std::strcmp(dictionary[1]->name, name) == 0) return dictionary;
    return nullptr;
}

TEST_F(BudgetLayouts, TervaneAndMolvexLinkTheSameDefinitionsOverTheirOwnStorage) {
    Start();
    // The schema's tables are created before the two modules are loaded, so they exist by the time
    // the loading runs.
    storage::CreateSchemaTables(Host().platform().baseService().Catalogue().WorkConnection(),
                                Host().config().resourceDir / "schema");
    ASSERT_EQ(Host().loader().Load("Tervane"), 1);
    ASSERT_EQ(Host().loader().Load("Molvex"), 1);
    // The registry is asked for these modules in upper case although the loader was given
    // "Tervane" and "Molvex"; Quilmar is asked for as it is written.
    const struct {
        const char* module;
        const char* layout;
    } carried[] = {{"TERVANE", "_KSH_IMP"}, {"MOLVEX", "_KSH_IMP"}, {"MOLVEX", "_KSHFIMP"}};
    for (const auto& c : carried) {
        SCOPED_TRACE(std::string(c.module) + " " + c.layout);
        PIC* ours = LinkedLayout(Host().platform().dictionaries(), "Quilmar", c.layout);
        PIC* theirs = LinkedLayout(Host().platform().dictionaries(), c.module, c.layout);
        ASSERT_NE(ours, nullptr);
        ASSERT_NE(theirs, nullptr);
        const std::vector<const FdHead*> ourEntries = Entries(ours);
        const std::vector<const FdHead*> theirEntries = Entries(theirs);
        // Must stop the test on a difference, since the loop below uses one index for both lists.
        ASSERT_EQ(theirEntries.size(), ourEntries.size());
        for (size_t i = 0; i < ourEntries.size(); ++i) {
            EXPECT_EQ(Described(theirEntries[i]), Described(ourEntries[i]));
            if (ourEntries[i]->kind == kFdTable) continue;
            // Equal descriptions are not enough: if two modules shared an address, clearing or
            // filling the layout in one would change the values of the other.
            EXPECT_NE(static_cast<const MeroFD*>(theirEntries[i])->storage,
                      static_cast<const MeroFD*>(ourEntries[i])->storage)
                << ourEntries[i]->name;
        }
    }
}

}  // namespace
}  // namespace velta::test
