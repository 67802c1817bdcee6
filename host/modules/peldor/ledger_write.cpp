/*
 * Reports a failed ledger write twice, as a transcript note and as a message to the user.
 */
#include "ledger_write.h"

#include "postings.h"

namespace velta::host {

namespace {

constexpr const char* kTitle = "Главная книга";

}  // namespace

void TellLedgerFailure(Host& host, const std::string& what, const std::string& detail) {
    host.transcript().Note("PELDOR: " + what + " " + detail);
    host.postings().Tell(kTitle, what, detail);
}

}  // namespace velta::host
