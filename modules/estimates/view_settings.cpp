/*
 * Keeps two window choices as decimal text in the network settings, one setting name per choice;
 * the public functions only pair a name with the shared read or write.
 */
#include "view_settings.h"

#include <cstdio>
#include <cstdlib>

#include "velta/abi/procs/dezorav.h"
#include "velta/module.h"

namespace velta::estimates {

namespace {

constexpr const char* kViewSetting = "sMenyKshAlt";
constexpr const char* kCheckBoxSetting = "CheckBoxKshDet";

uint8_t ReadNumber(const char* name) {
    static rt::Proxy<decl::dezorav::f_Crt_GetParmEx_> f_Crt_GetParmEx_;
    char text[8] = "";
    f_Crt_GetParmEx_(decl::dezorav::kNetworkSettings, 0, name, decl::dezorav::kSettingText, sizeof text, text);
    // atoi gives 0 for text that is not a number, and the cast keeps the low 8 bits, so a stored
    // 256 would read as 0.
    return static_cast<uint8_t>(std::atoi(text));
}

void SaveNumber(const char* name, uint8_t value) {
    static rt::Proxy<decl::dezorav::f_Crt_PutParmEx_> f_Crt_PutParmEx_;
    char text[8];
    // A uint8_t prints as at most three digits, so 8 bytes hold it with its terminator.
    std::snprintf(text, sizeof text, "%u", value);
    f_Crt_PutParmEx_(decl::dezorav::kNetworkSettings, 0, name, decl::dezorav::kSettingText, sizeof text, text);
}

}  // namespace

uint8_t ReadSavedView() { return ReadNumber(kViewSetting); }
void SaveView(uint8_t view) { SaveNumber(kViewSetting, view); }

uint8_t ReadDetailCheckBox() { return ReadNumber(kCheckBoxSetting); }
void SaveDetailCheckBox(uint8_t checked) { SaveNumber(kCheckBoxSetting, checked); }

}  // namespace velta::estimates
