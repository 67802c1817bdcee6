#include "stop_question.h"

#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/boxes.h"
#include "velta/window_helpers.h"

namespace velta::obligations {

namespace {
constexpr int kStopQuestion = 13314;
}  // namespace

bool StopRequested() {
    return rt::XLastKey() == kEventEsc && maltorn::s_QueryBox_(kStopQuestion, 1) == decl::maltorn::kAnswerYes;
}

}  // namespace velta::obligations
