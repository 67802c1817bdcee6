// The engine's local field holders: the parameters and result columns of its statements.
#pragma once

#include <cstring>

#include "field_holders.h"

namespace velta::budget::analytic_cards {

struct AnlFields {
    LocFDSum cXAnl_Rcd{"cXAnl_Rcd"};
    LocFDShort cXAnl_CdCrd{"cXAnl_CdCrd"};
    LocFDByte cXAnl_Lvl{"cXAnl_Lvl"};
    LocFDSum cXAnl_Own{"cXAnl_Own"};
    LocFDStr cXAnl_Cd{"cXAnl_Cd", 50};
    LocFDLong cXAnl_RcdR{"cXAnl_RcdR"};
    LocFDStr cXAnl_Nm{"cXAnl_Nm", 255};
    LocFDByte cXAnl_Mode{"cXAnl_Mode"};
    LocFDByte cXAnl_Del{"cXAnl_Del"};
    LocFDStr tXAnl_Cd{"tXAnl_Cd", 50};
    LocFDShort cAnlCrdR_Crd{"cAnlCrdR_Crd"};
    LocFDStr cAnlCrdR_Nm{"cAnlCrdR_Nm", 50};
    LocFDByte cAnlCrdR_Nmr{"cAnlCrdR_Nmr"};
    LocFDShort cAnlCrdR_Type{"cAnlCrdR_Type"};
    LocFDStr cAnlCrd_Nm{"cAnlCrd_Nm", 50};
    LocFDStr cAnlCrd_NmS{"cAnlCrd_NmS", 20};
    LocFDByte cAnlCrd_NumLvl{"cAnlCrd_NumLvl"};
    LocFDShort cAnlCrd_Rcd{"cAnlCrd_Rcd"};
};

// A 64-bit number into a sum holder: FldRef_SetLong writes four bytes only.
inline void SetSum(LocFDSum& field, int64_t value) { std::memcpy(field.Storage(), &value, sizeof value); }

}  // namespace velta::budget::analytic_cards
