/*
 * Runs the organisation dictionary as a modal form and returns the chosen record. SelectKshOrg
 * opens the form; its handler prepares the list on the opening event, rereads it when the
 * deleted-rows choice is toggled and ends the form on a choice or a cancel. The query, the list
 * control and the row buffer are shared file-level state, so the form serves one selection at a
 * time. The caller's g_values.year has to be set beforehand, because the network code is looked up
 * for that year.
 */
#include "organisation_dictionary.h"

#include <optional>

#include "combo_statements.h"
#include "module_fields.h"
#include "named_query.h"
#include "organisation_network/exports.h"
#include "table_definition.h"
#include "velta/abi/procs/kavune.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/site.h"
#include "velta/values.h"

namespace velta::estimates {

namespace {

namespace kavune = decl::kavune;
namespace ob = obligations;

// Serves both as the list's grid identifier and as the event the handler receives from that grid.
constexpr uint32_t kListGrid = 0x9000001;
constexpr int kToggleDeleted = 8;

rt::FormFrame<> g_form("FIN\\wKshDict");
kavune::DsrxList g_list;

// The values the dictionary's list reads.
struct ListValues {
    uint8_t showDeleted;
    uint16_t today;
};
ListValues g_v;
MeroFD g_prmOrgShowDel = DataField("prmOrgShowDel", &g_v.showDeleted, ob::kByte);
MeroFD g_prmKshDtNow = DataField("prmKshDtNow", &g_v.today, kTypeDate);

struct OrgRow {
    int32_t rcd;
    char netCode[TextBytes(6)];
    char shortName[TextBytes(100)];
    char name[TextBytes(255)];
};
OrgRow g_row;
MeroFD g_rowFields[] = {
    DataField("KshOrg_Rcd", &g_row.rcd, kTypeInt32), DataField("KshOrg_KRK", g_row.netCode, kTypeText, 6),
    DataField("KshOrg_ShNm", g_row.shortName, kTypeText, 100), DataField("KshOrg_Nm", g_row.name, kTypeText, 255)};
// Optional, because each reading replaces the query with a new one and closing the list drops it.
std::optional<ob::NamedQuery> g_rows;

rt::Proxy<kavune::s_DSRX_InitEx_> s_DSRX_InitEx_;
rt::Proxy<kavune::s_DSRX_SetUniqueKeys_> s_DSRX_SetUniqueKeys_;
rt::Proxy<kavune::s_DSRX_Refresh_> s_DSRX_Refresh_;
rt::Proxy<kavune::s_DSRX_Proc_> s_DSRX_Proc_;
rt::Proxy<kavune::s_DSRX_Term_> s_DSRX_Term_;
rt::Proxy<decl::molvex::KshGetNetCdByCdSteAndYear_> KshGetNetCdByCdSteAndYear_;

// The rows anew, with the current choice of deleted organisations.
bool ReadRows() {
    // The list lets go of its data set before emplace destroys the query that supplied it.
    // Clearing the pointer then keeps a failed run from leaving a stale data set that CloseList
    // would terminate again.
    if (g_list.dataSet != nullptr) s_DSRX_Term_(&g_list);
    g_list.dataSet = nullptr;
    g_rows.emplace(sql::kOrgList, std::initializer_list<MeroFD*>{&g_prmOrgShowDel, &g_prmKshDtNow}, g_rowFields);
    if (!g_rows->Run()) return false;
    g_list.dataSet = g_rows->DataSet();
    if (s_DSRX_InitEx_(&g_list, rt::g_meroModule) == 0) return false;
    s_DSRX_SetUniqueKeys_(&g_list, "KshOrg_Rcd");
    s_DSRX_Refresh_(&g_list, 0);
    return true;
}

void CloseList() {
    if (g_list.dataSet != nullptr) s_DSRX_Term_(&g_list);
    g_list.dataSet = nullptr;
    g_rows.reset();
}

bool Open() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    // Without system information the language falls back to 1 and, further down, the station to 0.
    const uint8_t language = info != nullptr ? info->language : 1;
    rt::XSetCaption(&g_form, language == kLanguageUkrainian ? "Установи" : "Организации");
    const int32_t site = rt::XSite();
    g_values.station = info != nullptr ? static_cast<int32_t>(info->station) : 0;
    g_values.myNetCd = KshGetNetCdByCdSteAndYear_(site, g_values.year, 1);
    // The date is a parameter of the list's query, so it is set before ReadRows. The deleted-rows
    // choice is not reset here and carries over from the previous opening.
    g_v.today = maltorn::s_GetSrvDateTime_(0);
    g_list = {};
    g_list.frame = &g_form;
    g_list.grid = kListGrid;
    g_list.task = 730;
    g_list.twenty = 22;
    g_list.one = 1;
    g_list.reserved = 24;
    return ReadRows();
}

}  // namespace

int KshDictFormProc(int event, intptr_t argument) {
    // The list control sees the event first; a nonzero answer means it is dealt with, and the
    // cases below are skipped.
    if (s_DSRX_Proc_(&g_list, event, argument) != 0) return 1;
    switch (event) {
        case kEventOpened:
            return Open() ? 0 : 1;
        case kToggleDeleted:
            g_v.showDeleted = g_v.showDeleted != 0 ? 0 : 1;
            ReadRows();
            return 0;
        case kEventClosing:
            CloseList();
            return 0;
        case kEventEsc:
        case kEventCancel:
            rt::XEndForm(kEventCancel);
            return 1;
        // An event from the grid itself counts as the choice and ends the form with kEventOk, the
        // one result SelectKshOrg accepts.
        case static_cast<int>(kListGrid):
            rt::XEndForm(kEventOk);
            return 1;
        default:
            return 0;
    }
}

int SelectKshOrg(MeroFD*, MeroFD* nameField, int32_t* record) {
    const CFormCallback callback(KshDictFormProc);
    const int end = rt::XRunForm(&g_form, &callback, &rt::g_meroModule);
    // The list's current row is the chosen one; it goes when the form closed, so it was read then.
    const bool chosen = end == kEventOk;
    // After a cancel neither the caller's record nor the name field is changed.
    if (chosen) {
        *record = g_row.rcd;
        if (nameField != nullptr) rt::XSetFldText(nameField, g_row.name);
    }
    // Does nothing if the closing event has already run it, since the data set pointer is then
    // null and the query is reset.
    CloseList();
    return chosen ? 1 : 0;
}

}  // namespace velta::estimates
