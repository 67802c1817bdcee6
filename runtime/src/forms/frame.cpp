// Running a form and its caption.
#include "velta/abi/procs/kavune.h"
#include "velta/abi/records.h"
#include "velta/fields.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/text.h"

namespace velta {

namespace rt {

namespace {

using RunOperation = int (IMeroWindow::*)(MeroBFrame*, const CFormCallback*, IMeroModule*);

// A null frame counts as a cancelled form. The module is read from the cell again on each run and
// stored in the frame before the form starts, so the frame and the window system get the same
// module. A null cell gives a null module. The frame keeps the cell's address after the run.
int Run(RunOperation run, MeroBFrame* frame, const CFormCallback* callback, IMeroModule** moduleCell) {
    if (frame == nullptr) return kEventCancel;
    frame->moduleCell = moduleCell;
    frame->module = moduleCell ? *moduleCell : nullptr;
    return (g_meroWindow->*run)(frame, callback, frame->module);
}

}  // namespace

int XRunForm(MeroBFrame* frame, const CFormCallback* callback, IMeroModule** moduleCell) {
    return Run(&IMeroWindow::RunForm, frame, callback, moduleCell);
}

int XRunFormEx(MeroBFrame* frame, const CFormCallback* callback, IMeroModule** moduleCell) {
    return Run(&IMeroWindow::RunFormEx, frame, callback, moduleCell);
}

// The second parameter is ignored.
void XEndForm(int code, int) { g_meroWindow->EndForm(code); }

// Null text becomes an empty caption. The text is first copied into a bounded buffer, which also
// serves as the key for the dictionary.
void XSetCaption(MeroBFrame* frame, const char* text) {
    static Proxy<decl::kavune::s_GetDfmDict_> s_GetDfmDict_;
    char caption[TextBytes(kCaptionChars)] = {};
    XStrCopy(caption, text ? text : "", kCaptionChars);
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    if (info != nullptr && info->language == kLanguageUkrainian) {
        char translated[sizeof caption] = {};
        // The translation replaces the caption just when the dictionary answers nonzero; otherwise
        // the caption stays as it was passed.
        if (s_GetDfmDict_(caption, translated, sizeof translated) != 0) XStrCopy(caption, translated, kCaptionChars);
    }
    g_meroWindow->SetCaption(frame, caption);
}

}  // namespace rt
}  // namespace velta
