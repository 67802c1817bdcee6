// The frames run with the window system's own handling until the forms' handlers join them here.
#include "document_forms.h"

#include "velta/abi/forms.h"
#include "velta/forms.h"
#include "velta/module.h"

namespace velta::estimates {

namespace {

class DocumentFrame final : public MeroBFrame {
public:
    explicit DocumentFrame(const char* form) : MeroBFrame(form, &rt::g_meroModule) {}
};

int Run(const char* form) {
    DocumentFrame frame(form);
    const CFormCallback callback(static_cast<FormHandler>(nullptr));
    return rt::XRunForm(&frame, &callback, &rt::g_meroModule);
}

}  // namespace

int RunChangeDetail() { return Run("KSH\\wKshChngDet"); }

}  // namespace velta::estimates
