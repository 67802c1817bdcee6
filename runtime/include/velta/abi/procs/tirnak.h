// Procedures of the host's contracts module TIRNAK that the obligation modules call.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"
#include "velta/abi/utf8.h"

namespace velta::decl::tirnak {

// What a contract tells of itself: its currency, the kind of rate it is kept at and its group.
struct ContractInfo {
    uint8_t currency;
    uint8_t rateKind;
    int32_t group;
};

// The contract's information, and its rate into the rate field; non-zero when found.
VELTA_PROCEDURE(TIRNAK, f_DogGetInfoAdv_, int(int32_t contract, MeroFD* rate, ContractInfo* info));

constexpr size_t kContractCodeChars = 50;
constexpr size_t kContractTextChars = 100;

// The selection dialog of contracts: the chosen contract's id, its operation (0 for none) and its
// code text into the caller's cells and text, its name into the name text when one is given (texts
// of kContractCodeChars characters); non-zero when one was chosen. The first argument is 1, the seventh 5, the others
// 0.
VELTA_PROCEDURE(TIRNAK, f_DogIspDict_,
                int(int one, int32_t* contract, char* code, char* name, int32_t* operation, int reserved6, int five,
                    int reserved8, int reserved9, int reserved10, int reserved11, int reserved12, int reserved13,
                    int reserved14));
// Finds the contract of the id (the first argument 1); what is asked for goes into the outputs
// given: its code text, date, counterparty and sum. Non-zero when found.
VELTA_PROCEDURE(TIRNAK, f_FindDogKrtNew_,
                int(int one, int32_t* contract, char* code, intptr_t reserved4, uint16_t* date, int32_t* counterparty,
                    intptr_t reserved7, intptr_t reserved8, intptr_t reserved9, MeroFD* sum, intptr_t reserved11,
                    intptr_t reserved12, intptr_t reserved13, intptr_t reserved14, intptr_t reserved15,
                    intptr_t reserved16));
// What f_DogGetInfo_ tells of a contract; the caller zero-fills it.
struct ContractRecord {
    char text[TextBytes(kContractTextChars)];  // the contract's long text
};
VELTA_PROCEDURE(TIRNAK, f_DogGetInfo_, int(int32_t* contract, int reserved2, int one, ContractRecord* record));

}  // namespace velta::decl::tirnak
