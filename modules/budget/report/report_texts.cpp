/*
 * Builds the report's SQL texts and shortens strings by characters. For the analytics union, a
 * table of sources translates a dictionary kind into its table, columns and conditions, and
 * AnalyticsUnionSql strings one select per level together from them. The same source supplies the
 * access type, so the filter in the text and the type reported by UnionAccessType agree. Nothing
 * is executed here; the caller has to bind :pUsr and :pFrm where the text contains them.
 */
#include "report_texts.h"

#include <optional>

#include "reference_sources.h"
#include "velta/abi/utf8.h"

namespace velta::budget {

// Counts the bytes that start a character and cuts in front of the first one too many, so a
// character is never split. "Дог" takes 6 bytes; cut to 2 characters it stops at byte 4 and gives
// "До".
std::string CutToChars(const std::string& text, size_t characters) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuationByte(text[i])) continue;
        if (count++ == characters) return text.substr(0, i);
    }
    return text;
}

std::string ReportClearSql(const char* table, uint32_t station, int32_t budget) {
    std::string text = std::string("DELETE FROM ") + table + " where BdjR_Station= " + std::to_string(station);
    // Budget 0 leaves the condition out, which deletes the station's rows for all budgets.
    if (budget != 0) text += " AND Bdj_Rcd= " + std::to_string(budget);
    return text;
}

}  // namespace velta::budget

