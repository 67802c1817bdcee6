/*
 * Guards edits with a question; short-circuiting keeps it from unmodified windows and runs `save`
 * only after a yes.
 */
#include "save_question.h"

#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/boxes.h"

namespace velta::obligations {

bool SaveWanted(bool modified) {
    return modified &&
           rt::XQueryBoxStr("Внимание!", "Сохранить внесенные изменения?", 0, 0) == decl::maltorn::kAnswerYes;
}

bool SavedWhenWanted(bool modified, bool (*save)()) { return !SaveWanted(modified) || save(); }

}  // namespace velta::obligations
