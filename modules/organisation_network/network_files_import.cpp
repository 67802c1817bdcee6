#include "network_files_import.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "bilingual.h"
#include "export_form.h"
#include "import_hooks.h"
#include "import_stop.h"
#include "lookups.h"
#include "named_query.h"
#include "network_files_io.h"
#include "network_files_record.h"
#include "network_tables.h"
#include "open_for_scope.h"
#include "statements.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/boxes.h"
#include "velta/exchange.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "write_failure.h"

namespace velta::network {

namespace {

using obligations::RunOnRecord;

constexpr int kChooseFile = 6;
constexpr int kChooseDirectory = 1;
constexpr int kFileText = 12549;
constexpr int8_t kAddition = 1;
constexpr int8_t kChange = 3;
constexpr const char* kInstitutionsCaption = "Импорт учреждений";
constexpr const char* kCorrectionsCaption = "Импорт изменений";

bool AskInstitutionsImport() {
    const bool russian = CurrentInfo().language == 1;
    return rt::XQueryBoxStr(russian ? "Вопрос:" : "Питання:", "%s", 0, 0,
                            russian ? "Произвести импорт учреждений?" : "Провести імпорт установ?") !=
           decl::maltorn::kAnswerNo;
}

// A new record number of the table; the kernel fills the buffer's number only when it is empty.
int32_t NewRecordNumber(TableDescr& table, int32_t& bufferNumber) {
    bufferNumber = 0;
    return maltorn::s_InsertRecordPrm_(&table, __FILE_NAME__, __LINE__);
}

// The treasury's four digits from its two halves.
void JoinTreasury() {
    std::snprintf(g_file.dku, sizeof g_file.dku, "%02u%02u", static_cast<unsigned>(static_cast<uint8_t>(g_file.udk)),
                  static_cast<unsigned>(static_cast<uint8_t>(g_file.vdk)));
}

int32_t SiteOfRecord() {
    const int32_t site = KshGetSiteByEdrpou(g_file.kokpo);
    return site != 0 ? site : static_cast<int32_t>(CurrentInfo().site);
}

// The organisation keeps the fund manager of the lower level number.
void KshAdjustImpKRK(int32_t organisation) {
    char stored[TextBytes(6)] = "";
    MeroFD param = DataField("pOrgRcd", &organisation, kTypeInt32);
    MeroFD result = DataField("sKRK", stored, kTypeText, 6);
    obligations::NamedQuery query(sql::kFileOrgKrk, {&param}, {&result});
    if (!query.Run() || !query.Next() || std::strcmp(rt::XStrTrim(stored), g_file.krk) == 0) return;
    const uint8_t fileLevel = KshGetLevByNetCd(static_cast<int32_t>(std::strtol(g_file.krk, nullptr, 10)));
    const uint8_t storedLevel = KshGetLevByNetCd(static_cast<int32_t>(std::strtol(stored, nullptr, 10)));
    if (fileLevel != 0 && storedLevel < fileLevel) PutText(g_file.krk, stored);
}

// The record's organisation updated or added; false when the write failed. The lookups that choose
// between update and insert read inside the write's savepoint.
bool ImportInstitution() {
    if (g_file.kpol == 0) return true;
    g_kshOrg.rcd = KshGetOrgByNetCd(g_file.kpol, g_export.importDate);
    JoinTreasury();
    g_kshOrg.cdSte = SiteOfRecord();
    g_kshOrg.grpRcd = 0;
    g_kshOrg.ptnRcd = KshGetPtnByEdrpou(g_file.kokpo);
    std::snprintf(g_file.krk, sizeof g_file.krk, "%lu", std::strtoul(g_file.krk, nullptr, 10));
    const bool dated = g_export.importDate != 0;
    MeroFD start = DataField("prmDtBeg", &g_export.importDate, kTypeDate);
    if (g_kshOrg.rcd != 0 && KshOrgExistsByKeys(g_file.kokpo) != 0) {
        KshAdjustImpKRK(g_kshOrg.rcd);
        return RunOnRecord(dated ? sql::kUpdateFileOrgDated : sql::kUpdateFileOrg, g_kshOrgTable, {&start}, {},
                           NetworkFileFields());
    }
    g_kshOrg.rcd = NewRecordNumber(g_kshOrgTable, g_kshOrg.rcd);
    return RunOnRecord(dated ? sql::kInsertFileOrgDated : sql::kInsertFileOrg, g_kshOrgTable, {&start}, {},
                       NetworkFileFields());
}

// A correction of an accepted organisation starts from its accepted row; an addition takes the
// site of its EDRPOU. False when the write failed.
bool ImportOrgCorrection() {
    if (g_file.kpol == 0) return true;
    uint8_t pending = 0;
    g_kshOrgEdt.org.rcd = KshGetPendingOrgByEdrpou(g_file.kokpo, &pending);
    if (g_kshOrgEdt.org.rcd == 0) g_kshOrgEdt.org.rcd = NewRecordNumber(g_kshOrgTable, g_kshOrg.rcd);
    JoinTreasury();
    g_kshOrgEdt.org.cdSte = SiteOfRecord();
    g_kshOrgEdt.oper = KshGetOrgByEdrpou(g_file.kokpo) != 0 ? kChange : kAddition;
    const sql::Statement& statement = pending != 0                  ? sql::kUpdateCorrection
                                      : g_kshOrgEdt.oper == kChange ? sql::kCorrectionOfAccepted
                                                                    : sql::kInsertCorrection;
    return RunOnRecord(statement, g_kshOrgEdtTable, {}, {}, NetworkFileFields());
}

bool ImportLinkCorrection() {
    if (g_file.kpol == 0 || g_file.kfk == 0) return true;
    int32_t organisation = KshGetAnyOrgByNetCd(g_file.kpol);
    if (organisation == 0) return true;
    g_orgKvv.rcd = NewRecordNumber(g_kshOrgKvvTable, g_orgKvv.rcd);
    MeroFD owner = DataField("pOrgRcd", &organisation, kTypeInt32);
    return RunOnRecord(sql::kInsertLinkCorrection, g_kshOrgKvvTable, {&owner}, {}, NetworkFileFields());
}

// A file beside the chosen one, when it is there; false when its import stopped.
bool ImportBeside(const char* layout, const FilePath& path, const char* caption, TableDescr& table,
                  const std::function<bool()>& write) {
    const LayoutReader file(layout, path.text);
    return !file.Open() || ImportRecords(file, path.text, caption, table, write);
}

}  // namespace

int KshImportInstitutions() {
    g_export.importDate = maltorn::s_GetSrvDateTime_(0);
    if (!RunImportDateForm() || !AskInstitutionsImport()) return 0;
    rt::EnvLinkScope link;
    FilePath path;
    if (!ChooseFile(path, kChooseFile, kFileText)) return 1;
    {
        const LayoutReader file("QZSYS:EXT\\KSH\\KSHORG.EXT", path.text);
        // The file the user chose is not passed over in silence.
        if (!file.Open()) {
            obligations::ShowUnopenedFile(path.text);
            return 1;
        }
        if (!ImportRecords(file, path.text, kInstitutionsCaption, g_kshOrgTable, ImportInstitution)) return 1;
    }
    // The companion is only read through, so the universal import's record hook sees it.
    ImportBeside("QZSYS:EXT\\KSH\\FMEREGA.EXT", DbfBeside(path.text, "FMEREGA"), kInstitutionsCaption, g_kshOrgTable,
                 [] { return true; });
    return 1;
}

int KshImportCorrections() {
    obligations::OpenForScope open(&g_kshOrgEdtTable);
    // The import and the check that no change is pending are one transaction.
    rt::TableTransaction transaction(&g_kshOrgEdtTable);
    if (!transaction.IsOpen()) return 1;
    if (rt::XNotEmpty(&g_kshOrgEdtTable) != 0) {
        rt::XMessBoxStr("Ошибка", "%s", 0, 0, "Есть неподтвержденные изменения.");
        return 1;
    }
    rt::EnvLinkScope link;
    FilePath directory;
    if (!ChooseFile(directory, kChooseDirectory, kFileText)) return 1;
    // Both files or neither: a file that stops leaves the corrections as they were.
    if (ImportBeside("QZSYS:EXT\\KSH\\ORGCOR.EXT", DbfInDirectory(directory.text, "_FPOCOR"), kCorrectionsCaption,
                     g_kshOrgEdtTable, ImportOrgCorrection) &&
        ImportBeside("QZSYS:EXT\\KSH\\MRGCOR.EXT", DbfInDirectory(directory.text, "_FMRGCOR"), kCorrectionsCaption,
                     g_kshOrgEdtTable, ImportLinkCorrection) &&
        transaction.Commit() != 1)
        obligations::TellNotSaved();
    return 1;
}

}  // namespace velta::network
