/*
 * Stands in for four Tervane procedures while a TervaneFakes object lives: three answer a fixed
 * value and log their calls, the fourth answers one shared sum field.
 */
#include "neighbour_fakes.h"

#include "core/linker.h"

namespace velta::test {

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

// Takes out by name what the constructor added, through the reference kept there, so the host must
// outlive this object.
TervaneFakes::~TervaneFakes() {
    host::ProcedureTable& tervane = host_.linker().HostModule("Tervane");
    for (const char* name : {t::f_KshSelKPKforReport_::kName, t::f_KshSelKPKforReportEdt_::kName,
                             t::f_KshSelOrgForReport_::kName, t::f_KshSumSmAndCh_::kName})
        tervane.Remove(name);
}

// With 6 decimals the value reads 1250.50; both objects are static so that the returned pointer
// stays valid after the call.
MeroFD* TervaneFakes::Sum() {
    static int64_t value = 1250500000;
    static MeroFD field = DataField("fSum", &value, kTypeSum, 8, 6);
    return &field;
}

}  // namespace velta::test
