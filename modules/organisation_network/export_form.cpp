/*
 * Runs the export form and the import's date form and reports whether the user confirmed. The
 * export mode is stored before the form opens, because the form's handler chooses the caption from
 * it. Both forms share one ending: OK closes with OK, Esc and cancel close with cancel, and other
 * events pass without effect.
 */
#include "export_form.h"

#include "form_endings.h"
#include "lookups.h"
#include "network_files_record.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/utf8.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/site.h"
#include "velta/text.h"

namespace velta::network {

uint8_t g_exportMode;

namespace {

rt::FormFrame<> g_form("KSH\\wKshChanHis");

rt::FormFrame<> g_dateForm("KSH\\wKshOrgExNst");
constexpr size_t kCaptionCharacters = 260;
constexpr const char* kPresetNames[kNetworkFiles] = {"F_FIO", "KMIN", "FPO", "FMEREGA", "_FPOCOR", "_FMRGCOR"};

int EndOnOk(int event) {
    if (event == kEventOk) rt::XEndForm(kEventOk);
    EndOnCancel(event);
    return 0;
}

}  // namespace

int KshChanHisProc(int event, intptr_t) {
    static rt::Proxy<decl::kavune::s_GetDfmDict_> s_GetDfmDict_;
    if (event != kEventBind) return 0;
    const char* caption = g_exportMode == kNetworkExport  ? "Экспорт организаций"
                          : g_exportMode == kChangeExport ? "Экспорт изменений"
                                                          : nullptr;
    // A mode other than the two exports leaves the form's own caption in place.
    if (caption == nullptr) return 0;
    char text[TextBytes(kCaptionCharacters)] = {};
    // The dictionary is asked for Ukrainian alone; when it has no entry, or for another language,
    // the caption above is copied as it stands.
    if (rt::XSystemInfo().language != kLanguageUkrainian || s_GetDfmDict_(caption, text, sizeof text) == 0)
        rt::XStrCopy(text, caption, kCaptionCharacters);
    rt::XSetCaption(&g_form, text);
    return 0;
}

bool RunExportForm(ExportMode mode) {
    // Date and names are set again for each run, so what the user typed last time is not kept.
    g_export.date = maltorn::s_GetSrvDateTime_(0);
    for (int file = 0; file < kNetworkFiles; ++file) PutText(g_export.names[file], kPresetNames[file]);
    g_exportMode = mode;
    // The headless window system opens the form without the before-display event.
    const CFormCallback callback(+[](int event, intptr_t argument) {
        // The opening stands in for the missing event, so the caption is set either way; setting
        // it twice does no harm.
        if (event == kEventOpened) KshChanHisProc(kEventBind, argument);
        return event == kEventBind ? KshChanHisProc(event, argument) : EndOnOk(event);
    });
    return rt::XRunForm(&g_form, &callback, &rt::g_meroModule) == kEventOk;
}

bool RunImportDateForm() {
    const CFormCallback callback(+[](int event, intptr_t) { return EndOnOk(event); });
    return rt::XRunForm(&g_dateForm, &callback, &rt::g_meroModule) == kEventOk;
}

}  // namespace velta::network
