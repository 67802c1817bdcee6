/*
 * Carries out the organisation page's commands, most of them through the one shared buffer
 * g_kshOrgEdt. A command loads the shown state into it, lets a form change it and stores it as a
 * pending row; acceptance later loads that row again and applies it to KshOrg by its operation.
 * Since each load replaces the buffer, code that still needs the edited values must copy them
 * first, and helpers reading Edit() rely on the right organisation having been loaded. Removal
 * skips the pending stage, and date changes go to whichever row the organisation currently has.
 */
#include "organisation_maintenance.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "lookups.h"
#include "maintenance_audit.h"
#include "maintenance_forms.h"
#include "named_query.h"
#include "network_tables.h"
#include "organisation_edit_form.h"
#include "renumbering.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/holven.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/boxes.h"
#include "velta/dates.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "write_failure.h"

namespace velta::network {

namespace {

using decl::maltorn::kAnswerYes;
using obligations::NamedQuery;
using obligations::Saved;

constexpr int kGroupProcess = 30;
constexpr int kButtonOk = 60417;
constexpr int kAuditRemoved = 30;
constexpr const char* kAccessTitle = "Доступ к данным";
constexpr const char* kRemovalTitle = "Удаление организаций";

rt::Proxy<decl::holven::s_GetAccessGOAdvFlg_> s_GetAccessGOAdvFlg_;
rt::Proxy<decl::kavune::f_HintOpen_> f_HintOpen_;
rt::Proxy<decl::kavune::f_HintStr_> f_HintStr_;
rt::Proxy<decl::kavune::f_HintClear_> f_HintClear_;
rt::Proxy<decl::kavune::f_HintClose_> f_HintClose_;
rt::Proxy<decl::kavune::s_DisplayProtocol_> s_DisplayProtocol_;

// A reference into the shared buffer, so assignments through it change what the next write or
// statement sends, and the next load replaces what it shows.
OrgRecord& Edit() { return g_kshOrgEdt.org; }

// The time stamp of history rows: from the date asked in an acceptance, else the server's; kept
// for the rest of the module run.
std::string g_historyStamp;

// The statement with every field of the pending buffer as a parameter.
bool RunOverPending(const sql::Statement& statement) {
    NamedQuery query(statement, {}, {});
    // The field list ends with a null pointer. The fields refer to the live buffer, so values set
    // just before the call, such as a closing date, reach the statement.
    for (MeroFD* const* field = g_kshOrgEdtTable.fields; field != nullptr && *field != nullptr; ++field)
        query.Params().Add(*field);
    return query.Run();
}

// The parameter's name is passed in because the statements spell the same id differently:
// "OrgEdt_Rcd", "pRcd" or "pOrgRcd".
bool RunForOrganisation(const sql::Statement& statement, const char* name, int32_t organisation) {
    MeroFD param = DataField(name, &organisation, kTypeInt32);
    NamedQuery query(statement, {&param}, {});
    return query.Run();
}

int32_t CountFor(const sql::Statement& statement, const char* resultName, int32_t organisation) {
    int32_t count = 0;
    MeroFD param = DataField("OrgEdt_Rcd", &organisation, kTypeInt32);
    MeroFD result = DataField(resultName, &count, kTypeInt32);
    NamedQuery query(statement, {&param}, {&result});
    return query.Run() && query.Next() ? count : 0;
}

// The organisation's pending row into the buffer; false (and a cleared buffer but for the id)
// when it has none.
bool LoadPending(int32_t organisation) {
    g_kshOrgEdt = {};
    Edit().rcd = organisation;
    // The lookup takes its key from the record buffer, so the id has to be in place before the
    // read.
    rt::XSelectIndex(&g_kshOrgEdtTable, 1);
    if (rt::XFastGetKey(&g_kshOrgEdtTable, __FILE_NAME__, __LINE__) != 0) return true;
    // Clearing again leaves the operation at 0, which callers read as "nothing pending".
    g_kshOrgEdt = {};
    Edit().rcd = organisation;
    return false;
}

// The accepted row of the organisation into g_kshOrg; false when there is none.
bool LoadAccepted(int32_t organisation) {
    g_kshOrg = {};
    g_kshOrg.rcd = organisation;
    rt::XSelectIndex(&g_kshOrgTable, 1);
    return rt::XFastGetKey(&g_kshOrgTable, __FILE_NAME__, __LINE__) != 0;
}

// The organisation as the grid shows it: its pending state when it has one, else the accepted.
bool LoadShown(int32_t organisation) {
    if (LoadPending(organisation)) return true;
    if (!LoadAccepted(organisation)) return false;
    // Only the organisation part is copied. The operation stays 0 from the failed LoadPending, so
    // an accepted row is never mistaken for one pending deletion.
    Edit() = g_kshOrg;
    return true;
}

// The server's time of day, as the server's date is the stamps' date; midnight when the server
// cannot be asked (the query said why).
std::string ServerTimeOfDay() {
    char now[TextBytes(19)] = {};
    MeroFD field = DataField("KshHistoryDate", now, kTypeText, 19);
    NamedQuery query(sql::kServerDateTime, {}, {&field});
    // In a text like "2024-03-05 14:07:09" the time starts at position 11, after ten characters of
    // date and a space. A shorter or empty text fails the length test below and gives midnight.
    constexpr size_t kTimeAt = 11;
    const std::string text = query.Run() && query.Next() ? now : "";
    return text.size() > kTimeAt ? text.substr(kTimeAt) : "00:00:00";
}

// The date with the server's time of day.
std::string TimeStamp(uint16_t date) {
    int day = 0;
    int month = 0;
    int year = 0;
    rt::XDateSplit(date, &day, &month, &year);
    char text[32];
    // The result, for example "2024-03-05 14:07:09", has 19 characters, the width with which
    // PutOrgHistory binds it.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %s", year, month, day, ServerTimeOfDay().c_str());
    return text;
}

// The replaced values of the organisation's accepted row, one history row per changed column.
bool PutOrgHistory() {
    char user[TextBytes(50)];
    std::snprintf(user, sizeof user, "%u", CurrentInfo().user);
    // The stamp is made here only when no acceptance has set one. It is bound by address below, so
    // it must not be changed before the query has run.
    if (g_historyStamp.empty()) g_historyStamp = TimeStamp(maltorn::s_GetSrvDateTime_(0));
    MeroFD userField = DataField("KshHistoryUser", user, kTypeText, 50);
    MeroFD dateField = DataField("KshHistoryDate", g_historyStamp.data(), kTypeText, 19);
    MeroFD orgField = DataField("OrgEdt_Rcd", &Edit().rcd, kTypeInt32);
    NamedQuery query(sql::kPutOrgHistory, {&userField, &dateField, &orgField}, {});
    return query.Run();
}

// Applies the loaded pending row to KshOrg by its operation; false leaves it pending.
bool ApplyPending() {
    switch (g_kshOrgEdt.oper) {
        case 1:
            return RunOverPending(sql::kAddOrg);
        case 3:
            RenumberNetCode();
            // History comes first because the update overwrites the accepted values that it
            // records; if it fails, the update does not run.
            return PutOrgHistory() && RunOverPending(sql::kUpdateOrg);
        case 4:
            // A closing stored without a date takes the server's current date at the moment of
            // acceptance.
            if (Edit().dtEnd == 0) Edit().dtEnd = maltorn::s_GetSrvDateTime_(0);
            return RunOverPending(sql::kCloseOrg);
        default:
            // An operation of 0, or one not listed above, applies nothing; AcceptOrganisation then
            // ends without a commit and its pending row stays.
            return false;
    }
}

// The renumbering, history, update and the pending row's delete stand or fall together. The
// statements report their own failures; the transaction only notes its, so the user hears of it here.
bool AcceptOrganisation(int32_t organisation) {
    rt::TableTransaction transaction(&g_kshOrgTable);
    // The chain stops at the first step that fails, so Commit is reached only after the pending
    // row has been applied and deleted. An organisation without a pending row also stops here and
    // is not counted as accepted.
    return Saved(transaction.IsOpen()) && LoadPending(organisation) && ApplyPending() &&
           RunForOrganisation(sql::kDeletePending, "OrgEdt_Rcd", organisation) && Saved(transaction.Commit() != 0);
}

// Each kind of link is applied on its own: added rows, then removed rows, then its pending rows
// dropped, each only after the one before succeeded.
void AcceptLinks(int32_t organisation) {
    // The columns are in the order of running: add, delete, drop the pending rows. The third
    // statement takes the id under another parameter name than the first two, which is why the
    // calls below are written out.
    const sql::Statement* kinds[2][3] = {{&sql::kAddOrgKvv, &sql::kDeleteOrgKvv, &sql::kDeleteKvvPending},
                                         {&sql::kAddOrgKpk, &sql::kDeleteOrgKpk, &sql::kDeleteKpkPending}};
    for (const auto& kind : kinds) {
        rt::TableTransaction transaction(&g_kshOrgTable);
        // The message is reached only when all three statements ran and the commit itself answered
        // 0; a failed statement ends the chain earlier. The loop goes on to the next kind either
        // way.
        if (Saved(transaction.IsOpen()) && RunForOrganisation(*kind[0], "OrgEdt_Rcd", organisation) &&
            RunForOrganisation(*kind[1], "OrgEdt_Rcd", organisation) &&
            RunForOrganisation(*kind[2], "pRcd", organisation) && transaction.Commit() == 0)
            obligations::TellNotSaved();
    }
}

bool Ask(const char* title, bool marked, const char* forMarked, const char* forCurrent) {
    return rt::XQueryBoxStr(title, "%s", 0, 0, marked ? forMarked : forCurrent) == kAnswerYes;
}

// The question of an organisation named as fund manager by another; true to go on.
bool FundManagerMayGo(int32_t organisation) {
    char netCode[TextBytes(6)];
    // The code is a number in the record but is compared as text of at most 6 characters. It comes
    // from the buffer, so the organisation must have been loaded before this call.
    std::snprintf(netCode, sizeof netCode, "%d", Edit().kpol);
    int32_t count = 0;
    MeroFD codeField = DataField("sKshOrgNetCd", netCode, kTypeText, 6);
    MeroFD orgField = DataField("OrgEdt_Rcd", &organisation, kTypeInt32);
    MeroFD result = DataField("fCount", &count, kTypeInt32);
    {
        // The query lives only in this block, so it is finished before the question below starts
        // waiting for the user.
        NamedQuery query(sql::kFundManagerOf, {&codeField, &orgField}, {&result});
        if (!query.Run() || !query.Next() || count == 0) return true;
    }
    const std::string question = "Организация " + std::string(Edit().nm) + " - распорядитель.Удалить организацию?";
    return rt::XQueryBoxStr(kRemovalTitle, "%s", 0, 0, question.c_str()) == kAnswerYes;
}

bool RemoveOrganisation(int32_t organisation) { return RunForOrganisation(sql::kRemoveOrg, "pOrgRcd", organisation); }

// Ties the hint window to a scope: the constructor opens and clears it, and the destructor closes
// it on every way out. Copying is forbidden because a copy would close the window a second time.
// Line and Finish are static but write to that window, so they need a living object, and Finish
// must come before the scope ends.
class RemovalProtocol {
public:
    RemovalProtocol() {
        f_HintOpen_("QZSYS:HLP\\PRD");
        f_HintClear_();
        f_HintStr_("Протокол удаления организаций. ");
        f_HintStr_(" ");
    }
    ~RemovalProtocol() { f_HintClose_(); }
    RemovalProtocol(const RemovalProtocol&) = delete;
    RemovalProtocol& operator=(const RemovalProtocol&) = delete;