namespace velta::budget {

namespace {

// Where a kind's items come from: the item columns BdjR_FRcd, BdjR_FOwn, BdjR_Cd, BdjR_Nm, BdjR_Lev
// and the flag BdjR_BDK, the item condition and, for a dictionary with groups, the group condition.
struct UnionSource {
    std::string table;
    std::string rcd;
    std::string columns;  // the four after BdjR_FRcd
    std::string flag;
    std::string itemWhere;
    std::string groupWhere;  // empty: no groups
    // The object type looked up in the user's grants, also reported by UnionAccessType.
    int32_t accessType;
};

// A dictionary whose groups are the rows some row names as parent.
UnionSource Hierarchy(const std::string& table, const std::string& rcd, const std::string& parent,
                      const std::string& code, const std::string& name, const std::string& level, int32_t access) {
    // The test <>0 leaves out the top-level marker and NULL parents too. That matters for the
    // items' condition: one NULL in a "not in" list would make it reject every row.
    const std::string parents = "(select distinct " + parent + " from " + table + " WHERE " + parent + "<>0)";
    return {table,
            rcd,
            parent + ", " + code + ", " + name + ", " + level,
            "0",
            " where " + rcd + " not in " + parents,
            " where " + rcd + " in " + parents,
            access};
}

constexpr int32_t kContractAccess = 10;
constexpr uint16_t kContracts = 9;
constexpr uint16_t kBudgetCodes = 25;
constexpr uint32_t kOracle = 2;

// AND binds tighter than OR, so this reads as a grant to the user directly (role 0) or to a role
// the user holds in the firm (role 1). The outer brackets keep the OR from escaping into the
// conditions before it.
const char* const kGrantedToUser =
    " and ( UsrOu_Role = 0 and UsrOu_CdUsr = :pUsr or UsrOu_Role = 1 and UsrOu_CdUsr in ( select userrole_rcd from "
    "/*SYS_SCHEMA*/usertorole where user_rcd = :pUsr and userrole_firm = :pFrm ) ) ";

std::string Granted(int32_t type, const std::string& column) {
    return "exists ( select UsrObj_Rcd from UserOuObj where UsrObj_Type = " + std::to_string(type) +
           " and UsrObj_Bp = 0 and UsrObj_Rcd = " + column + kGrantedToUser + ") ";
}

// Answers nothing for an unknown kind, and the union then leaves that level out. Columns must be
// listed in the order parent, code, name, level, because the union matches them by position.
std::optional<UnionSource> UnionSourceOf(uint16_t kind, const UnionOptions& options) {
    if (kind > kCustomKindFloor) {
        // The dictionary number goes into the text as an addition, which the server works out.
        const std::string dictionary = "(" + std::to_string(kind) + " + 99000)";
        const std::string owners =
            "( select distinct SprF_Own from SprFAnl where SprF_CdSpr = " + dictionary + " AND SprF_Own<>0 )";
        return UnionSource{"SprFAnl",
                           "SprF_Rcd",
                           "SprF_Own, SprF_Cd, SprF_Nm1, SprF_Lvl",
                           "SprF_BDK",
                           " where SprF_CdSpr = " + dictionary + " and SprF_Rcd not in " + owners,
                           " where SprF_CdSpr = " + dictionary + " and SprF_Rcd in " + owners,
                           9};
    }
    switch (kind) {
        case 3:
        case 54:
            // Only entries whose validity period includes the current moment are taken, and the
            // empty group condition means the kind yields no group rows.
            return UnionSource{"SprPdr1",
                               "SprPdr_Rcd",
                               "SprPdr_PRcd, LTRIM( SprPdr_Pd), SprPdr_Nm, SprPdr_Lev",
                               "0",
                               " where GETDATE() BETWEEN SprPdr_DatN AND SprPdr_DatK",
                               "",
                               31};
        case kContracts: {
            // The two dialects differ in joining strings and in turning numbers and dates into
            // text. The id serves as the code and is converted, since its column has to agree with
            // the text codes of the other selects.
            const bool oracle = options.serverType == kOracle;
            // The journal condition uses :pUsr and :pFrm itself, so a union with contract items
            // needs both parameters even when the level is not restricted.
            return UnionSource{
                "DOG",
                "Dog_Rcd",
                std::string("0, ") +
                    (oracle ? "To_Char(Dog_Rcd), 'Договор №' || Dog_Num || ' от ' || To_Char( Dog_DtDog )"
                            : "cast(DOG_RCD as varchar(50)), 'Договор №' + Dog_Num + ' от ' + CONVERT(varchar(10), "
                              "Dog_DtDog, 4)") +
                    ", 1",
                "0",
                " WHERE Dog_Jrn in( Select UsrJRLs_CdJR From UserOuJRLs Where UsrJRLs_CdDoc = Dog_SDoc and "
                "(UsrOu_Role = 0 AND UsrOu_CdUsr = :pUsr OR UsrOu_Role = 1 AND UsrOu_CdUsr in ( Select userrole_rcd "
                "From /*SYS_SCHEMA*/usertorole Where user_rcd = :pUsr AND userrole_firm = :pFrm)))",
                "",
                kContractAccess};
        }
        case 10:
        case 11:
            return UnionSource{"SprSPP",
                               "SprSP_Rcd",
                               "SprSP_Grp, SprSP_Cd, SprSP_Nm, SprSPP_Lev",
                               "SprSP_CdSpr",
                               " where SprSP_Rcd not in (select SprSP_Grp from SprSPP WHERE SprSP_Grp<>0)",
                               " where SprSP_Rcd in (select SprSP_Grp from SprSPP WHERE SprSP_Grp<>0)",
                               14};
        case kBudgetCodes:
            // With no item condition here, AccessFilter has to open the WHERE itself.
            return UnionSource{"SysKbk", "SysKbk_Rcd", "0, LTRIM( SysKbk_Cd), SysKbk_Nm, 1", "0", "", "", 19};
        case 28:
            return Hierarchy("Tuvelo", "Tuvelo_Rcd", "Tuvelo_RcdPar", "LTRIM(Tuvelo_Cd)", "Tuvelo_Nm", "Tuvelo_Lev",
                             23);
        case 29:
            return Hierarchy("PayEK", "PayEK_Rcd", "PayEK_RcdPar", "LTRIM(PayEK_Cd)", "PayEK_Nm", "PayEK_Lev", 21);
        case 33:
            return Hierarchy("CelmonOtv", "CelmonOtv_Rcd", "CelmonOtv_Par", "CelmonOtv_KrCd", "CelmonOtv_Nm",
                             "CelmonOtv_Lev", 10);
        case 51:
            return UnionSource{"/*TABLE*/SSpr",
                               "Spr_Rcd",
                               "0, LTRIM( Spr_Cd), Spr_Nm, 1",
                               "0",
                               " where SprSpr_Cd=545 and Spr_CdLng=" + std::to_string(options.language),
                               "",
                               25};
        default:
            return std::nullopt;
    }
}

// The access filter of an item select: appended to its condition, or its condition for a kind
// without one; contracts also admit those of no responsibility centre.
std::string AccessFilter(uint16_t kind, const UnionSource& source) {
    // The brackets around the OR are needed: without them a contract with Dog_Otv = 0 would pass
    // whatever its journal.
    if (kind == kContracts) return " AND ( " + Granted(source.accessType, "Dog_Otv") + " OR Dog_Otv = 0 )";
    return (source.itemWhere.empty() ? " where " : " and ") + Granted(source.accessType, source.rcd);
}

}  // namespace

int32_t UnionAccessType(uint16_t kind) {
    // Default options suffice, because they affect only the text of a source and not its access
    // type.
    const std::optional<UnionSource> source = UnionSourceOf(kind, {});
    return source ? source->accessType : 0;
}

// Row type 1 produces item selects, any other value group selects. Levels of an unknown kind are
// skipped, as are levels without groups when groups are asked for.
std::string AnalyticsUnionSql(std::span<const UnionLevel> levels, int32_t rowType, const UnionOptions& options) {
    std::string text =
        "select NULL BdjR_Typ, NULL BdjR_FRcd, NULL BdjR_FOwn, NULL BdjR_Cd, NULL BdjR_Nm, NULL BdjR_Lev, NULL "
        "BdjR_TreeLev, NULL BdjR_SprID, NULL BdjR_BDK from CrtFrm1 where 1<>1 ";
    const bool items = rowType == 1;
    for (const UnionLevel& level : levels) {
        const std::optional<UnionSource> source = UnionSourceOf(level.kind, options);
        if (!source || (!items && source->groupWhere.empty())) continue;
        text += "\nUNION ALL select " + std::to_string(rowType) + " BdjR_Typ, " + source->rcd + ", " + source->columns +
                ", " + std::to_string(level.treeLevel) + " BdjR_TreeLev, " + std::to_string(level.kind) +
                " BdjR_SprID, " + source->flag + " BdjR_BDK from " + source->table;
        if (!items) {
            // Group rows take neither the used-only limit nor the access filter.
            text += source->groupWhere;
            continue;
        }
        // This text lands between the table name and the WHERE, so it must be something that may
        // stand there, such as a join.
        text += options.usedOnly ? UsedAnalyticsSql(options.structure, level.kind, source->rcd) : " ";
        text += source->itemWhere;
        if (level.restricted) text += AccessFilter(level.kind, *source);
    }
    return text;
}

}  // namespace velta::budget
