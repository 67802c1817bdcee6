// What a run that posts document rows to the ledger one by one shares: the site it switches, its
// question and its closing message under one title.
#pragma once

#include <cstdint>

namespace velta::obligations {

// The site code of the system information, given back when the run ends.
class KeptSite {
public:
    KeptSite();
    ~KeptSite();
    KeptSite(const KeptSite&) = delete;
    KeptSite& operator=(const KeptSite&) = delete;
    void Set(int32_t site);

private:
    uint32_t kept_;
};

// The question before a run under "Проведение в главную книгу"; true when answered yes.
bool LedgerRunConfirmed(const char* question);
// "Операция завершена." at the run's end: the kernel's message, untranslated.
void ShowLedgerRunDone();

}  // namespace velta::obligations
