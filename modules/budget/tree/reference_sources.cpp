/*
 * Builds SQL text only: nothing is run and no state is kept. SourceOf turns a receiver kind into a
 * Source, and Assemble joins its pieces in a fixed order with the used-analytics join and the
 * access limit between them. Structure, kind and access type are written in as numbers, while user
 * and firm stay as :pUsr and :pFrm for the caller to bind. AccessTypeOf covers the same kinds as
 * SourceOf, so a kind added to one needs its case in the other.
 */
#include "reference_sources.h"

namespace velta::budget {

namespace {

// A plain statement in its pieces: the used-analytics join goes after the head (the first FROM), a
// limit after the element condition, before the groups' part.
struct Source {
    // Must end in a space, since a condition may follow directly, as in "from SprSPP " and "where
    // ...".
    std::string head;
    std::string keyColumn;
    std::string elementCondition;
    // " and " after a condition, " where " when there is none, empty for contracts, whose filter
    // opens with its own WHERE.
    std::string limitJoin;  // what joins a limit to the element condition
    std::string groups;
};

std::string Number(uint64_t value) { return std::to_string(value); }

// A reference with groups: a row that some row names as parent is a group, every other an element.
Source Hierarchical(std::string_view table, std::string_view rcd, std::string_view parent, std::string_view code,
                    std::string_view name) {
    const std::string columns = std::string(rcd) + " as pRcd, " + std::string(parent) + " as pOwn, LTRIM(" +
                                std::string(code) + ") as pCd, " + std::string(name) + " as pNm from " +
                                std::string(table) + " ";
    const std::string parents = "(select distinct " + std::string(parent) + " from " + std::string(table) + ")";
    // For PayEK the first half keeps rows whose PayEK_Rcd is not among the PayEK_RcdPar values,
    // the second half those that are. Both reuse the same column list, as the union needs.
    return {" select 1 pTyp, " + columns, std::string(rcd), " where " + std::string(rcd) + " not in " + parents,
            " and ", " union all select 2 pTyp, " + columns + "where " + std::string(rcd) + " in " + parents + " "};
}

// The same split as in Hierarchical, but with a fifth column, pBDK, and an untrimmed code.
Source CashFlowArticles() {
    const std::string columns =
        "SprSP_Rcd as pRcd, SprSP_Grp as pOwn, SprSP_Cd as pCd, SprSP_Nm as pNm, SprSP_CdSpr as pBDK from SprSPP ";
    return {"select 1 pTyp, " + columns, "SprSP_Rcd", "where SprSP_Rcd not in (select SprSP_Grp from SprSPP)", " and ",
            " union all select 2 pTyp, " + columns + "where SprSP_Rcd in (select SprSP_Grp from SprSPP) "};
}

Source CustomDictionary(uint16_t kind) {
    // Kind 1005 reads dictionary 100005, a number past the range of the 16-bit kind.
    const std::string dictionary = Number(uint32_t{kind} + kCustomDictionaryBase);
    const std::string columns =
        "SprF_Rcd as pRcd, SprF_Own pOwn, SprF_Cd as pCd, SprF_Nm1 as pNm, SprF_BDK as pBDK from SprFAnl ";
    // Leaving out zero keeps a row numbered 0 from becoming a group through rows that have no
    // owner. The dictionary number is repeated here and in both halves because the dictionaries
    // share one table.
    const std::string owners =
        "( select distinct SprF_Own from SprFAnl where SprF_CdSpr = " + dictionary + " AND SprF_Own<>0 ) ";
    return {"select 1 pTyp, " + columns, "SprF_Rcd",
            "where SprF_CdSpr = " + dictionary + " and SprF_Rcd not in " + owners, " and ",
            "union all select 2 pTyp, " + columns + "where SprF_CdSpr = " + dictionary + " and SprF_Rcd in " + owners};
}

// The two texts differ only in how each server joins strings and converts values, so a change to
// the columns belongs in both. Contracts have no parents: pOwn is 0 and there is no groups part.
Source Contracts(uint32_t serverType) {
    if (serverType == 2)
        return {
            "select 1 pTyp, Dog_Rcd pRcd, 0 pOwn ,To_Char(Dog_Rcd) pCd ,'Договор №' || Dog_Num || ' от ' || "
            "To_Char( Dog_DtDog ) pNm from DOG ",
            "Dog_Rcd", "", "", ""};
    return {
        "select 1 pTyp, Dog_Rcd pRcd, 0 pOwn ,cast(DOG_RCD as varchar(50)) pCd ,'Договор №' + Dog_Num + ' от ' + "
        "CONVERT(varchar(10), Dog_DtDog, 4) pNm from DOG ",
        "Dog_Rcd", "", "", ""};
}

// Custom kinds are caught before the switch. The floor itself is not one: 1001 reads dictionary
// 100001, while 1000 reaches the default and has no source.
std::optional<Source> SourceOf(uint16_t kind, const SourceOptions& options) {
    if (kind > kCustomKindFloor) return CustomDictionary(kind);
    switch (kind) {
        case 9:
            return Contracts(options.serverType);
        case 10:
        case 11:
            return CashFlowArticles();
        case 25:
            return Source{
                " select 1 pTyp, SysKbk_Rcd as pRcd, 0 as pOwn, LTRIM( SysKbk_Cd) as pCd, SysKbk_Nm as pNm "
                "from SysKbk ",
                "SysKbk_Rcd", "", " where ", ""};
        case 28:
            return Hierarchical("Tuvelo", "Tuvelo_Rcd", "Tuvelo_RcdPar", "Tuvelo_Cd", "Tuvelo_Nm");
        case 29:
            return Hierarchical("PayEK", "PayEK_Rcd", "PayEK_RcdPar", "PayEK_Cd", "PayEK_Nm");
        // Responsibility centres under kind 43 as under 33: without a text the level would stay empty
        // for exactly the users who may see all of it.
        case 33:
        case 43:
            return Hierarchical("CelmonOtv", "CelmonOtv_Rcd", "CelmonOtv_Par", "CelmonOtv_KrCd", "CelmonOtv_Nm");
        case 51:
            return Source{
                " select 1 pTyp, Spr_Rcd as pRcd, 0 as pOwn, LTRIM( Spr_Cd) as pCd, Spr_Nm as pNm from "
                "/*TABLE*/SSpr ",
                "Spr_Rcd",
                std::string(" where SprSpr_Cd=545 and Spr_CdLng = ") +
                    (options.dictionaryLanguage == 1 ? " 1 " : " 2 "),
                " and ", ""};
        default:
            return std::nullopt;
    }
}

// The access object is granted to the current user or to one of the user's roles in the firm.
constexpr std::string_view kGrantedToUser =
    " ( UsrOu_Role = 0 and UsrOu_CdUsr = :pUsr or UsrOu_Role = 1 and UsrOu_CdUsr in ( select userrole_rcd from "
    "/*SYS_SCHEMA*/usertorole where user_rcd = :pUsr and userrole_firm = :pFrm ) ) ";

// Contracts are offered by the journals the user may use for their document kind and by their
// responsibility centre (granted under type 10, or none).
constexpr const char* kContractFilter =
    " WHERE Dog_Jrn in( Select UsrJRLs_CdJR From UserOuJRLs Where UsrJRLs_CdDoc = Dog_SDoc and (UsrOu_Role = 0 "
    "AND UsrOu_CdUsr = :pUsr OR UsrOu_Role = 1 AND UsrOu_CdUsr in ( Select userrole_rcd From "
    "/*SYS_SCHEMA*/usertorole Where user_rcd = :pUsr AND userrole_firm = :pFrm))) AND ( exists ( select "
    "UsrObj_Rcd from UserOuObj where UsrObj_Type = 10 /* ACCESS_TYPE_OBJECT_OTV_VIEW */ and UsrObj_Bp = 0 /* hSys "
    "*/ and UsrObj_Rcd = Dog_Otv and ( UsrOu_Role = 0 and UsrOu_CdUsr = :pUsr or UsrOu_Role = 1 and UsrOu_CdUsr "
    "in( select userrole_rcd from /*SYS_SCHEMA*/usertorole where user_rcd = :pUsr and userrole_firm = :pFrm ))) "
    "OR Dog_Otv = 0 ) ";

// The order keeps the SQL valid: the join must precede WHERE, and the limit must precede the union
// to reach the elements. Kind 29 with both gives the select from PayEK, the INNER JOIN, "where
// PayEK_Rcd not in (...)", "and exists (...)", then "union all select 2 ...".
std::string Assemble(const Source& source, uint16_t kind, uint32_t structure, const SourceOptions& options,
                     const std::string& limit) {
    std::string text = source.head;
    if (options.usedAnalyticsOnly) text += UsedAnalyticsSql(structure, kind, source.keyColumn);
    text += source.elementCondition;
    text += limit;
    text += source.groups;
    return text;
}

}  // namespace

// The distinct subquery yields each used id once, so the join filters the reference without
// multiplying its rows. XAnl_Lvl=AnlCrdR_Nmr picks the card level that takes the receiver kind.
// The kind goes in unchanged: custom kind 1005 is compared as 1005, not as dictionary 100005.
std::string UsedAnalyticsSql(uint32_t structure, uint16_t kind, std::string_view keyColumn) {
    const std::string s = Number(structure);
    return " INNER JOIN ( select distinct XAnl_RcdR from bdjstrrcv inner join AnlCrdRcv on AnlCrdR_Type=bdjSR_Rcv "
           "INNER JOIN XAnl ON AnlCrdr_Crd = XAnl_CdCrd AND XAnl_Lvl=AnlCrdR_Nmr where bdjstr_rcd=" +
           s + " AND XAnl_CdCrd in ( Select BdjStr_AnlCrd from BdjStr where BdjStr_Rcd=" + s +
           " UNION select BdjSS_Anl from BdjStrSchD where BdjStr_Rcd=" + s +
           " UNION select BdjSS_Anl from BdjStrSchK where BdjStr_Rcd=" + s + " ) AND bdjSR_Rcv = " + Number(kind) +
           " ) UsedAnl ON UsedAnl.XAnl_RcdR = " + std::string(keyColumn) + " ";
}

// Begins at "exists" with no connective, so the caller puts "and" or "where" before it. The key
// column belongs to the outer statement and ties the subquery to the row being tested.
std::string AccessPredicate(int32_t accessType, std::string_view keyColumn) {
    return "exists ( select UsrObj_Rcd from UserOuObj where UsrObj_Type = " + std::to_string(accessType) +
           " and UsrObj_Bp = 0 and UsrObj_Rcd = " + std::string(keyColumn) + " and" + std::string(kGrantedToUser) +
           ") ";
}

std::string ReferenceSourceSql(uint16_t kind, uint32_t structure, const SourceOptions& options) {
    const auto source = SourceOf(kind, options);
    return source ? Assemble(*source, kind, structure, options, "") : std::string();
}

std::string AccessSourceSql(uint16_t kind, uint32_t structure, int32_t accessType, const SourceOptions& options) {
    const auto source = SourceOf(kind, options);
    if (!source) return {};
    // For kind 9 the joiner and the access type are both passed over and the contract filter goes
    // in whole.
    const std::string limit =
        kind == 9 ? std::string(kContractFilter) : source->limitJoin + AccessPredicate(accessType, source->keyColumn);
    return Assemble(*source, kind, structure, options, limit);
}

// The kind selects a pair and the view mode picks from it: kind 33 gives 3 in mode 2 and 10 in
// mode 1. A kind without a pair, or another mode such as 0, gives no type, so callers must test
// the result.
std::optional<int32_t> AccessTypeOf(uint16_t kind, int viewMode) {
    struct Types {
        int32_t normal;
        int32_t readOnly;
    };
    std::optional<Types> types;
    if (kind > kCustomKindFloor) types = Types{5, 9};
    switch (kind) {
        case 10:
        case 11:
            types = Types{4, 14};
            break;
        case 33:
        case 43:
            types = Types{3, 10};
            break;
        case 25:
            types = Types{18, 19};
            break;
        case 28:
            types = Types{22, 23};
            break;
        case 29:
            types = Types{20, 21};
            break;
        case 51:
            types = Types{24, 25};
            break;
        case 9:
            types = Types{26, 27};
            break;
        default:
            break;
    }
    if (!types || (viewMode != 1 && viewMode != 2)) return std::nullopt;
    return viewMode == 2 ? types->normal : types->readOnly;
}

// Types 5 and 9 are the pair AccessTypeOf gives custom kinds. With kind 0 no dictionary is chosen
// and the count spans them all.
bool AccessCountJoinsDictionary(int32_t accessType, uint16_t kind) {
    return (accessType == 5 || accessType == 9) && kind != 0;
}

// An aggregate without grouping returns a row even when nothing matches, so the caller has to test
// the number, not just that a row came. The alias pRcd must match the field name HasAccessObjects
// binds. The inner join drops granted ids that are not in the chosen dictionary.
std::string AccessObjectsCountSql(int32_t accessType, uint16_t kind) {
    std::string text = " select count ( UsrObj_Rcd ) as pRcd from UserOuObj ";
    if (AccessCountJoinsDictionary(accessType, kind))
        text += " inner join SprFAnl SF on SF.SprF_CdSpr = :SprF_CdSpr and SF.SprF_Rcd = UsrObj_Rcd ";
    text +=
        " where UsrObj_Type = " + std::to_string(accessType) + " and UsrObj_Bp = 0 and" + std::string(kGrantedToUser);
    return text;
}

}  // namespace velta::budget