    static void Line(const std::string& text) { f_HintStr_(text.c_str()); }
    static void Finish(int removed) {
        f_HintStr_(" ");
        Line("Всего удалено:   " + std::to_string(removed));
        s_DisplayProtocol_(kButtonOk, 0, 0, 0, 0);
    }
};

}  // namespace

bool LoadShownOrganisation(int32_t organisation) { return LoadShown(organisation); }

bool GroupGrants(int32_t group, uint32_t right) {
    if (group == 0) return true;
    uint32_t flags = 0;
    // A group grants the right when its bit is set: with flags 5 (create and delete), kRightDelete
    // gives 5 & 4 = 4 and passes, while kRightMove gives 5 & 2 = 0 and is refused. The flags count
    // only when the call itself answers non-zero.
    return s_GetAccessGOAdvFlg_(kGroupProcess, nullptr, CurrentInfo().user, group, &flags) != 0 && (flags & right) != 0;
}

bool PrepareNewOrganisation(int32_t group) {
    if (!GroupGrants(group, kRightCreate)) {
        rt::XMessBoxStr(kAccessTitle, "%s", 0, 0, "У вас нет прав на создание организаций в этой группе.");
        return false;
    }
    // Clearing the buffer also sets the id to 0, by which the edit form knows a new organisation.
    g_kshOrgEdt = {};
    Edit().grpRcd = group;
    std::strcpy(Edit().krk, "0");
    Edit().cdSte = static_cast<int32_t>(CurrentInfo().site);
    // The site has to be set first, as the code copied here is looked up by it.
    rt::XStrCopy(Edit().kvk, KshGetSiteKvk(Edit().cdSte).c_str(), 10);
    return true;
}

int NewOrganisation(int32_t group) {
    if (!PrepareNewOrganisation(group)) return 0;
    return RunOrganisationEditForm(true).ok ? WritePendingRow(1) : 0;
}

int EditOrganisation(int32_t organisation) {
    // The operation is meaningful only after LoadShown has filled the buffer, so the order of the
    // two tests matters. One pending deletion (operation 4) is not opened for editing.
    if (!LoadShown(organisation) || g_kshOrgEdt.oper == 4) return 0;
    const EditOutcome outcome = RunOrganisationEditForm(false);
    return outcome.ok ? StoreEditedOrganisation(outcome.dataChanged, outcome.counterpartyChanged) : 0;
}

int WritePendingRow(int8_t operation) {
    // LoadPending below overwrites the shared buffer, so the edited values are set aside here and
    // put back once the earlier operation is known.
    const OrgEdtRecord edited = g_kshOrgEdt;
    rt::TableTransaction transaction(&g_kshOrgEdtTable);
    if (!Saved(transaction.IsOpen())) return 0;
    const bool pending = LoadPending(edited.org.rcd);
    const int8_t before = g_kshOrgEdt.oper;
    g_kshOrgEdt = edited;
    // An organisation whose addition is still pending is not in KshOrg, so a later change must
    // remain an addition: 1 stored and 3 asked gives 1. With 4 asked it becomes 4, and a stored 3
    // simply takes the new operation.
    g_kshOrgEdt.oper = pending && before == 1 && operation != 4 ? int8_t{1} : operation;
    if (Edit().cdSte == 0) Edit().cdSte = static_cast<int32_t>(CurrentInfo().site);
    // The result of the lookup decides between rewriting the existing row and inserting one, which
    // keeps one pending row per organisation.
    const int written = pending ? rt::XUpdate(&g_kshOrgEdtTable) : rt::XInsert(&g_kshOrgEdtTable);
    return Saved(written != 0 && transaction.Commit() != 0) ? 1 : 0;
}

int StoreEditedOrganisation(bool dataChanged, bool counterpartyChanged) {
    // Without changed data there is nothing to write here, and the answer starts as success.
    // WritePendingRow leaves the edited values in the buffer, so the id and counterparty can still
    // be read from it below.
    int written = dataChanged ? WritePendingRow(3) : 1;
    if (counterpartyChanged) {
        int32_t organisation = Edit().rcd;
        int32_t counterparty = Edit().ptnRcd;
        MeroFD orgField = DataField("pOrgRcd", &organisation, kTypeInt32);
        MeroFD ptnField = DataField("pPtnRcd", &counterparty, kTypeInt32);
        for (const sql::Statement* statement : {&sql::kOrgCounterparty, &sql::kPendingCounterparty}) {
            NamedQuery query(*statement, {&orgField, &ptnField}, {});
            // Both statements run even when the first fails, and either failure turns the answer
            // to 0. They run after WritePendingRow has ended its transaction, so they do not undo
            // the pending row.
            if (!query.Run()) written = 0;
        }
    }
    return written;
}

int CloseOrganisation() {
    // Works on whatever the buffer holds, so the caller must have loaded the organisation
    // beforehand.
    if (!GroupGrants(Edit().grpRcd, kRightDelete)) {
        rt::XMessBoxStr(kAccessTitle, "%s", 0, 0, "У вас нет прав на удаление организации из этой группы.");
        return 0;
    }
    if (rt::XQueryBoxStr("Удаление записи", "%s", 0, 0, "Удалить организацию?") != kAnswerYes) return 0;
    // The form may leave the closing date at 0; ApplyPending then fills it in when the closing is
    // accepted.
    RunClosingDateForm();
    return WritePendingRow(4);
}

int AcceptChanges(const Organisations& marked, bool anyMarked) {
    if (!Ask("Подтверждение изменений", anyMarked, "Принять изменения для выделенных учреждений?",
             "Принять изменения?"))
        return 0;
    int accepted = 0;
    // The date is asked once per command, at the first organisation with a pending change. With
    // operations 1, 3, 3 the form appears before the second organisation, and the third reuses the
    // stamp.
    bool dateAsked = false;
    for (int32_t organisation : marked) {
        // Asked before the organisation's transaction, which no form may hold open.
        if (!dateAsked && LoadPending(organisation) && g_kshOrgEdt.oper == 3) {
            dateAsked = true;
            const uint16_t date = AskHistoryDate();
            // A date of 0 from the form stands for the server's date.
            g_historyStamp = TimeStamp(date != 0 ? date : maltorn::s_GetSrvDateTime_(0));
        }
        if (AcceptOrganisation(organisation)) ++accepted;
        // Links are applied whether or not the organisation itself was, so one with only pending
        // links still gets them, though it does not add to the count.
        AcceptLinks(organisation);
    }
    return accepted;
}

int CancelChanges(const Organisations& marked, bool anyMarked) {
    if (!Ask("Отмена изменений", anyMarked, "Отменить изменения для выделенных учреждений?", "Отменить изменения?"))
        return 0;
    int cancelled = 0;
    for (int32_t organisation : marked) {
        // Each organisation has its own transaction, so one that fails keeps its pending rows
        // without holding back the others.
        rt::TableTransaction transaction(&g_kshOrgEdtTable);
        if (Saved(transaction.IsOpen()) && RunForOrganisation(sql::kDeletePending, "OrgEdt_Rcd", organisation) &&
            RunForOrganisation(sql::kDeleteKvvPending, "pRcd", organisation) && Saved(transaction.Commit() != 0))
            ++cancelled;
    }
    return cancelled;
}

void ChangeDates(const Organisations& marked, uint16_t opening, uint16_t closing) {
    if (opening == 0 && closing == 0) return;
    // The index picks the statement form: 0 sets both dates, 1 only the closing, 2 only the
    // opening. An opening of 0 with a closing given yields 1. The order must match that of `forms`
    // in DateStatements.
    const int form = opening != 0 && closing != 0 ? 0 : closing != 0 ? 1 : 2;
    for (int32_t organisation : marked) {
        int32_t rcd = organisation;
        int32_t operation = 0;
        MeroFD rcdField = DataField("prmOrgEdt_Rcd", &rcd, kTypeInt32);
        MeroFD operationField = DataField("fldDetectedOper", &operation, obligations::kInt8);
        {
            NamedQuery query(sql::kPendingOperation, {&rcdField}, {&operationField});
            if (query.Run()) query.Next();
        }
        uint16_t beg = opening;
        uint16_t end = closing;
        MeroFD begField = DataField("prmDtBeg", &beg, kTypeDate);
        MeroFD endField = DataField("prmDtEnd", &end, kTypeDate);
        // The operation keeps its initial 0 when no pending row is found, and the dates then go
        // straight to the accepted row.
        const sql::DateStatements& statements = operation != 0 ? sql::kPendingDates : sql::kOrgDates;
        NamedQuery query(statements.forms[form], {&rcdField, &begField, &endField}, {});
        query.Run();
    }
}

int ChangeDatesCommand(const Organisations& marked) {
    static rt::Proxy<decl::brisel::f_GetFirstPeriodAll_> f_GetFirstPeriodAll_;
    int day = 0;
    int month = 0;
    int year = 0;
    rt::XDateSplit(maltorn::s_GetSrvDateTime_(0), &day, &month, &year);
    DateChange dates{};
    dates.opening = f_GetFirstPeriodAll_(7, 0);
    // In March 2024 this presets 31.12.2023, while on any day of December 2024 it presets
    // 31.12.2024.
    dates.closing = rt::XDateMake(31, 12, month == 12 ? year : year - 1);
    if (!RunDateChangeForm(dates)) return 0;
    // A date that is switched off is passed as 0, meaning "leave as it is". With both off
    // ChangeDates does nothing, yet the command still answers 1.
    ChangeDates(marked, dates.useOpening != 0 ? dates.opening : 0, dates.useClosing != 0 ? dates.closing : 0);
    return 1;
}

int RemoveMarked(const Organisations& marked) {
    if (marked.empty()) {
        rt::XMessBoxStr("Внимание", "%s", 0, 0, "Для удаления организаций необходимо отметить записи");
        return 0;
    }
    if (rt::XQueryBoxStr(kRemovalTitle, "%s", 0, 0, "Удалить отмеченные записи?") != kAnswerYes) return 0;
    int removed = 0;
    {
        RemovalProtocol protocol;
        for (int32_t organisation : marked) {
            // Loading comes first because the group, the name and the code used by the checks
            // below are read from the buffer.
            if (!LoadShown(organisation)) continue;
            if (!GroupGrants(Edit().grpRcd, kRightDelete)) {
                RemovalProtocol::Line("У вас нет прав на удаление организации из этой группы.");
                continue;
            }
            // Declining this question skips the organisation without a line in the protocol,
            // unlike the refusals for rights or for existing rows.
            if (!FundManagerMayGo(organisation)) continue;
            // The change rows are counted only when no estimate rows were found; either kind is
            // enough to keep the organisation.
            if (CountFor(sql::kCountEstimateRows, "CountKshDet", organisation) != 0 ||
                CountFor(sql::kCountChangeRows, "CountChngDet", organisation) != 0) {
                RemovalProtocol::Line("Организация " + std::string(Edit().nm) +
                                      " не может быть удалена, поскольку существуют записи в сметах или справках "
                                      "изменений.");
                continue;
            }
            if (RemoveOrganisation(organisation)) {
                ++removed;
                // The buffer still holds the organisation as loaded before its removal, which
                // gives the audit its data when the row is gone.
                WriteOrganisationAudit(kAuditRemoved, kNetworkAuditType, Edit());
            }
        }
        RemovalProtocol::Finish(removed);
    }
    return removed;
}

int RemoveUnused() {
    if (rt::XQueryBoxStr(kRemovalTitle, "%s", 0, 0, "Удалить неиспользуемые организации?") != kAnswerYes) return 0;
    // The ids are collected completely and the query is closed before anything is removed, so the
    // removals do not alter a result still being read.
    Organisations unused;
    {
        int32_t site = static_cast<int32_t>(CurrentInfo().site);
        int32_t organisation = 0;
        MeroFD siteField = DataField("pCdSte", &site, kTypeInt32);
        MeroFD result = DataField("OrgEdt_Rcd", &organisation, kTypeInt32);
        NamedQuery query(CurrentInfo().multiSite != 0 ? sql::kUnusedOfSite : sql::kUnused, {&siteField}, {&result});
        if (query.Run())
            while (query.Next()) unused.push_back(organisation);
    }
    int removed = 0;
    {
        RemovalProtocol protocol;
        for (int32_t organisation : unused)
            if (LoadShown(organisation) && FundManagerMayGo(organisation) && RemoveOrganisation(organisation))
                ++removed;
        RemovalProtocol::Finish(removed);
    }
    return removed;
}

}  // namespace velta::network
