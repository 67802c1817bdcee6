// The texts the connection builds without a server.
#include <gtest/gtest.h>

#include "catalogue_connection.h"
#include "connect_params.h"
#include "installer.h"

namespace velta::penrook {
namespace {

TEST(DataSourceFailure, TheInstallersTextIsCutAtAWholeRecord) {
    UseInstallerLibrary(VELTA_WORDY_INSTALLER);
    const std::string text = DataSourceFailureText();
    // The header and seven records of 1,024 characters fit; the eighth would pass 8,192.
    std::string expected = "Ошибка создания системного DSN\n";
    for (char c = 'b'; c <= 'h'; ++c) expected += std::string(1024, c) + "\n";
    EXPECT_EQ(text, expected);
    EXPECT_LE(text.size(), 8192U);
}

TEST(ConnectParams, ListNamesReplaceEveryBackslash) {
    EXPECT_EQ(ListNameOf("C:\\VELTA\\DAT"), "C:_VELTA_DAT");
    EXPECT_EQ(ListNameOf("/srv/velta/dat"), "/srv/velta/dat");
}

}  // namespace
}  // namespace velta::penrook
