/*
 * Binds the field descriptor to the object's own text buffer on the first request; later requests
 * only empty it.
 */
#include "result_field.h"

#include "velta/fields.h"
#include "velta/values.h"

namespace velta::keltrin {

MeroFD* ResultField::Emptied() {
    if (!built_) {
        rt::XInitFD(&fd_, text_, type_, length_, decimals_, name_, nullptr);
        built_ = true;
    }
    rt::XClearFld(&fd_);
    return &fd_;
}

}  // namespace velta::keltrin
