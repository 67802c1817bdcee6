/*
 * Decides whether a long run should stop; the key is tested first, so the question appears only
 * after Esc.
 */
#include "stop_question.h"

#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/boxes.h"
#include "velta/window_helpers.h"

namespace velta::obligations {

namespace {
constexpr int kEsc = 27;
constexpr MessageCode kStopQuestion{13314, 1};
}  // namespace

bool StopRequested() {
    return rt::XLastKey() == kEsc && maltorn::s_QueryBox_(kStopQuestion) == decl::maltorn::kAnswerYes;
}

}  // namespace velta::obligations
