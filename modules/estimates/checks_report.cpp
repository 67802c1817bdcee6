/*
 * Writes differing sums into the platform's hint window as nested groups. The constructor opens
 * the window, callers name the budget and KPKV before each line, and a group line is written only
 * when its key changes. The destructor closes what is still open and shows the result, so the
 * object's lifetime is the window's.
 */
#include "checks_report.h"

#include <cstdarg>

#include "bilingual.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/quentar.h"
#include "velta/module.h"
#include "velta/text.h"

namespace velta::estimates {

namespace {

namespace kavune = decl::kavune;

constexpr obligations::Bilingual kHeader = {"<center><b>Обнаружены расхождения сумм:</b></center>",
                                            "<center><b>Знайдено розбіжності сум:</b></center>"};
constexpr uint32_t kBudgetNames = 1967367;
constexpr uint32_t kFundNames = 1967366;
constexpr uint16_t kLineChars = 255;

rt::Proxy<kavune::f_HintOpen_> f_HintOpen_;
rt::Proxy<kavune::f_HintClear_> f_HintClear_;
rt::Proxy<kavune::f_HintStr_> f_HintStr_;
rt::Proxy<kavune::f_HintNestedBeg_> f_HintNestedBeg_;
rt::Proxy<kavune::f_HintNestedEnd_> f_HintNestedEnd_;
rt::Proxy<kavune::s_DisplayProtocol_> s_DisplayProtocol_;
rt::Proxy<kavune::f_HintClose_> f_HintClose_;
rt::Proxy<decl::quentar::s_SysReadNm_> s_SysReadNm_;

// sKshMsgStr: the line being formatted.
char g_line[TextBytes(kLineChars)];
// One buffer serves all lines, so each formatted text must be passed to f_HintStr_ before the next
// is formatted.
MeroFD g_lineField = DataField("sKshMsgStr", g_line, kTypeText, kLineChars);

}  // namespace

SumsReport::SumsReport() {
    f_HintOpen_("QZSYS:HLP\\PRD");
    f_HintClear_();
    f_HintStr_(obligations::InLanguage(kHeader));
    f_HintStr_(" ");
    f_HintStr_("Бюджет:");
}

SumsReport::~SumsReport() {
    // The inner group closes first, because KPKV groups are nested inside the budget's.
    Unnest(kpkvOpen_);
    Unnest(budgetOpen_);
    s_DisplayProtocol_(kEventOk, 0, 0, 0, 0);
    f_HintClose_();
}

void SumsReport::Budget(int8_t budget, int8_t fund) {
    // Both codes in one number: budget 1 with fund 2 gives 258. A fund spans fewer than 256
    // values, so two pairs cannot share a key.
    const int32_t key = budget * 256 + fund;
    if (key == budget_) return;
    budget_ = key;
    // Forgotten so that the same KPKV under the new budget gets its own line.
    kpkv_ = -1;
    Unnest(kpkvOpen_);
    Unnest(budgetOpen_);
    char budgetName[decl::quentar::kSysNameBytes] = "";
    char fundName[decl::quentar::kSysNameBytes] = "";
    s_SysReadNm_(kBudgetNames, budget, budgetName, 0);
    s_SysReadNm_(kFundNames, fund, fundName, 0);
    rt::XFormatField(&g_lineField, "%s %s ", budgetName, fundName);
    f_HintStr_(g_line);
    Nest(budgetOpen_);
}

void SumsReport::Kpkv(int32_t record, MeroFD* code, MeroFD* name) {
    if (record == kpkv_) return;
    kpkv_ = record;
    Unnest(kpkvOpen_);
    rt::XFormatField(&g_lineField, "КПКВ: %D %D ", code, name);
    f_HintStr_(g_line);
    Nest(kpkvOpen_);
}

void SumsReport::Line(const char* format, ...) {
    va_list args;
    va_start(args, format);
    rt::XVFormatField(&g_lineField, format, args);
    va_end(args);
    f_HintStr_(g_line);
}

void SumsReport::Nest(bool& open) {
    f_HintNestedBeg_();
    open = true;
}

// The flag pairs each end with a begin; a group that was never opened is left alone.
void SumsReport::Unnest(bool& open) {
    if (open) f_HintNestedEnd_();
    open = false;
}

}  // namespace velta::estimates
