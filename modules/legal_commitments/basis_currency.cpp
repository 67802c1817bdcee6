/*
 * Decides whether a commitment may rest on its basis document, given the currency of the
 * accounting object. CheckUobBasisCurrency picks a lookup by document type; the lookup returns the
 * currency and rate kind, fills the rate field and says whether a check applies at all. Matching
 * currencies pass, a foreign document for a national-currency object leads to the rate dialog, and
 * whatever remains ends in the mismatch message.
 */
#include "basis_currency.h"

#include <cstdlib>

#include "bilingual.h"
#include "commitment_header.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "rate_dialog.h"
#include "statements.h"
#include "velta/abi/procs/beltro.h"
#include "velta/abi/procs/tirnak.h"
#include "velta/abi/procs/yarvik.h"
#include "velta/boxes.h"
#include "velta/fields.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"

namespace velta::savrel {
namespace {

namespace ob = obligations;

constexpr ob::Bilingual kTitle = {"Внимание", "Увага!"};
constexpr ob::Bilingual kInvoiceMismatch = {
    "Валюта счет-накладной не соответствует валюте обьекта учета обязательства!",
    "Валюта рахунку-накладної не відповідає валюті об'єкта обліку зобов'язання!\n"};
constexpr ob::Bilingual kContractMismatch = {"Валюта договора не соответствует валюте обьекта учета обязательства!",
                                             "Валюта договору не відповідає валюті об'єкта обліку зобов'язання!\n"};
constexpr const char* kContractCancelled = "Валюта договора не соответствует валюте обьекта учета обязательства!\n";
constexpr ob::Bilingual kAccountMismatch = {"Валюта счета не соответствует валюте обьекта учета обязательства!",
                                            "Валюта рахунку не відповідає валюті об'єкта обліку зобов'язання!\n"};

uint8_t NationalCurrency() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    return info != nullptr ? info->nationalCurrency : 0;
}

// The document's currency and rate kind, or nothing when the document is not one to check.
struct Found {
    // False both when the lookup failed and when the document is exempt; the caller accepts the
    // document in either case.
    bool check;
    decl::beltro::DocumentCurrency currency;
};

Found ContractCurrency(int32_t contract, MeroFD* rate) {
    static rt::Proxy<decl::tirnak::f_DogGetInfoAdv_> f_DogGetInfoAdv_;
    static rt::Proxy<decl::yarvik::f_GetDogGrpInfo_> f_GetDogGrpInfo_;
    decl::tirnak::ContractInfo info{};
    uint32_t flags = 0;
    // The order matters: the first call fills info.group, which the second one needs. A contract
    // is checked only if both calls succeed and its group carries the flag.
    const bool check = f_DogGetInfoAdv_(contract, rate, &info) != 0 && f_GetDogGrpInfo_(info.group, &flags) != 0 &&
                       (flags & decl::yarvik::kGroupCurrencyChecked) != 0;
    return {check, {info.currency, info.rateKind}};
}

// Invoices and accounts in the national currency need no check.
Found TradeCurrency(int type, int32_t document, MeroFD* rate) {
    static rt::Proxy<decl::beltro::s_GetNakInfo_> s_GetNakInfo_;
    static rt::Proxy<decl::beltro::s_GetAccInfo_> s_GetAccInfo_;
    decl::beltro::DocumentCurrency currency{};
    const int found =
        type == kBasisInvoice ? s_GetNakInfo_(document, rate, &currency) : s_GetAccInfo_(document, rate, &currency);
    return {found != 0 && currency.currency != NationalCurrency(), currency};
}

void ShowMismatch(int type, bool cancelled) {
    // The cancelled flag changes the text only for a contract outside the Ukrainian interface. The
    // chosen text is passed as an argument to "%s", so a percent sign in it would not be read as a
    // format.
    const char* text = type == kBasisInvoice                    ? ob::InLanguage(kInvoiceMismatch)
                       : type == kBasisAccount                  ? ob::InLanguage(kAccountMismatch)
                       : cancelled && !ob::UkrainianInterface() ? kContractCancelled
                                                                : ob::InLanguage(kContractMismatch);
    rt::XMessBoxStr(ob::InLanguage(kTitle), "%s", 0, 0, text);
}

}  // namespace

uint8_t UobObjectCurrency() {
    char text[TextBytes(255)] = {};
    MeroFD value{};
    rt::XInitFD(&value, text, kTypeText, 255, 0, "sPmtVal", nullptr);
    // The query is bound to the register day's RubD_OuRcd, and its result arrives in text through
    // the value field. No row gives 0, as does text that does not start with a number.
    ob::NamedQuery query(sql::kObjectCurrency, {ob::FieldOf(ob::g_rubDTable, "RubD_OuRcd")}, {&value});
    if (!query.Run() || !query.Next()) return 0;
    return static_cast<uint8_t>(std::strtoul(text, nullptr, 10));
}

bool CheckUobBasisCurrency(uint8_t objectCurrency) {
    const ob::CommitmentHeader& h = ob::g_commitmentHeader;
    const int type = static_cast<uint8_t>(h.dcTpNum);
    // Other basis types are accepted without any lookup.
    if (type != kBasisInvoice && type != kBasisContract && type != kBasisAccount) return true;
    int64_t rateValue = 0;
    MeroFD rate{};
    // The document's own rate keeps its precision: the rate dialog starts from it.
    rt::XInitFD(&rate, &rateValue, kTypeSum, 0, kRateDecimals, "pKurs", nullptr);
    // The same lookup also fills rate, so it has to run before the dialog is built.
    const Found found = type == kBasisContract ? ContractCurrency(h.dcRcd, &rate) : TradeCurrency(type, h.dcRcd, &rate);
    if (!found.check || found.currency.currency == objectCurrency) return true;
    // A rate is asked for only when the object is kept in the national currency. Say that is 1: an
    // object in 1 with a document in 2 opens the dialog, while an object in 3 with a contract in 2
    // goes straight to the message.
    const bool asked = objectCurrency == NationalCurrency();
    if (asked) {
        // The dialog works on the header's sum field sRub_DcSm as well as the rate. Any answer but
        // kEventOk falls through to the refusal.
        CRubGetCursDlg dialog(found.currency.currency, found.currency.rateKind, &rate,
                              ob::CommitmentField("sRub_DcSm"));
        if (dialog.Run() == kEventOk) return true;
    }
    ShowMismatch(type, asked);
    return false;
}

}  // namespace velta::savrel
