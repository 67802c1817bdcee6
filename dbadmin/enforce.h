// The setup objects' checks: a failed one is reported in a box ("Assert failed") with the origin
// the run time's error reporter names (MessageBoxRaiser::Throw, sysenforce, line 40), and the
// caller goes on with the checked value.
#pragma once

namespace velta::penrook {

// Reports `message` ("Не выполнилось условие '...'" or "Не была выполнена операция '...'", with
// its source and line) when `condition` is false; answers the condition.
bool Enforce(bool condition, const char* message);

}  // namespace velta::penrook
