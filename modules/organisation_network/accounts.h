// An organisation's accounts (KshOrgSch): the running number, the commands its page offers, the
// checks before an account is saved, saving and logical deletion. The account is the record
// buffer g_orgSch.
#pragma once

#include <cstdint>

namespace velta::network {

// One more than the organisation's highest running number, deleted accounts included; 1 for its
// first account.
int32_t NextAccountNumber(int32_t organisation);

// The own organisation (whose EDRPOU is the site's, or the enterprise card's on a single site) takes
// its accounts from the host's register; any other adds them here.
struct AccountCommands {
    bool add = false;
    bool pickFromRegister = false;
};
AccountCommands AccountCommandsFor(const char* organisationEdrpou);

// The control the first failing check puts the focus on, after its message; 0 when the account
// may be saved. A logically deleted account is no duplicate.
uint32_t CheckAccount(int32_t organisation);

// Inserts the account under a new record number or updates it; 1 when written.
int SaveAccount(bool isNew, int32_t organisation);
// Marks the account as deleted; its row stays.
void DeleteAccount(int32_t account);

}  // namespace velta::network
