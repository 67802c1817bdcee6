// One record of a universal-import layout as the import hooks read it: the layout's dictionary is
// filled from the running import's memory, then read into plain values, sums in cents.
#pragma once

#include <cstdint>
#include <string>

#include "velta/dictionaries.h"

namespace velta::estimates {

constexpr int kSpecialRevenues = 8;  // S101 .. S104, S201 .. S204
// The revenue codes of the special-fund revenues, in the fields' order.
inline constexpr const char* kSpecialRevenueCodes[kSpecialRevenues] = {"25010100", "25010200", "25010300", "25010400",
                                                                       "25020100", "25020200", "25020300", "25020400"};

struct ImportRecord {
    std::string budget;
    std::string revenueCode;     // KDB
    std::string departmentCode;  // KVK, cut of trailing blanks
    int32_t kekv = 0;
    int32_t kpk = 0;
    int32_t netCode = 0;  // KPOL
    uint8_t kind = 0;     // SK: 10 annual, 11 monthly general fund, 12 monthly special fund, ...
    int64_t special[kSpecialRevenues] = {};
    int64_t months[12] = {};
    int64_t general = 0;       // SUTVG
    int64_t otherRevenue = 0;  // SUTVI
    int64_t year = 0;          // SUTVR
    int64_t specialFund = 0;   // SUTVSG
    // Change layout only.
    std::string number;  // NOM
    std::string basis;
    std::string comment;
    uint16_t date = 0;
    int16_t registerNumber = 0;   // NR
    uint8_t certificateKind = 0;  // SPRTYPE
};

// The layouts' dictionaries matched to the running import's fields, once for its run.
rt::DictionaryFill EstimateLayoutFill();
rt::DictionaryFill ChangeLayoutFill();

ImportRecord ReadEstimateRecord(const rt::DictionaryFill& fill);  // _KSHSIMP
ImportRecord ReadChangeRecord(const rt::DictionaryFill& fill);    // _KSHCIMP

// The file's field of the first sum that a table's sum cannot hold exactly; "" when all fit.
std::string InexactSum(const ImportRecord& record);

}  // namespace velta::estimates
