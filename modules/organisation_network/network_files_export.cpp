/*
 * Writes the files of the network export, one writer per file, and holds the date, KVK and site
 * filters that the change exports use too. KshExportNetwork gathers the choices from the form,
 * then the directory and the site switch, and hands the directory to the writers; the remaining
 * choices reach them through g_export and g_window. A writer opens its layout, brings its rows
 * into the shared g_file, writes them and finishes the file. A file that fails does not keep the
 * others from being made, but the export then answers -1.
 */
#include "network_files_export.h"

#include <algorithm>
#include <cstring>

#include "export_form.h"
#include "lookups.h"
#include "named_query.h"
#include "open_for_scope.h"
#include "organisation_page.h"
#include "statements.h"
#include "velta/indicator.h"
#include "velta/module.h"
#include "velta/site.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "window_values.h"

namespace velta::network {

namespace {

using obligations::NamedQuery;

constexpr int kChooseDirectory = 1;
constexpr int kDirectoryText = 12549;
constexpr size_t kNameChars = 255;
constexpr uint32_t kOracleServer = 2;

// Indexed by NetworkFile, so the paths must stand in the order of that enumeration; a swapped pair
// would write a file with another file's layout.
const char* const kLayouts[kNetworkFiles] = {"QZSYS:EXT\\KSH\\F_FIO.EXT",  "QZSYS:EXT\\KSH\\KMIN.EXT",
                                             "QZSYS:EXT\\KSH\\KSHORG.EXT", "QZSYS:EXT\\KSH\\FMEREGA.EXT",
                                             "QZSYS:EXT\\KSH\\ORGCOR.EXT", "QZSYS:EXT\\KSH\\MRGCOR.EXT"};

std::vector<MeroFD*> Fields(std::initializer_list<const char*> names) {
    std::vector<MeroFD*> fields;
    for (const char* name : names) fields.push_back(NetworkFileField(name));
    return fields;
}

// The statement's rows into the exchange fields of those names, each written as a record.
bool WriteRows(const LayoutWriter& writer, NamedQuery& query, std::initializer_list<const char*> names) {
    for (MeroFD* field : Fields(names)) query.Results().Add(field);
    if (!query.Run()) return false;
    bool written = true;
    while (query.Next()) {
        // Set after each Next because IMPORG_RM can be among the query's own fields, as in
        // FMEREGA, and the current site's value is the one to be written.
        g_file.rm = static_cast<int8_t>(KshGetRMByCdSte(rt::XSite()));
        // Write runs before the earlier result is tested, so a failed row does not stop the rest,
        // and the result still stays false.
        written = writer.Write() && written;
    }
    return written;
}

// One signatory: their row's post and name.
bool WriteSignatory(const LayoutWriter& writer, const char* which, const char* post, const char* name) {
    PutText(g_file.pidpys, which);
    PutText(g_file.nposad, post);
    PutText(g_file.name, name);
    g_file.posada = 1;
    return writer.Write();
}

// The organisation passes the site filter of the network file.
bool OfThisSite(const OrgRecord& org, const std::vector<int32_t>& siteNetCodes) {
    // With all sites chosen, kpol must be in the list; on a system that is not multi-site every
    // organisation passes. Otherwise the organisation either has the site's own code or names it
    // in krk: with own code 120, a row with kpol 120 passes, and so does one with kpol 345 and krk
    // "120".
    if (g_window.siteAll != 0) return Contains(siteNetCodes, org.kpol);
    if (!rt::XMultiSite()) return true;
    char krk[TextBytes(6)];
    PutText(krk, org.krk);
    return std::strcmp(rt::XStrTrim(krk), g_window.myNetCodeText) == 0 || org.kpol == g_window.myNetCode;
}

}  // namespace

FilePath ExportPath(const char* directory, NetworkFile file) { return DbfInDirectory(directory, g_export.names[file]); }

bool FileChosen(NetworkFile file) { return g_export.on[file] != 0; }

bool NoKvkChosen() {
    char kvk[TextBytes(10)];
    // The trimming is done on a copy, so the form's value stays as typed; blanks alone count as no
    // KVK.
    PutText(kvk, g_export.kvk);
    return *rt::XStrTrim(kvk) == '\0';
}

bool HasChosenKvk(const OrgRecord& org) {
    char kvk[TextBytes(10)];
    char chosen[TextBytes(10)];
    PutText(kvk, org.kvk);
    PutText(chosen, g_export.kvk);
    // Trailing blanks do not count, so "011" followed by blanks equals "011".
    return std::strcmp(rt::RTrim(kvk), rt::RTrim(chosen)) == 0;
}

bool TakenOnExportDate(const OrgRecord& org) {
    // Both ends count, and a dtEnd of 0 means still open. For export date 100, the periods 90 to
    // 100 and 100 to 0 are taken; 90 to 99 and 101 to 0 are not.
    return org.dtBeg <= g_export.date && (org.dtEnd == 0 || org.dtEnd >= g_export.date) && HasChosenKvk(org);
}

std::vector<int32_t> SiteList(const obligations::Statement& statement, const char* column) {
    int32_t value = 0;
    MeroFD site = DataField("FlagsUnoOpStOnD", &g_window.site, kTypeInt32);
    MeroFD result = DataField(column, &value, kTypeInt32);
    NamedQuery query(statement, {&site}, {&result});
    std::vector<int32_t> list;
    // A query that fails or finds nothing gives an empty list, and Contains then lets no
    // organisation through.
    if (query.Run())
        while (query.Next()) list.push_back(value);
    return list;
}

bool Contains(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

int KshExpFIO(const char* directory) {
    rt::EnvLinkScope link;
    LayoutWriter writer(kLayouts[kFioFile], ExportPath(directory, kFioFile).text);
    if (!writer.Ready("Не удалось создать файл F_FIO.DBF")) return 0;
    int32_t site = rt::XSite();
    char head[TextBytes(kNameChars)] = "", headPost[TextBytes(kNameChars)] = "";
    char accountant[TextBytes(kNameChars)] = "", accountantPost[TextBytes(kNameChars)] = "";
    MeroFD param = DataField("Dalpin_Rcd", &site, kTypeInt32);
    MeroFD results[] = {DataField("SteFRM_RkFIO", head, kTypeText, kNameChars),
                        DataField("SteFRM_RkDol", headPost, kTypeText, kNameChars),
                        DataField("SteFRM_FnFIO", accountant, kTypeText, kNameChars),
                        DataField("SteFRM_FnDol", accountantPost, kTypeText, kNameChars)};
    NamedQuery query(sql::kSignatories, {&param}, results);
    if (!query.Run()) return 0;
    // No row is not a failure: the file is finished without records. With a row, the second
    // signatory is written only after the first succeeded.
    const bool written = !query.Next() || (WriteSignatory(writer, "Перший", headPost, head) &&
                                           WriteSignatory(writer, "Другий", accountantPost, accountant));
    return writer.Finish() && written ? 1 : 0;
}

int KshExpKMIN(const char* directory) {
    rt::EnvLinkScope link;
    LayoutWriter writer(kLayouts[kKminFile], ExportPath(directory, kKminFile).text);
    if (!writer.Ready("Не удалось создать файл KMIN.DBF")) return 0;
    int32_t site = rt::XSite();
    MeroFD param = DataField("CrtFrm_RCD", &site, kTypeInt32);
    NamedQuery query(rt::XSystemInfo().serverType == kOracleServer ? sql::kFirmCardOracle : sql::kFirmCard, {&param},
                     std::initializer_list<MeroFD*>{});
    for (MeroFD* field :
         Fields({"IMPORG_POLUT", "IMPORG_NPOP", "IMPORG_KVK", "IMPORG_ADRES", "IMPORG_TEL", "IMPORG_PRIM"}))
        query.Results().Add(field);
    if (!query.Run()) return 0;
    bool written = true;
    // One record at most, from the first row; without a row the file is finished empty and still
    // counts as written.
    if (query.Next()) {
        g_file.gl = 0;
        g_file.ss = 0;
        written = writer.Write();
    }
    return writer.Finish() && written ? 1 : 0;
}

int KshExpFPO(const char* directory) {
    rt::EnvLinkScope link;
    LayoutWriter writer(kLayouts[kFpoFile], ExportPath(directory, kFpoFile).text);
    if (!writer.Ready("Не удалось создать файл FPO.DBF")) return 0;
    // Read once before the loop; with the switch off the list stays empty and OfThisSite does not
    // consult it.
    const std::vector<int32_t> siteNetCodes =
        g_window.siteAll != 0 ? SiteList(sql::kSiteNetCodes, "KSHORGKPOL") : std::vector<int32_t>{};
    obligations::OpenForScope open(&g_kshOrgTable);
    g_file.rm = static_cast<int8_t>(KshGetRMByCdSte(rt::XSite()));
    CIndic indicator("Экспорт в DBF ...", static_cast<int32_t>(rt::YRecCount(&g_kshOrgTable)));
    bool written = true;
    int32_t done = 0;
    for (rt::XTop(&g_kshOrgTable); rt::XNext(&g_kshOrgTable) != 0;) {
        if (!TakenOnExportDate(g_kshOrg) || !OfThisSite(g_kshOrg, siteNetCodes)) continue;
        FillFromOrganisation(g_kshOrg, g_export.date);
        written = writer.Write() && written;
        CIndic::Redraw(++done);
    }
    CIndic::Close();
    return writer.Finish() && written ? 1 : 0;
}

int KshExpFMEREGA(const char* directory) {
    rt::EnvLinkScope link;
    LayoutWriter writer(kLayouts[kFmeregaFile], ExportPath(directory, kFmeregaFile).text);
    if (!writer.Ready("Не удалось создать файл FMEREGA.DBF")) return 0;
    MeroFD date = DataField("pDate", &g_export.date, kTypeDate);
    // The choice of rows lies in the statement and its parameters: unlike in KshExpFPO, nothing is
    // filtered here, and WriteRows writes each row it gets.
    NamedQuery query(sql::kExecutorRows,
                     {&date, WindowField("prmKshSelKRK"), ExportFormField("KshChanHistoryDate"),
                      ExportFormField("KshChanHistoryKVK")},
                     std::initializer_list<MeroFD*>{});
    const bool written =
        WriteRows(writer, query,
                  {"IMPORG_RM", "IMPORG_KVK", "IMPORG_KOBL", "IMPORG_KPOL", "IMPORG_BUDGET", "IMPORG_KFK",
                   "IMPORG_KEKV", "IMPORG_SUMA", "IMPORG_MFO", "IMPORG_NLS", "IMPORG_DOK", "IMPORG_KS", "IMPORG_IPS"});
    return writer.Finish() && written ? 1 : 0;
}

int KshExpEmptyCor(const char* directory) {
    int result = 1;
    // The files are finished without a record. Scope and writer end with each turn, before the
    // next file is begun.
    for (NetworkFile file : {kFpoCorFile, kFmrgCorFile}) {
        if (!FileChosen(file)) continue;
        rt::EnvLinkScope link;
        LayoutWriter writer(kLayouts[file], ExportPath(directory, file).text);
        if (!writer.Ready("Не удалось создать DBF файл") || !writer.Finish()) result = 0;
    }
    return result;
}

bool WriteNetworkFiles(const char* directory) {
    using Writer = int (*)(const char*);
    constexpr struct {
        NetworkFile file;
        Writer writer;
    } kWriters[] = {
        {kFioFile, KshExpFIO}, {kKminFile, KshExpKMIN}, {kFpoFile, KshExpFPO}, {kFmeregaFile, KshExpFMEREGA}};
    bool written = true;
    for (const auto& entry : kWriters)
        if (FileChosen(entry.file)) written = entry.writer(directory) != 0 && written;
    return written;
}

int KshExportNetwork() {
    if (!RunExportForm(kNetworkExport)) return 0;
    if (NoKvkChosen()) return -2;
    FilePath directory;
    if (!ChooseFile(directory, kChooseDirectory, kDirectoryText)) return 0;
    ReadSiteSwitch();
    const bool written = WriteNetworkFiles(directory.text);
    // KshExpEmptyCor stands first so that the empty correction files are made even when a network
    // file failed.
    return KshExpEmptyCor(directory.text) != 0 && written ? 1 : -1;
}

const char* NetworkFileLayout(NetworkFile file) { return kLayouts[file]; }

}  // namespace velta::network
