/*
 * Opens the current document's rows in a detail window, or its header in a form. All work goes
 * through the shared record buffers g_tervane and g_kshChanges: they are reloaded from the list or
 * cleared for a new document, changed by the form and then written. An existing header is locked
 * from before the form until after the save.
 */
#include "list_edit.h"

#include "annual_sums.h"
#include "bilingual.h"
#include "card_file_change.h"
#include "certificate_header_form.h"
#include "document_forms.h"
#include "estimate_header_form.h"
#include "estimate_tables.h"
#include "header_writers.h"
#include "import_run.h"
#include "list_blocks.h"
#include "module_fields.h"
#include "settings.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/numbering.h"
#include "velta/boxes.h"
#include "velta/proc.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/tables.h"
#include "working_rows.h"

namespace velta::estimates {

namespace {

using obligations::Bilingual;
using obligations::InLanguage;

constexpr int16_t kEstimateCode = 338;
constexpr int16_t kChangeCode = 336;
constexpr uint8_t kEstimateRows = 1;
constexpr uint8_t kChangeRows = 2;

rt::Proxy<decl::brisel::s_DeleteDocNumber_> s_DeleteDocNumber_;

constexpr Bilingual kTransferTitle = {"Внимание! Вопрос:", "Увага! Запитання:"};
constexpr Bilingual kTransfer = {"Перенести суммы из годовой сметы ?", "Перенести суми з річного кошторису ?"};

// A monthly estimate may take the year sums of its annual estimate.
void OfferAnnualSums() {
    // Offered only when ReadDetailKind is not 0, the estimate's own detail is 0 and GetCheckSumY
    // gives exactly 1. It runs after the header was saved, as the transfer needs the key of the
    // target estimate.
    if (ReadDetailKind() == 0 || g_tervane.detail != 0 || GetCheckSumY() != 1) return;
    // A result of 0 means there is no annual estimate to take from, so no question is asked.
    const int32_t annual = GetAnnualEstimate();
    if (annual != 0 && rt::XQueryBoxStr(InLanguage(kTransferTitle), InLanguage(kTransfer), 0, 0) == kEventOk)
        TransferAnnualSums(annual, g_tervane.rcd);
}

int EditEstimate(bool isNew) {
    if (isNew) {
        // Clearing the buffer keeps values of the estimate last read out of the new one.
        g_tervane = {};
        g_tervane.cdDoc = kEstimateCode;
        g_tervane.krk = g_values.myNetCd;
    }
    const uint8_t listMode = static_cast<uint8_t>(g_lists.window);
    const HeaderFormParams params = {isNew, g_lists.mayNotEdit, listMode};
    if (RunEstimateHeaderForm(params) == kEventOk) {
        // Records the window in which the header was saved: 1 for the expenditure window, 0 for
        // the estimates window.
        g_tervane.mov = static_cast<int8_t>(listMode);
        if (SaveEstimateHeader(isNew) == 0) return 0;
        OfferAnnualSums();
    }
    // A cancelled form comes here too, so the list is positioned by the key in the buffer in both
    // cases.
    PositionEstimateList(g_tervane.rcd);
    return 1;
}

int EditCertificate(bool isNew) {
    if (isNew) {
        g_kshChanges = {};
        // Ties the certificate to its estimate; EditListDocument has just reloaded g_tervane, so
        // this is the list's current one.
        g_kshChanges.kshRcd = g_tervane.rcd;
        g_kshChanges.krk = g_values.myNetCd;
        g_kshChanges.cdDoc = kChangeCode;
    }
    const CertificateFormParams params = {isNew, g_lists.mayNotEdit, g_lists.month};
    // Cancelling counts as success, and the list needs no refresh because nothing was written.
    if (RunCertificateHeaderForm(params) != kEventOk) return 1;
    const int32_t certificate = g_kshChanges.rcd;
    // A statement that fails says so itself; the form's numbering kept a new certificate's number,
    // which it then no longer takes.
    if ((isNew ? g_certificateHeader.Insert(certificate) : g_certificateHeader.Update(certificate)) == 0) {
        if (isNew) s_DeleteDocNumber_(kChangeCode, g_kshChanges.rcdNmr, g_kshChanges.dt);
        return 0;
    }
    RefreshChangeList();
    return 1;
}

}  // namespace

int OpenDocumentRows(bool isChange) {
    if ((isChange ? ReloadCurrentChange() : ReloadCurrentEstimate()) == 0) return 0;
    if (isChange) {
        // The working rows must be built before the detail window runs; the second argument tells
        // certificate rows (2) from estimate rows (1).
        BuildTmpD(g_kshChanges.rcd, kChangeRows, 0);
        RunChangeDetail();
    } else {
        BuildTmpD(g_tervane.rcd, kEstimateRows, 0);
        RunEstimateDetail();
    }
    return 1;
}

int EditListDocument(bool isNew, bool isChange) {
    if (isChange) {
        if (ReloadCurrentEstimate() == 0) return 0;
        // Either flag is enough: glPlan 0 with orPlan 1 passes, and only 0 in both refuses. This
        // applies to editing an existing certificate as well as to adding one.
        if (g_tervane.glPlan == 0 && g_tervane.orPlan == 0) {
            rt::XMessBoxStr("Ошибка",
                            "Изменение может быть добавлено только к сметам со статусами Главный или Первоначальный", 0,
                            0);
            return 0;
        }
    }
    TableDescr* base = isChange ? &g_kshChangesTable : &g_tervaneTable;
    // A new document has no stored record yet, so there is nothing to reload or lock.
    if (!isNew) {
        if ((isChange ? ReloadCurrentChange() : ReloadCurrentEstimate()) == 0) return 0;
        if (maltorn::s_LockRecordPrm_(base, __FILE_NAME__, __LINE__) == 0) return 0;
    }
    const int result = isChange ? EditCertificate(isNew) : EditEstimate(isNew);
    if (!isNew) maltorn::s_UnlockRecordPrm_(base, __FILE_NAME__, __LINE__);
    return result;
}

}  // namespace velta::estimates
