// Scenario steps that must fail rather than lose what the run saved or crash the host.
#include <sstream>

#include "host_fixture.h"
#include "platform/platform.h"
#include "scenario.h"
#include "storage/catalogue.h"
#include "tables/base_service.h"

namespace velta::test {
namespace {

class ScenarioSteps : public HostTest {
protected:
    void SetUp() override { StartHost(); }

    bool Run(const std::string& text) {
        std::istringstream in(text);
        return host::ScenarioRunner(Host()).Run(in);
    }
    std::vector<std::string> Failures() {
        std::vector<std::string> failures;
        for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
            if (note.rfind("step failed: ", 0) == 0) failures.push_back(note);
        return failures;
    }
    std::vector<std::string> Column(const std::string& sql) {
        storage::Statement statement = Host().platform().baseService().Catalogue().WorkConnection().Prepare(sql);
        std::vector<std::string> values;
        while (statement.Step()) values.push_back(std::get<std::string>(statement.Column(0)));
        return values;
    }
};

TEST_F(ScenarioSteps, NewDatabaseOnceTheDataIsInUseIsRefusedAndKeepsTheRows) {
    const std::vector<std::string> refused{"step failed: new-database must come before every load, call and sql step"};
    EXPECT_FALSE(Run("new-database\nload TestAlpha\nnew-database\n"));
    EXPECT_EQ(Failures(), refused);
    Host().transcript().Clear();
    EXPECT_FALSE(Run("sql CREATE TABLE t (x TEXT)\nsql INSERT INTO t VALUES ('kept')\nnew-database\n"));
    EXPECT_EQ(Failures(), refused);
    EXPECT_EQ(Column("SELECT x FROM t"), std::vector<std::string>{"kept"});
}

TEST_F(ScenarioSteps, ATransactionLeftOpenBySqlIsRolledBackAndFailsTheRun) {
    EXPECT_TRUE(Run("sql CREATE TABLE t (x TEXT)\nsql BEGIN\nsql INSERT INTO t VALUES ('committed')\nsql COMMIT\n"));
    EXPECT_FALSE(Run("sql BEGIN\nsql INSERT INTO t VALUES ('lost')\n"));
    EXPECT_EQ(Failures(),
              std::vector<std::string>{
                  "step failed: a transaction begun by sql is still open at the end of the run: rolled back"});
    EXPECT_EQ(Column("SELECT x FROM t"), std::vector<std::string>{"committed"});
}

TEST_F(ScenarioSteps, SqlRunsItsTextAsWrittenAndOnlyWholeLinesAreComments) {
    EXPECT_TRUE(Run("  # a comment line\nsql CREATE TABLE t (x TEXT)\nsql   INSERT INTO t VALUES ('a  #b\t c')  \n"));
    EXPECT_EQ(Column("SELECT x FROM t"), std::vector<std::string>{"a  #b\t c"});
    EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Step),
              (std::vector<std::string>{"sql CREATE TABLE t (x TEXT)", "sql INSERT INTO t VALUES ('a #b c')"}));
}

TEST_F(ScenarioSteps, CallRefusesWhatItCannotPassAsIntegers) {
    const struct {
        const char* step;
        const char* failure;
    } cases[] = {
        {"call MALTORN s_MM_LoadModule_ 1",
         "step failed: MALTORN.s_MM_LoadModule_ takes a pointer as argument 1: only 0 can be passed"},
        {"call MALTORN s_GetDornInfo_",
         "step failed: MALTORN.s_GetDornInfo_ does not take integers and pointers and answer an integer"},
        {"call TestAlpha f_Add_ 1", "step failed: TestAlpha.f_Add_ takes 2 arguments"},
        {"call TestAlpha f_Add_ 1 2 3", "step failed: TestAlpha.f_Add_ takes 2 arguments"},
        {"call TestAlpha f_Add_ 1 x", "step failed: not an integer: x"},
    };
    ASSERT_TRUE(Run("load TestAlpha\ncall TestAlpha f_Add_ 2 -5\n"));
    EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Answer), std::vector<std::string>{"-3"});
    host::ScenarioRunner runner(Host());
    for (const auto& c : cases) {
        Host().transcript().Clear();
        EXPECT_FALSE(runner.RunStep(c.step)) << c.step;
        EXPECT_EQ(Failures(), std::vector<std::string>{c.failure});
    }
}

TEST_F(ScenarioSteps, AnswersAndUiActionsLeftUnusedFailTheRun) {
    EXPECT_FALSE(Run("answer 60417\nanswer 60418\nui press ok\n"));
    EXPECT_EQ(Failures(), (std::vector<std::string>{"step failed: the run ended with 1 ui actions never played",
                                                    "step failed: the run ended with 2 answers never used"}));
}

}  // namespace
}  // namespace velta::test
