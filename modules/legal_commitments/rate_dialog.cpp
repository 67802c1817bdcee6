/*
 * Runs a modal form that multiplies a foreign sum by a rate. The constructor copies the caller's
 * values into members that have their own field descriptors; Run opens the form, and OnEvent binds
 * the controls to those descriptors, recomputes when the rate changes and unbinds on closing. Of
 * the caller's fields only the sum is written, and only when Accept succeeds.
 */
#include "rate_dialog.h"

#include "velta/abi/procs/kavune.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proxies.h"
#include "velta/text.h"
#include "velta/values.h"

namespace velta::savrel {
namespace {

namespace dezorav = decl::dezorav;
namespace kavune = decl::kavune;

constexpr uint32_t kCurrencyControl = 0x6000001;
constexpr uint32_t kRateControl = 0x6000002;
constexpr uint32_t kSumControl = 0x6000003;
constexpr uint32_t kNationalNameControl = 0x6000004;
constexpr uint32_t kForeignSumControl = 0x6000005;
constexpr int kRecompute = 5501;
constexpr uint16_t kNameChars = 50;
constexpr uint8_t kSumDecimals = 2;
constexpr const char* kNationalCurrencyName = "Грн";

rt::Proxy<dezorav::b_ValCurFinProc_> b_ValCurFinProc_;

// A field's value rounded to the decimals in place.
void Round(MeroFD* field, int decimals) {
    // The rounding happens on the kernel's value stack, so the push and the pop must stay paired.
    rt::XPushFld(field);
    rt::XStkRound(static_cast<uint8_t>(decimals));
    rt::XPopFld(field);
}

}  // namespace

// The combo block and the descriptors hold addresses of this object's members, so a copied or
// moved dialog would still point into the first one. A null rate leaves kurs_ at 0, and Accept
// then refuses until the user enters one.
CRubGetCursDlg::CRubGetCursDlg(uint8_t currency, uint8_t companion, MeroFD* rate, MeroFD* sum)
    : MeroBFrame("FIN\\wRubGetCurs", &rt::g_meroModule),
      currency_(currency),
      companion_(companion),
      callerRate_(rate),
      callerSum_(sum),
      combo_{&currency_, &companion_},
      m_ValNmFD(DataField("m_ValNm", valNm_, kTypeText, kNameChars)),
      m_KursFD(DataField("m_Kurs", &kurs_, kTypeQword, 0, kRateDecimals)),
      m_SumValFD(DataField("m_SumVal", &sumVal_, kTypeQword, 0, kSumDecimals)),
      m_SumFD(DataField("m_Sum", &sum_, kTypeQword, 0, kSumDecimals)),
      m_ValNm2FD(DataField("m_ValNm2", valNm2_, kTypeText, kNameChars)) {
    static rt::Proxy<dezorav::f_GetAccMn_> f_GetAccMn_;
    if (rate != nullptr) rt::XFldAssign(&m_KursFD, rate);
    if (sum != nullptr) rt::XFldAssign(&m_SumValFD, sum);
    const int decimals = f_GetAccMn_(currency);
    Round(&m_SumFD, decimals);
    Round(&m_SumValFD, decimals);
    rt::XStrCopy(valNm2_, kNationalCurrencyName, kNameChars);
}

int CRubGetCursDlg::Run() {
    // A local is enough, because the form runs modally and has ended before this returns.
    const CFormCallback callback(static_cast<MeroBFrame*>(this));
    return rt::XRunFormEx(this, &callback, &rt::g_meroModule);
}

// One list serves both directions, so each control bound is also released; the descriptors die
// with the dialog and must not stay attached.
void CRubGetCursDlg::Bind(bool on) {
    if (rt::g_meroWindow == nullptr) return;
    const struct {
        uint32_t control;
        MeroFD* field;
    } bindings[] = {{kCurrencyControl, &m_ValNmFD},
                    {kRateControl, &m_KursFD},
                    {kSumControl, &m_SumFD},
                    {kForeignSumControl, &m_SumValFD},
                    {kNationalNameControl, &m_ValNm2FD}};
    for (const auto& binding : bindings)
        rt::g_meroWindow->BindControl(this, binding.control, on ? binding.field : nullptr);
}

void CRubGetCursDlg::Recompute() {
    // A rate of 41.500000 and a foreign sum of 100.00 give 4150.00.
    rt::XPushFld(&m_KursFD);
    rt::XPushFld(&m_SumValFD);
    rt::XStkMul();
    rt::XPopFld(&m_SumFD);  // stored with its 2 decimals, rounded half away from zero
    rt::g_meroWindow->RefreshForm(this);
}

// Without a positive rate there is no national sum to give: the rate is asked for again.
void CRubGetCursDlg::Accept() {
    if (kurs_ <= 0) {
        rt::g_meroWindow->SetFocus(this, kRateControl, __FILE_NAME__, __LINE__);
        // Leaving without XEndForm keeps the form open and the caller's sum unchanged.
        return;
    }
    if (callerSum_ != nullptr) rt::XFldAssign(callerSum_, &m_SumFD);
    rt::XEndForm(kEventOk);
}

int CRubGetCursDlg::OnEvent(int event, intptr_t argument) {
    static rt::Proxy<kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    switch (event) {
        case kEventOpened:
            f_cmbAddUsrCombo_(kCurrencyControl, 0, kavune::AsComboProc(b_ValCurFinProc_.Entry()), &combo_,
                              static_cast<int>(sizeof combo_));
            // The currency is shown but cannot be changed, since the foreign sum was given in it.
            rt::g_meroWindow->EnableControl(this, kCurrencyControl, 0, __FILE_NAME__, __LINE__);
            // Comes back to OnEvent as kRecompute and fills the national sum for the rate passed
            // in.
            rt::g_meroWindow->SendCommand(kRecompute);
            break;
        case kEventBind:
            Bind(true);
            break;
        case kEventClosing:
            Bind(false);
            break;
        case kEventFieldChanged:
            // Only the rate control starts a new calculation; changes in other controls are
            // ignored.
            if (argument == kRateControl) rt::g_meroWindow->SendCommand(kRecompute);
            break;
        case kRecompute:
            Recompute();
            break;
        case kEventEnterAlt:
        case kEventEnter:
        case kEventOk:
            Accept();
            break;
        case kEventCancel:
            rt::XEndForm(kEventCancel);
            break;
        default:
            break;
    }
    // The outcome reaches Run's caller through the code given to XEndForm, not through this value.
    return 0;
}

}  // namespace velta::savrel
