/*
 * Turns a build's request into the global parameter fields that the statements bind. The caller
 * gets the first period from FirstAccountingPeriod and passes it to SetJrnParams; CurrentVariant
 * then describes the parameters last set, so it must be called afterwards.
 */
#include "journal_params.h"

#include <algorithm>

#include "journal_fields.h"
#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/site.h"

namespace velta::brasko {
namespace {

constexpr int kFirstPeriodKind = 6;

// Kept apart from the group number, where 0 already means no group filter.
bool g_groupAsked = false;

}  // namespace

uint16_t FirstAccountingPeriod() {
    static rt::Proxy<decl::brisel::f_GetFirstPeriodAll_> f_GetFirstPeriodAll_;
    return f_GetFirstPeriodAll_(kFirstPeriodKind, 0);
}

void SetJrnParams(const JournalRequest& request, uint16_t firstPeriod) {
    static rt::Proxy<decl::dezorav::f_GetAccMn_> f_GetAccMn_;
    static rt::Proxy<decl::dezorav::f_PtnGrp_Read_> f_PtnGrp_Read_;
    JournalParams& p = g_journalParams;
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    p.national = info != nullptr ? info->nationalCurrency : 0;
    p.currency = request.currency;
    p.decimals = static_cast<uint8_t>(f_GetAccMn_(request.currency));
    p.minDate = firstPeriod;
    const uint16_t start = request.start != 0 ? request.start : firstPeriod;
    // A start before the first period is moved up to it: with a first period of day 100, a request
    // for day 90 starts at 100, one for day 120 at 120.
    p.dateIn = std::max(start, firstPeriod);
    p.dateOut = request.end != 0 ? request.end : maltorn::s_GetSrvDateTime_(0);
    p.counterparty = request.counterparty;
    p.group = 0;
    g_groupAsked = request.groupCode != nullptr && request.groupCode[0] != '\0';
    if (g_groupAsked) f_PtnGrp_Read_(&p.group, request.groupCode, 0, 0, 0);
    p.region = request.region;
    p.agent = request.agent;
    p.paymentKind = request.paymentKind;
}

JournalVariant CurrentVariant() { return {g_groupAsked, rt::XMultiSite()}; }

}  // namespace velta::brasko
