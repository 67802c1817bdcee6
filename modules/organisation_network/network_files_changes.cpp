/*
 * Writes the correction files of organisations and links after the ordinary network files, taking
 * the organisations either from the pending rows or from the history of accepted changes. Both
 * entry points go through ExportCorrections, which settles the form, the KVK, the directory and
 * the site switch before a writer runs, since the writers read these choices from g_export and
 * g_window. Each record is assembled in the shared g_file and then written, so filling and writing
 * have to stay paired.
 */
#include "network_files_changes.h"

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "export_form.h"
#include "lookups.h"
#include "named_query.h"
#include "network_files_export.h"
#include "open_for_scope.h"
#include "organisation_page.h"
#include "statements.h"
#include "velta/dates.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "window_values.h"

namespace velta::network {

namespace {

using obligations::NamedQuery;

constexpr int kChooseDirectory = 1;
constexpr int kDirectoryText = 9738;
// Written to kk as the kind of the correction record. A pending row's oper is written unchanged,
// so its codes must agree with these: an oper of 3 is a change and brings a record of kind 2 with
// it.
constexpr int8_t kAdded = 1;
constexpr int8_t kBeforeChange = 2;
constexpr int8_t kChanged = 3;
constexpr int8_t kClosed = 4;
constexpr const char* kCorrectionFailure = "Не удалось создать DBF файл";

int32_t Site() { return static_cast<int32_t>(CurrentInfo().site); }

// With the all-sites switch on, the site must be in the list, so an empty list admits none; with
// it off, the list is ignored and the current site alone passes.
bool OfSite(int32_t site, const std::vector<int32_t>& sites) {
    return g_window.siteAll != 0 ? Contains(sites, site) : site == Site();
}

std::vector<int32_t> SitesOfSiteList() {
    return g_window.siteAll != 0 ? SiteList(sql::kSiteOrgSites, "KshOrgCdSte") : std::vector<int32_t>{};
}

bool WriteState(const OrgRecord& org, int8_t kind, uint16_t date, const LayoutWriter& writer) {
    FillFromOrganisation(org, date);
    // Taken from the current site, not from the organisation's cdSte.
    g_file.rm = static_cast<int8_t>(KshGetRMByCdSte(Site()));
    g_file.kk = kind;
    return writer.Write();
}

// The pending rows of the site open on the export date with its KVK; a change is preceded by the
// accepted state it changes.
bool ExportPendingRows(const char* directory) {
    rt::EnvLinkScope link;
    LayoutWriter writer(NetworkFileLayout(kFpoCorFile), ExportPath(directory, kFpoCorFile).text);
    if (!writer.Ready(kCorrectionFailure)) return false;
    const std::vector<int32_t> sites = SitesOfSiteList();
    obligations::OpenForScope openPending(&g_kshOrgEdtTable);
    // KshFillOrgExp searches the accepted table without opening it, so it has to be open during
    // the loop.
    obligations::OpenForScope openAccepted(&g_kshOrgTable);
    bool written = true;
    for (rt::XTop(&g_kshOrgEdtTable); rt::XNext(&g_kshOrgEdtTable) != 0;) {
        const OrgEdtRecord row = g_kshOrgEdt;
        if (!OfSite(row.org.cdSte, sites) || !TakenOnExportDate(row.org)) continue;
        // The call stands before && so that an earlier failure does not skip the later records.
        if (row.oper == kChanged) written = KshFillOrgExp(row.org.rcd, kBeforeChange, writer) != 0 && written;
        written = WriteState(row.org, row.oper, g_export.date, writer) && written;
    }
    return writer.Finish() && written;
}

struct HistoryValue {
    std::string column;
    std::string text;
    int32_t number;
    uint16_t date;
};

// The organisation's accepted changes of the export date, in the order they were made.
std::vector<HistoryValue> ChangesOfDay(int32_t organisation) {
    char column[TextBytes(50)] = "", text[TextBytes(255)] = "";
    int32_t number = 0;
    uint16_t date = 0;
    uint16_t day = g_export.date;
    uint16_t nextDay = rt::XDateAdd(day, 1);
    MeroFD params[] = {DataField("pOrgRcd", &organisation, kTypeInt32), DataField("pDay", &day, kTypeDate),
                       DataField("pNextDay", &nextDay, kTypeDate)};
    MeroFD results[] = {DataField("sHisField", column, kTypeText, 50), DataField("sHisStr", text, kTypeText, 255),
                        DataField("sHisNum", &number, kTypeInt32), DataField("sHisDate", &date, kTypeDate)};
    NamedQuery query(sql::kHistoryOfDay, {&params[0], &params[1], &params[2]}, results);
    // Next refills the same buffers, so each row is copied out.
    std::vector<HistoryValue> changes;
    if (query.Run())
        while (query.Next()) changes.push_back({rt::XStrTrim(column), text, number, date});
    return changes;
}

// The organisation as it was before the changes: the earliest old value of each column wins.
OrgRecord StateBefore(OrgRecord org, const std::vector<HistoryValue>& changes) {
    // Walking from the newest change to the oldest lets older values overwrite newer ones. If kpol
    // went from 10 to 20 to 30 in one day, the old values are 10 and 20; 20 is put first, then 10,
    // which stays. Columns without a change keep their present value.
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
        const std::string& column = change->column;
        const char* text = change->text.c_str();
        if (column == "KshOrg_KVK") PutText(org.kvk, text);
        if (column == "KshOrg_Rgn") org.rgn = change->number;
        if (column == "KshOrg_KPOL") org.kpol = change->number;
        if (column == "KshOrg_DKU") org.dku = change->number;
        if (column == "KshOrg_SRK") org.srk = static_cast<int8_t>(change->number);
        if (column == "KshOrg_KRK") PutText(org.krk, text);
        if (column == "KshOrg_ShNm") PutText(org.shNm, text);
        if (column == "KshOrg_EDRPOU") PutText(org.edrpou, text);
        if (column == "KshOrg_Nm") PutText(org.nm, text);
    }
    return org;
}

// Every organisation of the KVK opened, closed or changed on the export date.
bool ExportHistoryRows(const char* directory) {
    rt::EnvLinkScope link;
    LayoutWriter writer(NetworkFileLayout(kFpoCorFile), ExportPath(directory, kFpoCorFile).text);
    if (!writer.Ready(kCorrectionFailure)) return false;
    obligations::OpenForScope open(&g_kshOrgTable);
    const uint16_t today = maltorn::s_GetSrvDateTime_(0);
    bool written = true;
    for (rt::XTop(&g_kshOrgTable); rt::XNext(&g_kshOrgTable) != 0;) {
        const OrgRecord org = g_kshOrg;
        if (!HasChosenKvk(org)) continue;
        // The checks are independent, so one organisation can give several records: opened and
        // changed on the export date, it gives kinds 1, 3 and 2. The export date picks the rows,
        // while WriteState is given the server's date.
        if (org.dtBeg == g_export.date) written = WriteState(org, kAdded, today, writer) && written;
        if (org.dtEnd == g_export.date) written = WriteState(org, kClosed, today, writer) && written;
        const std::vector<HistoryValue> changes = ChangesOfDay(org.rcd);
        if (changes.empty()) continue;
        written = WriteState(org, kChanged, today, writer) && written;
        written = WriteState(StateBefore(org, changes), kBeforeChange, today, writer) && written;
    }
    return writer.Finish() && written;
}

// The answer 2 needs a settings row whose flag is exactly 1; anything else gives 1.
uint8_t BudgetKind() {
    int32_t flags = 0;
    MeroFD result = DataField("KshNst_OrgFlg", &flags, kTypeInt32);
    NamedQuery query(sql::kNetworkSettings, {}, {&result});
    return query.Run() && query.Next() && flags == 1 ? 2 : 1;
}

int ExportCorrections(bool history) {
    if (!RunExportForm(kChangeExport)) return 0;
    if (NoKvkChosen()) return -1;
    FilePath directory;
    if (!ChooseFile(directory, kChooseDirectory, kDirectoryText)) return 1;
    ReadSiteSwitch();
    // The outcome of the network files is not part of the result; from here on a failed correction
    // file turns it to 0, and a failed organisation file ends the run before the links.
    WriteNetworkFiles(directory.text);
    if (FileChosen(kFpoCorFile) && !(history ? ExportHistoryRows(directory.text) : ExportPendingRows(directory.text)))
        return 0;
    if (FileChosen(kFmrgCorFile) && KshExpLinkCor(directory.text) == 0) return 0;
    return 1;
}

}  // namespace

