// Every coded message the modules show has its text in the host's message file and its translation
// in the form dictionary: each MessageCode written in the code is looked up as the host looks it up.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host_fixture.h"
#include "kavune/form_dictionary.h"
#include "maltorn/boxes.h"

namespace velta::test {
namespace {

using Code = std::pair<uint32_t, int>;

constexpr uint8_t kRussian = 1;

const std::filesystem::path kSources = VELTA_SOURCE_DIR;

// Every source file of the modules, the run time and the host.
std::vector<std::filesystem::path> SourceFiles() {
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"modules", "runtime", "host"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(kSources / folder))
            if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h") files.push_back(entry.path());
    return files;
}

struct Written {
    std::set<Code> codes;
    std::vector<std::string> notLiteral;  // a MessageCode built from anything but two literals
};

// The text without its line comments.
std::string WithoutComments(const std::string& text) {
    static const std::regex comment(R"(//[^\n]*)");
    return std::regex_replace(text, comment, "");
}

Written CodesInSources() {
    static const std::regex built(R"((struct\s+)?MessageCode(\s+\w+)?\s*\{([^}]*)\})");
    static const std::regex literal(R"(\s*(0x[0-9A-Fa-f]+|[0-9]+)\s*,\s*([0-9]+)\s*)");
    Written written;
    for (const auto& file : SourceFiles()) {
        std::ifstream in(file);
        const std::string text =
            WithoutComments({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
        for (std::sregex_iterator it(text.begin(), text.end(), built), end; it != end; ++it) {
            if ((*it)[1].matched) continue;  // the type's definition
            std::smatch values;
            const std::string inside = (*it)[3];
            if (std::regex_match(inside, values, literal))
                written.codes.insert({static_cast<uint32_t>(std::stoul(values[1], nullptr, 0)), std::stoi(values[2])});
            else
                written.notLiteral.push_back(file.filename().string() + ": " + it->str());
        }
    }
    return written;
}

class MessageTexts : public HostTest {
protected:
    void SetUp() override { StartHost(); }
};

TEST_F(MessageTexts, EveryCodeTheModulesShowHasATextInBothLanguages) {
    const Written written = CodesInSources();
    EXPECT_EQ(written.notLiteral, std::vector<std::string>{});
    ASSERT_GT(written.codes.size(), 20u);
    for (const auto& [group, number] : written.codes) {
        SCOPED_TRACE(std::to_string(group) + "/" + std::to_string(number));
        Host().systemInfo().language = kRussian;
        Host().transcript().Clear();
        const std::string russian = Host().boxes().Message(group, number);
        EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Note), std::vector<std::string>{});
        Host().systemInfo().language = kLanguageUkrainian;
        EXPECT_NE(Host().formDictionary().Translate(russian), russian) << "no translation of " << russian;
    }
}

}  // namespace
}  // namespace velta::test
