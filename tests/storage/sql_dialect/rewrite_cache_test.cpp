/*
 * Checks that a cache of rewrites returns the same object for a repeated text, refusals included,
 * and that a full cache drops the text used longest ago. Comparing two results tells whether they
 * are one object, not whether their content is equal.
 */
#include "sql/rewrite_cache.h"

#include <gtest/gtest.h>

namespace velta::sql {
namespace {

TEST(RewriteCacheTest, RewritesEachTextOnceAndCachesErrorsToo) {
    RewriteCache cache;
    const auto first = cache.Get("SELECT TOP 1 a FROM t");
    ASSERT_EQ(first->statements.size(), 1u);
    EXPECT_EQ(first->statements.front(), "SELECT a FROM t LIMIT 1");
    EXPECT_EQ(cache.Get("SELECT TOP 1 a FROM t"), first);
    EXPECT_NE(cache.Get("SELECT TOP 2 a FROM t"), first);

    const auto error = cache.Get("select @x");
    EXPECT_EQ(error->error, "T-SQL variables (@name) cannot be rewritten");
    EXPECT_EQ(cache.Get("select @x"), error);
    // The TOP 1, TOP 2 and refused texts; the repeated lookups add nothing.
    EXPECT_EQ(cache.size(), 3u);
}

TEST(RewriteCacheTest, KeepsTheMostRecentlyUsedTexts) {
    RewriteCache cache(2);
    const auto a = cache.Get("select a from t");
    const auto b = cache.Get("select b from t");
    EXPECT_EQ(cache.Get("select a from t"), a);  // a is now the most recent
    cache.Get("select c from t");                // drops b
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.Get("select a from t"), a);
    const auto bAgain = cache.Get("select b from t");
    // Holding b keeps its object alive, so a fresh rewrite must be a different one.
    EXPECT_NE(bAgain, b);
    EXPECT_EQ(bAgain->statements, b->statements);
    EXPECT_EQ(b->statements.front(), "select b from t") << "a result stays valid while held";
}

}  // namespace
}  // namespace velta::sql
