#include "ledger_run.h"

#include <cstdarg>

#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/records.h"
#include "velta/boxes.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/site.h"

namespace velta::obligations {

namespace {

constexpr const char* kTitle = "Проведение в главную книгу";

SystemInfo* Info() { return maltorn::s_GetDornInfo_(); }

int ShowUntranslated(const char* title, const char* text, ...) {
    static rt::Proxy<decl::maltorn::s_MessBoxStr_> s_MessBoxStr_;
    va_list args;
    va_start(args, text);
    const int answer = s_MessBoxStr_(title, text, 0, 0, args);
    va_end(args);
    return answer;
}

}  // namespace

KeptSite::KeptSite() : kept_(static_cast<uint32_t>(rt::XSite())) {}
KeptSite::~KeptSite() {
    if (Info() != nullptr) Info()->site = kept_;
}
void KeptSite::Set(int32_t site) {
    if (Info() != nullptr) Info()->site = static_cast<uint32_t>(site);
}

bool LedgerRunConfirmed(const char* question) {
    return rt::XQueryBoxStr(kTitle, question, 0, 0) == decl::maltorn::kAnswerYes;
}

void ShowLedgerRunDone() { ShowUntranslated(kTitle, "Операция завершена."); }

}  // namespace velta::obligations
