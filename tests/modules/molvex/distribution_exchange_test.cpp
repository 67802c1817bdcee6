// The DBF exchange of distributions: an account's folder under the chosen one, made on disk and
// never outside it, and the kind of header an imported record gives.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "molvex_fixture.h"
#include "routines_exports.h"

namespace velta::test {
namespace {

namespace routines = decl::test_molvex_routines;

class DistributionExchangeTest : public RoutinesTest {
protected:
    void SetUp() override {
        RoutinesTest::SetUp();
        chosen_ = std::filesystem::temp_directory_path() / ("velta_vdd_" + std::to_string(::getpid()));
        std::filesystem::create_directories(chosen_);
    }
    void TearDown() override { std::filesystem::remove_all(chosen_); }
    std::filesystem::path chosen_;
};

TEST_F(DistributionExchangeTest, AnAccountFolderIsOnePathComponentUnderTheChosenFolder) {
    const std::string chosen = chosen_.string();
    struct Case {
        const char* what;
        std::string chosen;
        const char* account;
        bool made;
        std::string folder;
        std::vector<std::string> boxes;
    };
    const std::vector<Case> cases = {
        {"a new folder", chosen, "35413001011111", true, chosen + "/35413001011111", {}},
        {"an existing folder", chosen, "35413001011111", true, chosen + "/35413001011111", {}},
        {"a root gets no second separator", chosen + "/", "35413001022222", true, chosen + "/35413001022222", {}},
        {"no account: the chosen folder", chosen, "", true, chosen, {}},
        {"a separator", chosen, "12/34", false, "", {"Ошибка | Не удалось создать каталог"}},
        {"a backslash", chosen, "12\\34", false, "", {"Ошибка | Не удалось создать каталог"}},
        {"a way up", chosen, "..", false, "", {"Ошибка | Не удалось создать каталог"}},
        {"a parent that is missing", chosen + "/none/", "1", false, "", {"Ошибка | Не удалось создать каталог"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t shown = BoxTexts().size();
        char folder[1024] = {};
        EXPECT_EQ(Call<routines::f_DistrAccountFolder_>(c.chosen.c_str(), c.account, folder, uint32_t{sizeof folder}),
                  c.made);
        if (c.made) {
            EXPECT_EQ(folder, c.folder);
            EXPECT_TRUE(std::filesystem::is_directory(c.folder));
        }
        const std::vector<std::string> boxes = BoxTexts();
        EXPECT_EQ(std::vector<std::string>(boxes.begin() + static_cast<long>(shown), boxes.end()), c.boxes);
    }
    EXPECT_FALSE(std::filesystem::exists(chosen_.parent_path() / "34")) << "nothing was written outside";
}

TEST_F(DistributionExchangeTest, AnImportedRecordGivesItsHeadersFundBudgetAndType) {
    struct Case {
        int32_t fundCode, kpk;
        int64_t s1, s2;
        int8_t fond, bjt, type;
    } const cases[] = {
        {2, 0, 0, 0, 1, 2, 0},
        {0, 1011010, 5, 0, 0, 1, 1},
        {6, 1011010, 0, 7, 0, 1, 2},
        {2, 1011010, 5, 7, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const network::VddHeaderKind kind = Call<routines::f_DistrImportKind_>(c.fundCode, c.kpk, c.s1, c.s2);
        EXPECT_EQ(kind.fond, c.fond) << c.fundCode;
        EXPECT_EQ(kind.bjt, c.bjt) << c.kpk;
        EXPECT_EQ(kind.type, c.type) << c.s1 << " " << c.s2;
    }
}

}  // namespace
}  // namespace velta::test
