// The estimate module's operational settings, read from the site's parameters in multi-site mode
// and from the firm's otherwise; a missing row reads as 0.
#pragma once

#include <cstdint>

namespace velta::estimates {

uint8_t ReadDetailKind();    // sUnoOp_DatSmR: annual estimates allowed
uint8_t GetCheckLim();       // 1 when sUnoOp_ContrSm is 0
uint8_t GetCheckSumY();      // 1 when sUnoOp_NoProv is 0
uint8_t GetCheckStrOnDir();  // 1 when sUnoOpStOnD is set

}  // namespace velta::estimates
