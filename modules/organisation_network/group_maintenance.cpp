/*
 * Carries out the commands on organisation groups: creating, editing and deleting them, moving
 * organisations between them, and adding or replacing the KPKV and KDB links of marked
 * organisations. Group commands pass through the shared group buffer, which the form edits and the
 * statements are bound to. Link commands take two steps: the edit form in link mode leaves the
 * choice in a list kept per workstation, then the add or replace step reads that list, writes the
 * links and clears it. Rights are tested before data is changed.
 */
#include "group_maintenance.h"

#include <string>
#include <utility>
#include <vector>

#include "group_choice.h"
#include "group_tree.h"
#include "lookups.h"
#include "named_query.h"
#include "network_tables.h"
#include "organisation_edit_form.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/boxes.h"
#include "velta/controls.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/proxies.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "write_failure.h"

namespace velta::network {

namespace {

using decl::maltorn::kAnswerYes;
using obligations::NamedQuery;

constexpr int32_t kGroupProcess = 30;
constexpr int kEventLoaded = 60500;
constexpr uint32_t kCodeControl = 0x6000001;
constexpr uint32_t kNameControl = 0x6000002;
constexpr const char* kAccessTitle = "Доступ к данным";
constexpr const char* kNoGroupRight = "У вас нет прав на редактирование групп.";
constexpr int kNewGroupMenu = 65888;

// Set just before the form runs and read when it has loaded, since the form's handler is not
// handed the right.
bool g_canEditGroups = false;
char g_messageText[TextBytes(255)];  // sKshMsgStr

class GroupForm final : public MeroBFrame {
public:
    GroupForm() : MeroBFrame("FIN\\wKshGrpEdt", &rt::g_meroModule) {}
};
GroupForm g_groupForm;

MeroFD* GroupField(const char* name) {
    // The table's field list ends with a null pointer; a name that is not in it gives null, so
    // names passed here must match the table's.
    for (MeroFD* const* field = g_kshOrgGrpTable.fields; *field != nullptr; ++field)
        if (std::string_view((*field)->name) == name) return *field;
    return nullptr;
}

int32_t CountOf(const sql::Statement& statement, std::initializer_list<MeroFD*> params, const char* resultName) {
    int32_t count = 0;
    MeroFD result = DataField(resultName, &count, kTypeInt32);
    NamedQuery query(statement, params, {&result});
    // A failed statement gives 0, the same as a count of nothing.
    return query.Run() && query.Next() ? count : 0;
}

int Refuse(uint32_t control, const char* text) {
    // The message is shown at the control when there is a window; the answer is 1 either way, so a
    // check can return it directly.
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->ShowCtlError(nullptr, control, text);
    return 1;
}

// The form's OK: 0 accepts the group, 1 keeps the form open after its message.
int CheckGroup() {
    OrgGrpRecord& group = g_orgGrp;
    // Finding nothing but blanks covers both cases: "" and "   " are refused alike.
    if (std::string(group.cd).find_first_not_of(' ') == std::string::npos)
        return Refuse(kCodeControl, "Укажите Код группы");
    if (std::string(group.nm).find_first_not_of(' ') == std::string::npos)
        return Refuse(kNameControl, "Укажите Наименование группы");
    // The record number goes along with the code so that an edited group can be told from another
    // one with the same code; a new group still has number 0 here.
    if (CountOf(sql::kOtherGroupWithCode, {GroupField("OrgGrp_Cd"), GroupField("OrgGrp_Rcd")}, "pCount") != 0) {
        rt::XSPrintfNL(g_messageText, sizeof g_messageText, "Группа с кодом %s уже существует", group.cd);
        return Refuse(kCodeControl, g_messageText);
    }
    return 0;
}

int KshGrpEdtProc(int event, intptr_t) {
    switch (event) {
        case kEventLoaded:
            // Without the right the form still opens, but for viewing: code, name and OK are
            // disabled, which leaves Esc and cancel as the ways out.
            for (uint32_t control : {kCodeControl, kNameControl, static_cast<uint32_t>(kEventOk)})
                XEnableCtl(nullptr, control, g_canEditGroups ? 1 : 0);
            return 0;
        case kEventOk:
            // Answering 1 without ending the form lets the user correct the field and press OK
            // again.
            if (CheckGroup() != 0) return 1;
            rt::XEndForm(kEventOk);
            return 0;
        case kEventEsc:
        case kEventCancel:
            rt::XEndForm(event);
            return 0;
        default:
            return 0;
    }
}

bool RunGroupForm(bool canEditGroups) {
    g_canEditGroups = canEditGroups;
    const CFormCallback callback(&KshGrpEdtProc);
    return rt::XRunForm(&g_groupForm, &callback, &rt::g_meroModule) == kEventOk;
}

bool RunOverGroup(const sql::Statement& statement, std::initializer_list<MeroFD*> more = {}) {
    NamedQuery query(statement, more, {});
    // Binds each field of the group table after the extra parameters, so one helper serves the
    // insert, the access and the update statements.
    for (MeroFD* const* field = g_kshOrgGrpTable.fields; *field != nullptr; ++field) query.Params().Add(*field);
    return query.Run();
}

bool Run(const sql::Statement& statement, std::initializer_list<MeroFD*> params) {
    NamedQuery query(statement, params, {});
    return query.Run();
}

bool LoadGroup(int32_t group) {
    // The buffer is emptied and given just the record number, the key of the search. When the row
    // is gone the function answers false and the buffer holds no usable group.
    g_orgGrp = {};
    g_orgGrp.rcd = group;
    rt::XSelectIndex(&g_kshOrgGrpTable, 1);
    return rt::XFastGetKey(&g_kshOrgGrpTable, __FILE_NAME__, __LINE__) != 0;
}

// The chosen links of one part of the workstation's list: (record, operation).
std::vector<std::pair<int32_t, int8_t>> ChosenLinks(int8_t part) {
    // The list is kept per workstation, so the choices made at another one are not picked up.
    int32_t station = static_cast<int32_t>(CurrentInfo().station);
    int32_t record = 0;
    int8_t operation = 0;
    MeroFD stationField = DataField("pStation", &station, kTypeInt32);
    MeroFD partField = DataField("pPart", &part, obligations::kInt8);
    MeroFD recordField = DataField("KshTmpS_IDKls", &record, kTypeInt32);
    MeroFD operationField = DataField("KshTmpS_Oper", &operation, obligations::kInt8);
    std::vector<std::pair<int32_t, int8_t>> chosen;
    NamedQuery query(sql::kChosenLinks, {&stationField, &partField}, {&recordField, &operationField});
    // A failed query gives an empty list, which the callers treat as nothing chosen for that part.
    if (query.Run())
        while (query.Next()) chosen.emplace_back(record, operation);
    return chosen;
}

void ClearChosenLinks() {
    int32_t station = static_cast<int32_t>(CurrentInfo().station);
    MeroFD stationField = DataField("pStation", &station, kTypeInt32);
    Run(sql::kClearChosenLinks, {&stationField});
}

bool Exists(const sql::Statement& statement, int32_t organisation, const char* linkedName, int32_t linked,
            const char* resultName) {
    // The name of the second parameter is passed in because the KPKV and KDB statements call it
    // differently.
    MeroFD orgField = DataField("pOrgRcd", &organisation, kTypeInt32);
    MeroFD linkedField = DataField(linkedName, &linked, kTypeInt32);
    return CountOf(statement, {&orgField, &linkedField}, resultName) != 0;
}

// The codes a statement lists for the organisation, each followed by a blank.
std::string UsedCodes(const sql::Statement& statement, const char* resultName, int32_t organisation) {
    char code[TextBytes(30)] = "";
    MeroFD orgField = DataField("OrgEdt_Rcd", &organisation, kTypeInt32);
    MeroFD codeField = DataField(resultName, code, kTypeText, 30);
    std::string codes;
    NamedQuery query(statement, {&orgField}, {&codeField});
    if (query.Run())
        while (query.Next()) codes += std::string(code) + " ";
    return codes;
}

// The hint line of an organisation whose estimate or change rows use its links; empty when none do.
std::string LinkConflict(int32_t organisation, bool ukrainian) {
    const std::string kpkvs = UsedCodes(sql::kUsedKpkvCodes, "fKbkCd", organisation);
    const std::string kdbs = UsedCodes(sql::kUsedKdbCodes, "fKdbNum", organisation);
    // The organisation's name is read only when there is something to report, which saves a query
    // for the others.
    if (kpkvs.empty() && kdbs.empty()) return {};
    int32_t netCode = 0;
    char shortName[TextBytes(255)] = "";
    MeroFD orgField = DataField("OrgEdt_Rcd", &organisation, kTypeInt32);
    MeroFD netCodeField = DataField("KshOrgKPOL", &netCode, kTypeInt32);
    MeroFD nameField = DataField("KshOrgShNm", shortName, kTypeText, 255);
    {
        NamedQuery query(sql::kOrgCodeAndName, {&orgField}, {&netCodeField, &nameField});
        // If this fails, the line is still built, with code 0 and an empty name, so the conflict
        // is not lost.
        if (query.Run()) query.Next();
    }
    return std::string(ukrainian ? "Организація: " : "Организация: ") + std::to_string(netCode) +
           (ukrainian ? " найменування: " : " наименование: ") + shortName + " КПКВ: " + kpkvs + " КДБ: " + kdbs;
}

// The edit form in link mode: the user's KPKV and KDB choice in the workstation's list; true on OK.
bool ChooseLinks() {
    g_kshOrgEdt = {};
    // Link mode is a switch outside this function, so it is turned off again right after the form,
    // whether the user confirmed or cancelled; otherwise the next ordinary edit would open in it.
    SetLinkMode(true);
    const bool chosen = RunOrganisationEditForm(false).ok;
    SetLinkMode(false);
    // A cancelled choice is thrown away at once. After OK the list must stay, because the add or
    // replace step still has to read it and clears it itself.
    if (!chosen) ClearChosenLinks();
    return chosen;
}

// Moving out of the current row's group needs its right; false after telling the user.
bool MayMoveOutOf(int32_t group) {
    if (GroupGrants(group, kRightMove)) return true;
    rt::XMessBoxStr(kAccessTitle, "%s", 0, 0, "У вас нет прав на перемещение организаций из этой группы.");
    return false;
}

}  // namespace

bool KshKpkLinkExists(int32_t organisation, int32_t kpkv) {
    // Both the stored and the pending links are searched, because PutLink writes KPKV links as
    // pending ones; a search of the stored links alone would miss one added a moment ago.
    return Exists(sql::kFindKpkLink, organisation, "pOrgKPKIDKPK", kpkv, "OrgKPKRcd") ||
           Exists(sql::kFindPendingKpkLink, organisation, "pOrgKPKIDKPK", kpkv, "OrgKPKRcdE");
}

bool PutLink(int8_t part, int32_t organisation, int32_t linked, int8_t operation) {
    // Part 2 is a KPKV link and goes to the pending links; another part, in practice 3, is a KDB
    // link and is written directly.
    const bool kpkv = part == 2;
    TableDescr* numbering = kpkv ? &g_kshOrgKpkTable : &g_kshOrgKdbTable;
    LinkRecord& buffer = kpkv ? g_orgKpk : g_orgKdb;
    // The buffer's old number is cleared first, so that a new one is taken from the table which
    // numbers this kind of link.
    buffer.rcd = 0;
    int32_t record = maltorn::s_InsertRecordPrm_(numbering, __FILE_NAME__, __LINE__);
    MeroFD recordField = DataField("KshTmpS_Rcd", &record, kTypeInt32);
    MeroFD orgField = DataField("pIDOrg", &organisation, kTypeInt32);
    MeroFD linkedField = DataField("KshTmpS_IDKls", &linked, kTypeInt32);
    MeroFD operationField = DataField("KshTmpS_Oper", &operation, obligations::kInt8);
    // Record 0 means that no number was obtained; the statement is then not run and the answer is
    // false.
    return record != 0 && Run(kpkv ? sql::kPutPendingKpkLink : sql::kPutKdbLink,
                              {&recordField, &orgField, &linkedField, &operationField});
}

int NewGroup(bool canEditGroups, int menuChoice, int32_t current, int8_t currentLevel) {
    // Tested before the menu choice, so a user without the right gets the message whatever the
    // choice is.
    if (!canEditGroups) {
        rt::XMessBoxStr(kAccessTitle, "%s", 0, 0, kNoGroupRight);
        return 0;
    }
    // Kept because the buffer holds the current row; a choice that is neither of the two commands
    // puts it back unchanged.
    const OrgGrpRecord saved = g_orgGrp;
    g_orgGrp = {};
    if (menuChoice == kNewTopGroup) {
        g_orgGrp.lev = 1;
    } else if (menuChoice == kNewSubGroup) {
        // Under group 15 of level 2 the new group gets level 3 and parent 15; a top group gets
        // level 1 and keeps parent 0.
        g_orgGrp.lev = static_cast<int8_t>(currentLevel + 1);
        g_orgGrp.upRcd = current;
    } else {
        g_orgGrp = saved;
        return 0;
    }
    if (!RunGroupForm(canEditGroups)) return 0;
    // Opened after the form has ended, so no transaction is held while the user types.
    rt::TableTransaction transaction(&g_kshOrgGrpTable);
    // The statements report their own failures; the transaction and the record number only note theirs.
    if (!obligations::Saved(transaction.IsOpen() &&
                            maltorn::s_InsertRecordPrm_(&g_kshOrgGrpTable, __FILE_NAME__, __LINE__) != 0))
        return 0;
    int32_t user = static_cast<int32_t>(CurrentInfo().user);
    int32_t process = kGroupProcess;
    MeroFD userField = DataField("pCdUsr", &user, kTypeInt32);
    MeroFD processField = DataField("pCdBpr", &process, kTypeInt32);
    // The chain stops at the first failure: the access row follows the group row, and the commit
    // is reached when both were written. A group is therefore not committed without its access
    // row.
    return RunOverGroup(sql::kAddGroup) && RunOverGroup(sql::kPutGroupAccess, {&userField, &processField}) &&
                   obligations::Saved(transaction.Commit() != 0)
               ? 1
               : 0;
}

int EditGroup(bool canEditGroups, int32_t group) {
    // Group 0 is the root and has no row to edit. The row is read afresh, so the form shows what
    // is stored now. The right is not refused here: without it the form has OK disabled, and the
    // function answers 0.
    if (group == 0 || !LoadGroup(group) || !RunGroupForm(canEditGroups)) return 0;
    return RunOverGroup(sql::kUpdateGroup) ? 1 : 0;
}

int DeleteGroup(bool canEditGroups, int32_t group) {
    if (!canEditGroups) {
        rt::XMessBoxStr(kAccessTitle, "%s", 0, 0, kNoGroupRight);
        return 0;
    }
    const bool ukrainian = CurrentInfo().language == kLanguageUkrainian;
    if (rt::XQueryBoxStr(ukrainian ? "Видалення групи" : "Удаление группы", "%s", 0, 0,
                         ukrainian ? "Видалити групу" : "Удалить группу?") != kAnswerYes)
        return 0;
    int32_t groupRcd = group;
    int32_t process = kGroupProcess;
    MeroFD groupField = DataField("pGrpRcd", &groupRcd, kTypeInt32);
    MeroFD processField = DataField("pCdBpr", &process, kTypeInt32);
    // Sub-groups stop the deletion outright, while organisations in the group call for a second
    // confirmation, since they can be moved to the root.
    if (HasVisibleSubGroup(group)) {
        rt::XMessBoxStr("Внимание", "Группа содержит подгруппы.\\nУдаление отменено.", 0, 0);
        return 0;
    }
    // With no organisations the count is 0 and the second question is skipped.
    if (CountOf(sql::kGroupOrganisations, {&groupField}, "fCount") != 0 &&
        rt::XQueryBoxStr("Внимание",
                         "Группа содержит организации.\\nПосле удаления группы организации будут перемещены в "
                         "группу Все Учреждения.\\nПродолжить?",
                         0, 0) != kAnswerYes)
        return 0;
    // Both questions are answered by now, so the transaction does not wait for the user.
    rt::TableTransaction transaction(&g_kshOrgGrpTable);
    // The organisations leave the group before its row goes, so none is left pointing at a deleted
    // group; the access rows follow. A failure in one step skips the rest and the commit.
    return obligations::Saved(transaction.IsOpen()) && Run(sql::kUngroupOrganisations, {&groupField}) &&
                   Run(sql::kDeleteGroup, {&groupField}) &&
                   Run(sql::kDeleteGroupAccess, {&groupField, &processField}) &&
                   obligations::Saved(transaction.Commit() != 0)
               ? 1
               : 0;
}

int NewGroupFromMenu(bool canEditGroups, int32_t current, int8_t currentLevel) {
    static rt::Proxy<decl::kavune::s_Mnu_TrackPopup_> s_Mnu_TrackPopup_;
    // Without the right the menu is not shown, and the choice of 0 does not matter because
    // NewGroup refuses first.
    const int choice = canEditGroups ? s_Mnu_TrackPopup_(kNewGroupMenu) : 0;
    return NewGroup(canEditGroups, choice, current, currentLevel);
}

int MoveOrganisationsCommand(const Organisations& marked, int32_t currentGroup) {
    // Tested before the choice opens, so the user does not pick a target in vain.
    // MoveOrganisations tests it again, since it can also be called with a target already known.
    if (!MayMoveOutOf(currentGroup)) return 0;
    const int32_t target = ChooseGroup();
    // Target 0 is the root and valid; only the -1 of a cancelled choice stops the move.
    return target >= 0 ? MoveOrganisations(marked, currentGroup, target) : 0;
}

int MoveOrganisations(const Organisations& marked, int32_t currentGroup, int32_t target) {
    if (!MayMoveOutOf(currentGroup)) return 0;
    // The move needs the right on both sides, on the group left and on the group entered.
    if (!GroupGrants(target, kRightMove)) {
        rt::XMessBoxStr(kAccessTitle, "%s", 0, 0, "У вас нет прав на перемещение организаций в эту группу.");
        return 0;
    }
    int moved = 0;
    bool refused = false;
    for (int32_t organisation : marked) {
        // Each organisation is read again by its record number, because its own group is needed
        // and not just the group shown.
        g_kshOrg = {};
        g_kshOrg.rcd = organisation;
        rt::XSelectIndex(&g_kshOrgTable, 1);
        const bool accepted = rt::XFastGetKey(&g_kshOrgTable, __FILE_NAME__, __LINE__) != 0;
        // The marked organisations may belong to groups other than the current one, for instance
        // sub-groups, so each one's own group is tested. One without the right is passed over and
        // the rest still move.
        if (accepted && !GroupGrants(g_kshOrg.grpRcd, kRightMove)) {
            refused = true;
            continue;
        }
        int32_t orgRcd = organisation;
        int32_t groupRcd = target;
        MeroFD orgField = DataField("pOrgRcd", &orgRcd, kTypeInt32);
        MeroFD groupField = DataField("pGrpRcd", &groupRcd, kTypeInt32);
        const bool done = Run(sql::kMoveOrganisation, {&orgField, &groupField});
        // The pending row's update stands first in the condition, so it runs even when the first
        // update failed; the organisation counts as moved when both ran.
        if (Run(sql::kMovePendingOrganisation, {&orgField, &groupField}) && done) ++moved;
    }
    // Told once after the loop, however many were passed over.
    if (refused) rt::XMessBoxStr(kAccessTitle, "%s", 0, 0, "Часть организаций не были перемещены.");
    return moved;
}

int AddLinks(const Organisations& marked, bool anyMarked) {
    int added = 0;
    if (rt::XQueryBoxStr("Добавление реквизитов", "%s", 0, 0,
                         anyMarked ? "Добавить реквизиты для выделенных учреждений?" : "Добавить реквизиты?") ==
        kAnswerYes) {
        // Read once before the loop, since the same choice applies to each organisation.
        const auto kpkvs = ChosenLinks(2);
        const auto kdbs = ChosenLinks(3);
        for (int32_t organisation : marked) {
            // Links the organisation already has are passed over and not counted. For 3
            // organisations without links, 2 KPKVs and 1 KDB give 3 * (2 + 1) = 9 added links.
            for (const auto& [kpkv, operation] : kpkvs)
                if (!KshKpkLinkExists(organisation, kpkv) && PutLink(2, organisation, kpkv, operation)) ++added;
            // KDB links are written with operation 0, whatever the list holds, while KPKV links
            // keep the operation chosen.
            for (const auto& [kdb, operation] : kdbs)
                if (!Exists(sql::kFindKdbLink, organisation, "pOrgKDBIDKDB", kdb, "OrgKDBRcd") &&
                    PutLink(3, organisation, kdb, 0))
                    ++added;
        }
    }
    // Cleared after a refusal as well, so this choice does not turn up in the workstation's next
    // command.
    ClearChosenLinks();
    return added;
}

int AddLinksCommand(const Organisations& marked, bool anyMarked) {
    return ChooseLinks() ? AddLinks(marked, anyMarked) : 0;
}

int ReplaceLinksCommand(const Organisations& marked, bool anyMarked) {
    // Conflicts are sorted out before the user chooses links. When no organisation is free the
    // edit form does not open, and the answer is 0.
    const Organisations free = ListLinkConflicts(marked);
    return !free.empty() && ChooseLinks() ? ReplaceLinks(free, anyMarked) : 0;
}

Organisations ListLinkConflicts(const Organisations& marked) {
    static rt::Proxy<decl::kavune::f_HintOpen_> f_HintOpen_;
    static rt::Proxy<decl::kavune::f_HintStr_> f_HintStr_;
    static rt::Proxy<decl::kavune::f_HintClose_> f_HintClose_;
    static rt::Proxy<decl::kavune::s_DisplayProtocol_> s_DisplayProtocol_;
    const bool ukrainian = CurrentInfo().language == kLanguageUkrainian;
    f_HintOpen_("QZSYS:HLP\\FIN");
    f_HintStr_(ukrainian ? "<center><b>Знайдено розбіжності </b></center>"
                         : "<center><b>Обнаружены расхождения </b></center>");
    Organisations free;
    bool anyConflict = false;
    // Splits the marked organisations: those whose links are in use get a line in the report, the
    // others are returned in the order they were marked. With 5 marked and 2 in conflict, the
    // report has 2 lines and the result 3 organisations.
    for (int32_t organisation : marked) {
        const std::string conflict = LinkConflict(organisation, ukrainian);
        if (conflict.empty()) {
            free.push_back(organisation);
        } else {
            anyConflict = true;
            f_HintStr_(conflict.c_str());
        }
    }
    // The report is displayed only when it has a conflict line, but it is closed in both cases
    // because it was opened before the loop.
    if (anyConflict) s_DisplayProtocol_(kEventOk, 0, 0, 0, 0);
    f_HintClose_();
    return free;
}

int ReplaceLinks(const Organisations& free, bool anyMarked) {
    int replaced = 0;
    // An empty list skips the question, yet the workstation's choice is still cleared below.
    if (!free.empty() && rt::XQueryBoxStr("Замена реквизитов", "%s", 0, 0,
                                          anyMarked ? "Заменить реквизиты для выделенных учреждений?"
                                                    : "Заменить реквизиты?") == kAnswerYes) {
        const auto kpkvs = ChosenLinks(2);
        const auto kdbs = ChosenLinks(3);
        for (int32_t organisation : free) {
            int32_t orgRcd = organisation;
            MeroFD orgField = DataField("pOrgRcd", &orgRcd, kTypeInt32);
            // Old links are deleted only when new ones of that part were chosen. With two KPKVs
            // and no KDB chosen, the KPKV links are replaced and the KDB links stay. When the
            // delete fails, nothing of that part is written for this organisation.
            if (!kpkvs.empty() && Run(sql::kDeleteKpkLinks, {&orgField}))
                for (const auto& [kpkv, operation] : kpkvs)
                    if (!KshKpkLinkExists(organisation, kpkv) && PutLink(2, organisation, kpkv, operation)) ++replaced;
            // Handled apart from the KPKVs, so a failure there does not keep the KDB links from
            // being replaced. The result counts links written, not links removed or organisations.
            if (!kdbs.empty() && Run(sql::kDeleteKdbLinks, {&orgField}))
                for (const auto& [kdb, operation] : kdbs)
                    if (PutLink(3, organisation, kdb, 0)) ++replaced;
        }
    }
    ClearChosenLinks();
    return replaced;
}

}  // namespace velta::network
