#include "neighbour_fakes.h"

#include "core/linker.h"

namespace velta::test {

BasisComboFake* BasisComboFake::current_ = nullptr;

BasisComboFake::BasisComboFake(host::Host& host) : host_(host) {
    current_ = this;
    host.linker().HostModule("Keltrin").Replace<decl::keltrin::f_cmbAddItemRD_>(&Record);
}

BasisComboFake::~BasisComboFake() {
    host_.linker().HostModule("Keltrin").Remove(decl::keltrin::f_cmbAddItemRD_::kName);
    current_ = nullptr;
}

void BasisComboFake::Record(uint32_t codeControl, uint32_t nameControl, int8_t* type, int32_t* document,
                            int32_t* operation, int32_t* counterparty, char* registrationCode, uint16_t* date,
                            MeroFD* sum, uint8_t* properties, char* cellX, char* cellY, TableDescr* kekvLines,
                            MeroFD* kekvId, MeroFD* kekvCode, MeroFD* kekvSum, uint8_t numbering, uint16_t dateLimit) {
    if (current_ == nullptr) return;
    current_->calls_.push_back({codeControl, nameControl, type, document, operation, counterparty, registrationCode,
                                date, sum, properties, cellX, cellY, kekvLines, kekvId, kekvCode, kekvSum, numbering,
                                dateLimit});
}

namespace {

namespace t = decl::tervane;

MeroFD* SumAnswer(uint16_t, const char*, const char*, int32_t, uint8_t, uint8_t, const char*) {
    return TervaneFakes::Sum();
}

}  // namespace

TervaneFakes::TervaneFakes(host::Host& host) : host_(host) {
    AddRecordingFake<t::f_KshSelKPKforReport_, 41>(host);
    AddRecordingFake<t::f_KshSelKPKforReportEdt_, 41>(host);
    AddRecordingFake<t::f_KshSelOrgForReport_, 17>(host);
    host.linker().HostModule("Tervane").Add<t::f_KshSumSmAndCh_, &SumAnswer>();
}

TervaneFakes::~TervaneFakes() {
    host::ProcedureTable& tervane = host_.linker().HostModule("Tervane");
    for (const char* name : {t::f_KshSelKPKforReport_::kName, t::f_KshSelKPKforReportEdt_::kName,
                             t::f_KshSelOrgForReport_::kName, t::f_KshSumSmAndCh_::kName})
        tervane.Remove(name);
}

MeroFD* TervaneFakes::Sum() {
    static int64_t value = 1250500000;
    static MeroFD field = DataField("fSum", &value, kTypeSum, 8, 6);
    return &field;
}

}  // namespace velta::test
