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

}  // namespace velta::test
