// Test doubles of the neighbours of the obligation modules that are not built yet: Keltrin's
// basis-document combo of a legal commitment records each call with its arguments; Tervane's
// estimate-maintenance procedures and any host procedure answer a fixed value and write each call
// to the call log.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/host.h"
#include "core/linker.h"
#include "neighbour_procedures.h"

namespace velta::test {

// The 18 arguments of one f_cmbAddItemRD_ call.
struct BasisComboCall {
    uint32_t codeControl;
    uint32_t nameControl;
    int8_t* type;
    int32_t* document;
    int32_t* operation;
    int32_t* counterparty;
    char* registrationCode;
    uint16_t* date;
    MeroFD* sum;
    uint8_t* properties;
    char* cellX;
    char* cellY;
    TableDescr* kekvLines;
    MeroFD* kekvId;
    MeroFD* kekvCode;
    MeroFD* kekvSum;
    uint8_t numbering;
    uint16_t dateLimit;
};

// Replaces Keltrin's f_cmbAddItemRD_ while it lives; the calls are kept from its construction on.
class BasisComboFake {
public:
    explicit BasisComboFake(host::Host& host);
    ~BasisComboFake();
    BasisComboFake(const BasisComboFake&) = delete;
    BasisComboFake& operator=(const BasisComboFake&) = delete;

    const std::vector<BasisComboCall>& Calls() const { return calls_; }

private:
    static void Record(uint32_t codeControl, uint32_t nameControl, int8_t* type, int32_t* document, int32_t* operation,
                       int32_t* counterparty, char* registrationCode, uint16_t* date, MeroFD* sum, uint8_t* properties,
                       char* cellX, char* cellY, TableDescr* kekvLines, MeroFD* kekvId, MeroFD* kekvCode,
                       MeroFD* kekvSum, uint8_t numbering, uint16_t dateLimit);

    host::Host& host_;
    std::vector<BasisComboCall> calls_;
    static BasisComboFake* current_;
};

template <class Sig>
struct Answering;

template <class R, class... A>
struct Answering<R(A...)> {
    template <auto kAnswer>
    static R With(A...) {
        if constexpr (std::is_pointer_v<R>)
            return nullptr;
        else if constexpr (!std::is_void_v<R>)
            return R(kAnswer);
    }
};

// Registers a host procedure that answers `kAnswer` (null for a pointer) and writes each call,
// with its arguments, to the call log as "MODULE.name(arguments)".
template <class Decl, auto kAnswer = 0>
void AddRecordingFake(host::Host& host) {
    host.linker()
        .HostModule(Decl::kModule)
        .template Add<Decl, &Answering<typename Decl::Signature>::template With<kAnswer>>();
}

// Tervane's estimate maintenance: the KPKV selections answer 41, the organisation selection 17,
// the estimate sum the field "fSum" holding 1,250.50.
class TervaneFakes {
public:
    explicit TervaneFakes(host::Host& host);
    ~TervaneFakes();
    TervaneFakes(const TervaneFakes&) = delete;
    TervaneFakes& operator=(const TervaneFakes&) = delete;

    static MeroFD* Sum();

private:
    host::Host& host_;
};

}  // namespace velta::test
