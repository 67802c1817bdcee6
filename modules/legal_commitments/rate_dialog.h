// The currency-rate dialog "FIN\wRubGetCurs": a basis document's sum in a foreign currency becomes
// the national sum at the rate the user gives.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/utf8.h"

namespace velta::savrel {

// A rate cut to a currency's 2 decimals would distort every conversion.
constexpr uint8_t kRateDecimals = 6;

class CRubGetCursDlg final : public MeroBFrame {
public:
    // The caller's rate and sum fields may be null; on OK the sum field receives the national sum.
    CRubGetCursDlg(uint8_t currency, uint8_t companion, MeroFD* rate, MeroFD* sum);
    ~CRubGetCursDlg() = default;

    int OnEvent(int event, intptr_t argument) override;
    // Asks modally: 60417 when the user accepted the national sum, any other code when not.
    int Run();

private:
    void Bind(bool on);
    void Recompute();
    void Accept();

    uint8_t currency_;
    uint8_t companion_;
    MeroFD* callerRate_;
    MeroFD* callerSum_;
    decl::dezorav::CurrencyComboBlock combo_;
    char valNm_[TextBytes(50)] = {};
    int64_t kurs_ = 0;
    int64_t sumVal_ = 0;
    int64_t sum_ = 0;
    char valNm2_[TextBytes(50)] = {};
    MeroFD m_ValNmFD;
    MeroFD m_KursFD;
    MeroFD m_SumValFD;
    MeroFD m_SumFD;
    MeroFD m_ValNm2FD;
};

}  // namespace velta::savrel
