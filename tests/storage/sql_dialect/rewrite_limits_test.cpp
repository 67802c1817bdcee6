// The rewrite on texts no module writes but any caller may pass: deep nesting is refused with a
// clear text instead of exhausting the stack, and the inputs the fuzz test found give a result.
#include <gtest/gtest.h>

#include <string>

#include "sql/rewrite.h"
#include "sql/sql_tree.h"

namespace velta::sql {
namespace {

std::string Nested(std::size_t depth, const std::string& open, const std::string& close) {
    std::string text = "SELECT ";
    for (std::size_t i = 0; i < depth; ++i) text += open;
    text += "1";
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
}

constexpr const char* kTooDeep = "the text nests brackets, CASE or BEGIN more than 100 levels deep";

TEST(RewriteLimitsTest, NestingUpToTheLimitIsRewrittenAndDeeperIsRefused) {
    struct Case {
        const char* what;
        std::string open;
        std::string close;
        std::size_t groupsPerLevel;
    };
    const Case cases[] = {{"parentheses", "(", ")", 1},
                          {"ODBC functions", "{fn IFNULL(", ", 0)}", 2},
                          {"CASE", "CASE WHEN 1 = 1 THEN ", " END", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t deepest = kMaxNesting / c.groupsPerLevel;
        const RewriteResult accepted = Rewrite(Nested(deepest, c.open, c.close));
        EXPECT_TRUE(accepted.ok()) << accepted.error;
        EXPECT_EQ(accepted.statements.size(), 1u);
        EXPECT_EQ(Rewrite(Nested(deepest + 1, c.open, c.close)).error, kTooDeep);
        // Deep enough to overflow the stack of a rewrite that recursed without bound.
        EXPECT_EQ(Rewrite(Nested(20000, c.open, c.close)).error, kTooDeep);
    }
}

struct FoundCase {
    std::string input;
    std::string statement;  // the one statement, or empty for an error
    std::string error;
};

void PrintTo(const FoundCase& c, std::ostream* out) { *out << c.input; }

class FuzzFoundTest : public ::testing::TestWithParam<FoundCase> {};

TEST_P(FuzzFoundTest, GivesAStatementOrAnError) {
    const RewriteResult result = Rewrite(GetParam().input);
    EXPECT_EQ(result.error, GetParam().error);
    if (GetParam().statement.empty()) {
        EXPECT_TRUE(result.statements.empty());
    } else {
        EXPECT_EQ(result.statements, std::vector<std::string>{GetParam().statement});
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzFoundTest,
                         ::testing::Values(
                             // TOP with nothing after its count and trailing blanks.
                             FoundCase{"SELECT TOP 1 ", "SELECT  LIMIT 1", ""}));

}  // namespace
}  // namespace velta::sql