int KshFillOrgExp(int32_t organisation, int8_t kind, const LayoutWriter& writer) {
    // Overwrites the shared g_kshOrg: it is cleared so that the record number is the one value set
    // for the search.
    g_kshOrg = {};
    g_kshOrg.rcd = organisation;
    rt::XSelectIndex(&g_kshOrgTable, 1);
    if (rt::XFastGetKey(&g_kshOrgTable, __FILE_NAME__, __LINE__) == 0) return 0;
    return WriteState(g_kshOrg, kind, maltorn::s_GetSrvDateTime_(0), writer) ? 1 : 0;
}

int KshExpLinkCor(const char* directory) {
    rt::EnvLinkScope link;
    LayoutWriter writer(NetworkFileLayout(kFmrgCorFile), ExportPath(directory, kFmrgCorFile).text);
    if (!writer.Ready(kCorrectionFailure)) return 0;
    const std::vector<int32_t> sites = SitesOfSiteList();
    int32_t site = 0;
    MeroFD siteField = DataField("Cdste", &site, kTypeInt32);
    NamedQuery query(BudgetKind() == 2 ? sql::kPendingProgrammeLinks : sql::kPendingExecutorLinks, {}, {&siteField});
    for (const char* name : {"IMPORG_KVK", "IMPORG_KOBL", "IMPORG_KPOL", "IMPORG_BUDGET", "IMPORG_KFK", "IMPORG_KK"})
        query.Results().Add(NetworkFileField(name));
    if (!query.Run()) return 0;
    // The query fills six fields of g_file, which may still hold an organisation or another file's
    // record; without the clearing those old values would go into the link records.
    g_file = {};
    bool written = true;
    while (query.Next()) {
        // HasChosenKvk takes an organisation, so the link's KVK is put into an empty one to be
        // compared by the same rule.
        OrgRecord org{};
        PutText(org.kvk, g_file.kvk);
        if (!OfSite(site, sites) || !HasChosenKvk(org)) continue;
        g_file.rm = static_cast<int8_t>(KshGetRMByCdSte(Site()));
        g_file.dok = g_export.date;
        g_file.ips = 1;
        written = writer.Write() && written;
    }
    return writer.Finish() && written ? 1 : 0;
}

int KshExportChanges() { return ExportCorrections(false); }

int KshExportChangeHistory() { return ExportCorrections(true); }

}  // namespace velta::network
