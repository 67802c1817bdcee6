/*
 * Reads and writes visas and their marks through named statements, with local field holders bound
 * as parameters and results. A reader sets the parameter holders, runs the query and takes the
 * values out after each successful Next, because the following row lands in the same holders. A
 * writer first counts the rows already there through CountMarks and picks the update or the insert
 * from that, with the same parameters for either. A failed statement comes back as false, and no
 * transaction is opened or committed here.
 */
#include "visa_store.h"

#include "Quilmar_statements.h"
#include "field_holders.h"
#include "named_query.h"

namespace velta::budget {

namespace {

using obligations::NamedQuery;
using obligations::Statement;

constexpr Statement kReadVisa = sql::Named("ReadVisa");
constexpr Statement kReadVisaWithoutMarks = sql::Under("ReadVisa", "ReadVisaNew");
constexpr Statement kUserRoles = sql::Named("checkRole");
constexpr Statement kBudgetMarks = sql::Named("VisaMarks");
constexpr Statement kCountForNote = sql::Named("checkV");
constexpr Statement kCountForMark = sql::Named("ttt");
constexpr Statement kUpdateNote = sql::Named("VisUpd");
constexpr Statement kUpdateMark = sql::Named("updVisa");
constexpr Statement kInsertMark = sql::Named("insVisa");
constexpr Statement kInsertNote = sql::Under("insVisa", "insVisaNote");
constexpr int32_t kLongText = 255;
constexpr int32_t kRoleNameText = 50;
constexpr int32_t kNoteText = 255;

// Gives the holder's own byte by reference, so the same call can read a fetched value or set a
// parameter. The cast is unchecked: the holder must be a byte one.
uint8_t& ByteOf(FieldHolder& holder) { return *static_cast<uint8_t*>(holder.Storage()); }

// The mark rows of the visa on the budget, counted into a holder of the count's own; -1 when the
// statement failed.
int32_t CountMarks(const Statement& statement, int32_t budget, int32_t visa) {
    LocFDLong budgetParam("Bdj_Rcd");
    LocFDLong visaParam("BdjV_Rcd");
    LocFDLong count("Bdj_Rcd");
    FldRef_SetLong(FldRef{&budgetParam}, budget);
    FldRef_SetLong(FldRef{&visaParam}, visa);
    NamedQuery query(statement, {budgetParam.GetFD(), visaParam.GetFD()}, {count.GetFD()});
    // -1 keeps a failure apart from a count of 0, which the writers take as the order to insert. A
    // run that yields no row counts as a failure too.
    if (!query.Run() || !query.Next()) return -1;
    return FldRef_GetLong(FldRef{&count});
}

}  // namespace

bool ReadVisaNodes(int32_t structure, int32_t budget, VisaNodeMap& nodes) {
    LocFDLong structureParam("BdjStr_Rcd");
    LocFDLong budgetParam("Bdj_Rcd");
    FldRef_SetLong(FldRef{&structureParam}, structure);
    FldRef_SetLong(FldRef{&budgetParam}, budget);
    LocFDLong rcd("BdjV_Rcd");
    LocFDLong user("BdjV_URcd");
    LocFDLong own("BdjV_Own");
    LocFDStr addInfo("BdjV_AddInfo", kLongText);
    LocFDByte role("BdjV_URole");
    LocFDStr code("BdjV_Cd", kLongText);
    LocFDStr userName("User_Nm", kLongText);
    LocFDStr userFio("User_FIO", kLongText);
    LocFDLong roleRcd("UserRole_Rcd");
    LocFDStr roleName("UserRole_Nm", kRoleNameText);
    LocFDByte rolePresent("RoleUsrPresent");
    LocFDByte visa("BdjV_Visa");
    LocFDStr note("BdjVM_AddInfo", kLongText);
    const bool marks = budget != 0;
    NamedQuery query(marks ? kReadVisa : kReadVisaWithoutMarks, {structureParam.GetFD()},
                     {rcd.GetFD(), user.GetFD(), own.GetFD(), addInfo.GetFD(), role.GetFD(), code.GetFD(),
                      userName.GetFD(), userFio.GetFD(), roleRcd.GetFD(), roleName.GetFD(), rolePresent.GetFD()});
    if (marks) {
        // Added before Run and behind the constructor's lists, so the budget is the second
        // parameter, and the mark and the note are results twelve and thirteen.
        query.Params().Add(budgetParam.GetFD());
        query.Results().Add(visa.GetFD());
        query.Results().Add(note.GetFD());
    }
    if (!query.Run()) return false;
    while (query.Next()) {
        TVisaInfo info;
        info.rcd = FldRef_GetLong(FldRef{&rcd});
        info.own = FldRef_GetLong(FldRef{&own});
        // Any nonzero byte becomes 1. The choices below hang on it: a role visa takes its holder
        // from UserRole_Rcd, a user visa from BdjV_URcd.
        info.isRole = ByteOf(role) != 0 ? 1 : 0;
        info.holder = info.isRole != 0 ? FldRef_GetLong(FldRef{&roleRcd}) : FldRef_GetLong(FldRef{&user});
        info.roleUsrPresent = info.isRole != 0 ? ByteOf(rolePresent) : 0;
        // For budget 0 this holder is not among the results, so the mark is set to 0 instead of
        // being read from it.
        info.visa = marks ? ByteOf(visa) : 0;
        if (info.isRole == 0) {
            info.userNm = userName.ValueStr();
            info.userFio = userFio.ValueStr();
        }
        info.code = code.ValueStr();
        info.addInfo = addInfo.ValueStr();
        if (marks) info.note = note.ValueStr();
        const TVisaNode node = MakeVisaNode(info, roleName.ValueStr());
        // emplace leaves an id that is already in the map alone, so nodes the caller passes in
        // also win over the rows read here.
        nodes.emplace(node.id, node);
    }
    return true;
}

bool ReadUserRoles(int32_t user, RoleSet& roles) {
    LocFDLong userParam("User_Rcd");
    LocFDLong role("UserRole_Rcd");
    FldRef_SetLong(FldRef{&userParam}, user);
    NamedQuery query(kUserRoles, {userParam.GetFD()}, {role.GetFD()});
    if (!query.Run()) return false;
    while (query.Next()) roles.insert(FldRef_GetLong(FldRef{&role}));
    return true;
}

bool ReadVisaMarks(int32_t budget, std::map<int32_t, VisaMark>& marks) {
    LocFDLong budgetParam("Bdj_Rcd");
    LocFDLong visaRcd("BdjV_Rcd");
    LocFDByte visa("BdjV_Visa");
    LocFDStr note("BdjVM_AddInfo", kLongText);
    FldRef_SetLong(FldRef{&budgetParam}, budget);
    NamedQuery query(kBudgetMarks, {budgetParam.GetFD()}, {visaRcd.GetFD(), visa.GetFD(), note.GetFD()});
    if (!query.Run()) return false;
    while (query.Next()) marks.emplace(FldRef_GetLong(FldRef{&visaRcd}), VisaMark{ByteOf(visa), note.ValueStr()});
    return true;
}

bool WriteVisaMark(int32_t budget, int32_t visa, uint8_t value) {
    // A count above 0 leads to the update, 0 to the insert, and -1 stops before anything is
    // written.
    const int32_t rows = CountMarks(kCountForMark, budget, visa);
    if (rows < 0) return false;
    LocFDLong budgetParam("Bdj_Rcd");
    LocFDLong visaParam("BdjV_Rcd");
    LocFDByte valueParam("BdjV_Visa");
    FldRef_SetLong(FldRef{&budgetParam}, budget);
    FldRef_SetLong(FldRef{&visaParam}, visa);
    ByteOf(valueParam) = value;
    NamedQuery write(rows != 0 ? kUpdateMark : kInsertMark,
                     {budgetParam.GetFD(), visaParam.GetFD(), valueParam.GetFD()}, {});
    return write.Run(rt::StatementUse::kChangesRows);
}

// Passes the note through a holder of the same field and length as the one WriteVisaNote binds, so
// a caller can compare or show the text exactly as it was bound for writing. The two lengths must
// stay equal.
std::string StoredVisaNote(const std::string& note) {
    LocFDStr stored("BdjVM_AddInfo", kNoteText);
    stored.SetStr(note.c_str());
    return stored.ValueStr();
}

// Counts with a statement of its own, not the one WriteVisaMark uses, and then chooses in the same
// way: rows present are updated, none means an insert.
bool WriteVisaNote(int32_t budget, int32_t visa, const std::string& note) {
    const int32_t rows = CountMarks(kCountForNote, budget, visa);
    if (rows < 0) return false;
    LocFDLong budgetParam("Bdj_Rcd");
    LocFDLong visaParam("BdjV_Rcd");
    LocFDStr noteParam("BdjVM_AddInfo", kNoteText);
    FldRef_SetLong(FldRef{&budgetParam}, budget);
    FldRef_SetLong(FldRef{&visaParam}, visa);
    noteParam.SetStr(note.c_str());
    NamedQuery write(rows != 0 ? kUpdateNote : kInsertNote, {budgetParam.GetFD(), visaParam.GetFD(), noteParam.GetFD()},
                     {});
    return write.Run(rt::StatementUse::kChangesRows);
}

}  // namespace velta::budget
