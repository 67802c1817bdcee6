/*
 * Wraps the report engine's calls for the print jobs. OpenReport comes first, then PrintBand for
 * each band, then CloseReport. The environment link taken before opening is given back either by a
 * failed open or by the close, so CloseReport must follow only a successful open.
 */
#include "report_session.h"

#include "velta/abi/procs/quentar.h"
#include "velta/error.h"
#include "velta/exit_checks.h"
#include "velta/fields.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/proxies.h"
#include "velta/values.h"

namespace velta::report_print {

namespace {

namespace quentar = decl::quentar;

void FillMemFields(PIC* dictionary) {
    // The first two slots hold the next link and the header, so the entries start at index 2 and
    // end at the null.
    for (PIC* entry = dictionary + 2; *entry != nullptr; ++entry) {
        const MeroFD* field = rt::AsDataField(*entry);
        if (field == nullptr) continue;
        MeroFD* memory = rt::AsDataField(rt::XEnvFindFD(field->name));
        // The search by name may find this very field, which then needs no copy.
        if (memory == nullptr || memory == field) continue;
        // The receiving number takes the source's decimals before the value is assigned, so both
        // sides have the same scale.
        if (rt::XFldTypeClass(field->type) == kClassNumeric && rt::XFldTypeClass(memory->type) == kClassNumeric)
            memory->decimals = field->decimals;
        rt::XFldAssign(memory, field);
    }
}

}  // namespace

void s_FillMemFieldsFromPicCurMod() {
    static rt::Proxy<decl::maltorn::s_MM_ListPicMod_> s_MM_ListPicMod_;
    PIC* const* dictionaries = s_MM_ListPicMod_(rt::g_moduleRecord.code);
    if (dictionaries == nullptr) return;
    for (PIC* const* dictionary = dictionaries; *dictionary != nullptr; ++dictionary) {
        // An element without a dictionary header ends the whole walk; dictionaries before it have
        // already been copied.
        const FdHead* header = (*dictionary)[1];
        if (header == nullptr || header->kind != kFdDictionary) {
            VELTA_REPORT("s_FillMemFieldsFromPicCurMod", rt::kReportAlways)
            ("Error",
             "s_FillMemFieldsFromPicCurMod\nПередана ссылка не на PIC\n(Возможно, отсутствует NULL)\nВызов в модуле %s",
             rt::g_moduleRecord.code);
            return;
        }
        FillMemFields(*dictionary);
    }
}

// Only a report that opened is counted: one that did not open is never closed.
bool OpenReport(const char* name) {
    static rt::Proxy<quentar::s_OpenReport_> s_OpenReport_;
    rt::XEnvLink();
    if (s_OpenReport_(name) == 0) {
        rt::XEnvUnlink();
        return false;
    }
    if (rt::DebugMode()) rt::s_Cnt_RegisterConstructor(quentar::s_OpenReport_::kName);
    return true;
}

void PrintBand(Band band) {
    static rt::Proxy<quentar::s_Detail_> s_Detail_;
    s_FillMemFieldsFromPicCurMod();
    s_Detail_(band);
}

bool ReportBreak() {
    static rt::Proxy<quentar::s_CheckRepBreak_> s_CheckRepBreak_;
    return s_CheckRepBreak_() != 0;
}

bool TemplateHasBand(Band band) {
    static rt::Proxy<quentar::s_Report_CheckDetail_> s_Report_CheckDetail_;
    return s_Report_CheckDetail_(band) != 0;
}

void CloseReport() {
    // The close names s_OpenReport_ as its counterpart, the same name OpenReport registers in
    // debug mode.
    static rt::DestructorProxy<quentar::s_CloseReport_, quentar::s_OpenReport_, rt::CountAt::After> s_CloseReport_;
    s_CloseReport_(0);
    rt::XEnvUnlink();
}

}  // namespace velta::report_print
