#include "export_form.h"

#include "lookups.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/utf8.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proxies.h"
#include "velta/text.h"

namespace velta::network {

uint8_t g_exportMode;

namespace {

class Frame final : public MeroBFrame {
public:
    Frame() : MeroBFrame("KSH\\wKshChanHis", &rt::g_meroModule) {}
};
Frame g_form;

constexpr int kBeforeDisplay = 60500;
constexpr size_t kCaptionCharacters = 260;

}  // namespace

int KshChanHisProc(int event, intptr_t) {
    static rt::Proxy<decl::kavune::s_GetDfmDict_> s_GetDfmDict_;
    if (event != kBeforeDisplay) return 0;
    const char* caption = g_exportMode == kNetworkExport  ? "Экспорт организаций"
                          : g_exportMode == kChangeExport ? "Экспорт изменений"
                                                          : nullptr;
    if (caption == nullptr) return 0;
    char text[TextBytes(kCaptionCharacters)] = {};
    if (CurrentInfo().language != kLanguageUkrainian || s_GetDfmDict_(caption, text, sizeof text) == 0)
        rt::XStrCopy(text, caption, kCaptionCharacters);
    rt::XSetCaption(&g_form, text);
    return 0;
}

}  // namespace velta::network
