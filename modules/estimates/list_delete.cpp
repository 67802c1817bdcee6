/*
 * Deletes the current estimate or change certificate once a chain of checks and the user's
 * confirmation allow it. DeleteListDocument reads the record again, locks it and passes it to the
 * path for its kind, and the lock is released whatever the outcome. Each path checks first, then
 * asks, then calls DeleteChecked, which opens the transaction and repeats the checks that may have
 * become outdated. Lists are refreshed and a certificate's number is given back only after the
 * commit.
 */
#include "list_delete.h"

#include <cstdio>
#include <initializer_list>
#include <string>

#include "bilingual.h"
#include "document_delete.h"
#include "estimate_tables.h"
#include "list_blocks.h"
#include "list_statements.h"
#include "module_fields.h"
#include "named_query.h"
#include "statement_ids.h"
#include "velta/abi/procs/holven.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/numbering.h"
#include "velta/abi/procs/peldor.h"
#include "velta/boxes.h"
#include "velta/module.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/tables.h"
#include "write_failure.h"

namespace velta::estimates {

namespace {

namespace kavune = decl::kavune;
using obligations::Bilingual;
using obligations::InLanguage;

constexpr int16_t kEstimateCode = 338;
constexpr int16_t kChangeCode = 336;
using decl::maltorn::kAnswerYes;
constexpr int kSiteData = 34;
constexpr int8_t kApproved = 1;

constexpr Bilingual kWarning = {"Внимание!", "Увага!"};
constexpr Bilingual kApprovedEstimate = {"Невозможно удалить утвержденную смету!",
                                         "Неможливо видалити ухвалений кошторис!"};
constexpr Bilingual kPostedEstimate = {
    "Документ содержит строки,\\nпроведенные в главную книгу.\\nУдаление отменено.",
    "Документ містить рядки,\\nщо були проведені у головну книгу.\\nВидалення відмінено!"};
constexpr Bilingual kHasChanges = {"Невозможно удалить смету. \\n По ней есть изменения!",
                                   "Неможливо видалити кошторис. \\n По ньому є зміни!"};
constexpr const char* kChangesOfOthers =
    "Невозможно удалить смету! \\n По ней есть изменения, введеные другими организациями.";
constexpr Bilingual kDeleteEstimate = {"Удалить смету и все её данные?", "Видалити кошторис та всі його дані?"};
constexpr Bilingual kApprovedChange = {"Невозможно удалить утвержденную справку изменений сметы!",
                                       "Неможливо видалити ухвалену довідку змін кошторису!"};
constexpr Bilingual kPostedChange = {"Документ содержит строки,\\nпроведенные в главную книгу.\\nУдаление отменено!",
                                     kPostedEstimate.ukrainian};
constexpr Bilingual kDeleteChange = {"Удалить изменения к смете и все её данные?",
                                     "Видалити зміни до кошторису та всі його дані?"};

constexpr Bilingual kForeignRows = {
    "<center><b>Смета содержит данные, введеные другими организациями!</b></center>",
    "<center><b>Кошторис містить дані, які були введені іншими організаціями!</b></center>"};
constexpr Bilingual kNoAccess = {"- нет доступа к данным!", "- не має доступ до даних!"};
constexpr Bilingual kCannotDelete = {"У вас нет доступа к данным. Удаление невозможно!",
                                     "Ви не маєте доступу до даних. Видалення неможливо!"};
constexpr Bilingual kGoOn = {"Продолжить удаление ?", "Видаляти далі ?"};

rt::Proxy<decl::peldor::f_Entry_GetDocStt_> f_Entry_GetDocStt_;
rt::Proxy<decl::holven::f_GetAccessObject_> f_GetAccessObject_;
rt::Proxy<decl::brisel::s_DeleteDocNumber_> s_DeleteDocNumber_;
rt::Proxy<kavune::s_DSRX_Refresh_> s_DSRX_Refresh_;
rt::Proxy<kavune::f_HintOpen_> f_HintOpen_;
rt::Proxy<kavune::f_HintClear_> f_HintClear_;
rt::Proxy<kavune::f_HintStr_> f_HintStr_;
rt::Proxy<kavune::f_HintClose_> f_HintClose_;
rt::Proxy<kavune::s_DisplayProtocol_> s_DisplayProtocol_;

// Tells the user why the document stays; answers true for the caller's refusal.
bool Refuse(const Bilingual& text) {
    obligations::ShowWarning(text);
    return true;
}

// Any answer other than kAnswerYes counts as a no.
bool Confirmed(const Bilingual& question) {
    return rt::XQueryBoxStr(InLanguage(kWarning), InLanguage(question), 0, 0) == kAnswerYes;
}

// Asks for the ledger state of one row after another and stops at the first that is not 0. The
// entries are looked up by document code, document and row together, so the code must match the
// kind: 336 for a certificate, 338 for an estimate.
bool AnyRowPosted(bool isChange, int32_t document) {
    int64_t id = document;
    MeroFD param = DataField("pDocRcd", &id, kTypeInt64);
    const int16_t code = isChange ? kChangeCode : kEstimateCode;
    for (const int64_t row : Ids(isChange ? sql::kRowIds.certificate : sql::kRowIds.estimate, &param, "pCdOpr"))
        if (f_Entry_GetDocStt_(code, document, static_cast<int32_t>(row)) != 0) return true;
    return false;
}

// Callers may only test the result for being above 0, since the 1 returned on failure is not a
// real count.
int32_t CertificateCount(int32_t estimate) {
    int64_t id = estimate;
    int32_t count = 0;
    MeroFD param = DataField("pDocRcd", &id, kTypeInt64);
    MeroFD result = DataField("pCount", &count, kTypeInt32);
    obligations::NamedQuery query(sql::kCertificateCount, {&param}, {&result});
    // A count that cannot be read keeps the estimate.
    return query.Run() && query.Next() ? count : 1;
}

// The checks that another station's work can undo while the user answers are read again inside the
// deletion's transaction; a document that gained a posted row or a certificate stays.
int DeleteChecked(bool isChange, int32_t document) {
    rt::TableTransaction transaction(isChange ? &g_kshChangesTable : &g_tervaneTable);
    if (!obligations::Saved(transaction.IsOpen())) return 0;
    if (AnyRowPosted(isChange, document)) {
        Refuse(isChange ? kPostedChange : kPostedEstimate);
        return 0;
    }
    if (!isChange && CertificateCount(document) > 0) {
        Refuse(kHasChanges);
        return 0;
    }
    // The commit is tried only when the data was deleted; otherwise the function leaves without
    // committing.
    return DeleteDocumentData(isChange, document) != 0 && obligations::Saved(transaction.Commit() == 1) ? 1 : 0;
}

int DeleteEstimate() {
    // The later steps work with this copy of the key and not with the shared record buffer.
    const int32_t estimate = g_tervane.rcd;
    // The refusals are not exclusive: an estimate that is both approved and posted shows two
    // warnings, one after the other.
    bool refused = g_tervane.stt == kApproved && Refuse(kApprovedEstimate);
    if (AnyRowPosted(false, estimate)) refused = Refuse(kPostedEstimate);
    if (!refused && CertificateCount(estimate) > 0) {
        // The change list holds only the site's own certificates, while the count covers the
        // estimate's. With a count of 2 and an empty list, the certificates must come from others,
        // and the user is told so.
        if (ChangeListShowsAny()) {
            Refuse(kHasChanges);
        } else {
            rt::XMessBoxStr("Внимание", kChangesOfOthers, 0, 0);
        }
        refused = true;
    }
    // This check opens a window with a question of its own, so it is skipped once the estimate is
    // refused anyway.
    if (!refused && CheckForeignRows(estimate) != 0) refused = true;
    // The order matters: the final question comes only when nothing refused, and the deletion only
    // after a yes.
    if (refused || !Confirmed(kDeleteEstimate) || DeleteChecked(false, estimate) == 0) return 0;
    s_DSRX_Refresh_(&g_lists.estimates, 0);
    return 1;
}

int DeleteCertificate() {
    // The whole record is copied because its number and date are still needed after the deletion.
    const KshChangesRecord certificate = g_kshChanges;
    bool refused = certificate.stt == kApproved && Refuse(kApprovedChange);
    if (AnyRowPosted(true, certificate.rcd)) refused = Refuse(kPostedChange);
    if (refused || !Confirmed(kDeleteChange) || DeleteChecked(true, certificate.rcd) == 0) return 0;
    // Reached only after the commit, so a certificate that stays also keeps its number.
    s_DeleteDocNumber_(kChangeCode, certificate.rcdNmr, certificate.dt);
    RefreshChangeList();
    return 1;
}

// The hint window's lines of the units; true when a unit's site is closed to the user. `any` tells
// whether there was a unit at all.
bool ListForeignUnits(int32_t estimate, bool& any) {
    int64_t id = estimate;
    int32_t unit = 0;
    int32_t site = 0;
    char siteCode[TextBytes(20)] = "";
    char siteName[TextBytes(255)] = "";
    MeroFD param = DataField("pDocRcd", &id, kTypeInt64);
    MeroFD fields[] = {DataField("pKRK", &unit, kTypeInt32), DataField("pCdSte", &site, kTypeInt32),
                       DataField("sOrgEdt_SteCd", siteCode, kTypeText, 20),
                       DataField("sOrgEdt_SteNm", siteName, kTypeText, 255)};
    obligations::NamedQuery units(sql::kForeignUnits, {&param, &g_prmKshMyNetCd}, fields);
    bool closed = false;
    // A statement that fails keeps the estimate as a closed site would.
    if (!units.Run()) {
        // Reporting a unit although none was read makes CheckForeignRows show the window and
        // refuse; with false it would let the deletion go on.
        any = true;
        return true;
    }
    while (units.Next()) {
        any = true;
        const bool open = f_GetAccessObject_(kSiteData, site) != 0;
        // One closed site is enough to refuse, but the loop goes on so that the user sees the
        // complete list.
        closed = closed || !open;
        // A unit with code 12 and name North gives "12 North " when its site is open, and the same
        // text followed by the no-access note when it is not.
        const std::string line = std::string(siteCode) + " " + siteName + " " + (open ? "" : InLanguage(kNoAccess));
        f_HintStr_(line.c_str());
    }
    return closed;
}

}  // namespace

int CheckForeignRows(int32_t estimate) {
    rt::XEnvLink();
    f_HintOpen_("QZSYS:HLP\\FIN");
    f_HintClear_();
    f_HintStr_(InLanguage(kForeignRows));
    f_HintStr_(" ");
    bool any = false;
    const bool closed = ListForeignUnits(estimate, any);
    int stop = 0;
    // Without foreign rows the prepared hint is closed without being shown, and the deletion may
    // go on.
    if (any) {
        f_HintStr_(" ");
        f_HintStr_(InLanguage(closed ? kCannotDelete : kGoOn));
        // The window is shown in either case, but with a closed site even a confirming answer
        // leaves the result at 1.
        stop = s_DisplayProtocol_(kEventOk, 0, 0, 0, 0) == kEventOk && !closed ? 0 : 1;
    }
    f_HintClose_();
    rt::XEnvUnlink();
    return stop;
}

int DeleteListDocument(bool isChange, DeletedDocument* deleted) {
    TableDescr* base = isChange ? &g_kshChangesTable : &g_tervaneTable;
    if ((isChange ? ReloadCurrentChange() : ReloadCurrentEstimate()) == 0) return 0;
    // Filled before the lock and the questions, so it is also set when the user declines; the
    // caller must go by the return value. A name too long for the buffer is cut.
    if (deleted != nullptr) {
        std::snprintf(deleted->name, sizeof deleted->name, "%s", isChange ? g_kshChanges.portion : g_tervane.nm);
        deleted->date = isChange ? g_kshChanges.dt : g_tervane.dat;
        deleted->record = isChange ? g_kshChanges.rcd : g_tervane.rcd;
    }
    // From here on there is a single way out, so that the unlock below is always reached.
    if (maltorn::s_LockRecordPrm_(base, __FILE_NAME__, __LINE__) == 0) return 0;
    const int done = isChange ? DeleteCertificate() : DeleteEstimate();
    maltorn::s_UnlockRecordPrm_(base, __FILE_NAME__, __LINE__);
    return done;
}

}  // namespace velta::estimates
