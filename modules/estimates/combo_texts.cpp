/*
 * Composes the SQL texts behind the KPK, KEKV and KDB combos: lists to choose from, and lookups
 * that find a typed code. Small helpers supply the shared pieces, such as the all row and the
 * validity test, and the server kind decides how dates and constant rows are written. Nothing is
 * run here; the texts carry named parameters for the caller to bind. An unknown server, or an
 * unusable field name in a lookup, yields an empty text.
 */
#include "combo_texts.h"

#include <cctype>
#include <string_view>

namespace velta::estimates {

namespace {

bool Known(int server) { return server == kServerMsSql || server == kServerOracle; }

// Field names are joined into the SQL as column aliases and parameter names, so only letters,
// digits and underscores pass: fdNm_1 is accepted, a.b is not, nor is null or an empty name.
bool Identifier(const char* name) {
    if (name == nullptr || *name == '\0') return false;
    for (const char* c = name; *c != '\0'; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)) == 0 && *c != '_') return false;
    return true;
}

// The store keeps dates as ISO text, so the open date is written as the escape the kernel turns
// into that text rather than as the server's literal.
std::string OpenDate(int server) {
    // The date 1876-12-31 stands for no limit; Validity compares both ends of a period with it.
    return server == kServerOracle ? "TO_DATE('1876/12/31', 'yyyy/mm/dd')" : "{d '1876-12-31'}";
}

// The all row: record 0, code "Все", an empty name.
std::string AllRow(int server, std::string_view record, std::string_view code, std::string_view name,
                   std::string_view newline) {
    // Oracle needs a FROM even for constants, hence DUAL. As the first part of the union this row
    // names the result's columns, so its aliases must be those of the select that follows.
    return "SELECT 0 as " + std::string(record) + ", 'Все' as " + std::string(code) + ", '' as " + std::string(name) +
           (server == kServerOracle ? " FROM DUAL" : "") + " " + std::string(newline) + "UNION \n";
}

// A code valid within the year :pDtBeg .. :pDtEnd.
std::string Validity(int server, std::string_view table) {
    // Tests whether two periods overlap. For the year 2024, a code that ended on 2023-12-31 drops
    // out, while one that began on 2024-06-01 with an open end stays. Each OR pair has its own
    // parentheses, so further AND conditions can follow.
    const std::string open = OpenDate(server);
    const std::string t(table);
    return "(" + t + "_DatEnd = " + open + " OR " + t + "_DatEnd >= :pDtBeg) \n AND (" + t + "_DatBeg = " + open +
           " OR " + t + "_DatBeg <= :pDtEnd) \n";
}

std::string KpkValidity(int server) {
    // A code with budget 0 fits whichever budget is bound.
    return Validity(server, "SysKbk") + " AND ( SysKbk_BCd = 0 OR SysKbk_BCd = :pBjt) \n";
}

constexpr const char* kOrganisationOpen =
    "KSHORG_DTBEG <= :pDtEnd AND (KSHORG_DTEND ={D '1876-12-31'} OR KSHORG_DTEND >= :pDtBeg ) \n";

// The last two characters, a space and a line break, are cut off by KekvLookupText; a change to
// this ending has to be made there too.
constexpr const char* kKekvOfType =
    "(:pTypKEKV > 0 AND BIT_GET(a.PayEK_TypPar, :pTypKEKV) = 1 AND \n BIT_GET(a.PayEK_TypPar, 4) = 0 AND "
    "BIT_GET(a.PayEK_TypPar, 5) = 0) \n";

std::string WithoutAlias(std::string text) {
    // After the erase the text at this position starts with PayEK, so the search goes on from
    // there without finding the same place again.
    for (size_t at = text.find("a.PayEK"); at != std::string::npos; at = text.find("a.PayEK", at)) text.erase(at, 2);
    return text;
}

}  // namespace

// Keeps the two lowest bits, 0 to 3: flags 6 gives 2. The bits 4 and 16 are tested separately when
// the KEKV texts are built.
uint8_t KekvTypeBit(uint8_t flags) { return flags & 3; }

// Lists the KPK of the organisations this station has in the working table under part 20. One KPK
// can belong to several of them, hence DISTINCT. The parameter :prmRcdOrg occurs only with
// withOrganisation.
std::string KpkListText(int server, KpkListChoice choice) {
    if (!Known(server)) return {};
    std::string text = choice.withAll ? AllRow(server, "fdRcdKPK", "fdKPKVCd", "fdKPKVNm", "\n") : "";
    text +=
        "SELECT DISTINCT SysKbk_Rcd as fdRcdKPK, SysKbk_Cd as fdKPKVCd, SysKbk_Nm as fdKPKVNm \nFROM SysKbk \n"
        "inner join KSHORGKPK K on K.OrgKPK_IDKPK = SYSKBK.SysKbk_Rcd \n"
        "inner join KSHTMPS on KSHTMPS.KshTmpS_IDKls = K.OrgKPK_IDOrg and KSHTMPS.KshTmpS_Part = 20 and "
        "KSHTMPS.KshTmpS_Station = :pStn \nInner Join KshOrg On KshOrg_Rcd = OrgKPK_IDOrg And " +
        std::string(kOrganisationOpen) + "WHERE " + KpkValidity(server);
    // Has to be added before the union, as it extends the WHERE of the first select.
    if (choice.withOrganisation) text += "  AND ( KshOrg_Rcd = :prmRcdOrg) \n";
    // Adds the KPK from the organisations' pending edits. The union drops a KPK both parts
    // deliver, and the second select needs its own organisation condition.
    if (choice.withEdits) {
        text +=
            "union \nSELECT DISTINCT SysKbk_Rcd as fdRcdKPK, SysKbk_Cd as fdKPKVCd, SysKbk_Nm as fdKPKVNm \n"
            "FROM SysKbk \ninner join KSHORGKPKEDT K on K.OrgKPKE_IDKVV = SYSKBK.SysKbk_Rcd \n"
            "inner join KSHTMPS on KSHTMPS.KshTmpS_IDKls = K.OrgKPKE_IDORG and KSHTMPS.KshTmpS_Part = 20 and "
            "KSHTMPS.KshTmpS_Station = :pStn \nInner Join KSHORGEDT On OrgEdt_Rcd = OrgKPKE_IDORG WHERE " +
            KpkValidity(server);
        // The pending edit carries the organisation's own record.
        if (choice.withOrganisation) text += "  AND ( OrgEdt_Rcd = :prmRcdOrg) \n";
    }
    return text;
}

// Takes the KPK of all organisations, without the station's working table. A KPK that several
// organisations share still appears once, because UNION removes equal rows.
std::string ImportKpkListText(int server) {
    if (!Known(server)) return {};
    return AllRow(server, "fdRcdKPK", "fdKPKVCd", "fdKPKVNm", "\n") +
           "SELECT SysKbk_Rcd as fdRcdKPK, SysKbk_Cd as fdKPKVCd, SysKbk_Nm as fdKPKVNm \nFROM SysKbk \n"
           "inner join KSHORGKPK K on K.OrgKPK_IDKPK = SYSKBK.SysKbk_Rcd \nWHERE " +
           KpkValidity(server);
}

// The names serve two roles: with fdCd and fdNm the text selects SysKbk_Nm as fdNm where SysKbk_Cd
// = :fdCd.
std::string KpkLookupText(int server, const char* codeField, const char* nameField) {
    if (!Known(server) || !Identifier(codeField) || !Identifier(nameField)) return {};
    return "SELECT SysKbk_Rcd as fdRcdKPK, SysKbk_Nm as " + std::string(nameField) +
           " FROM SysKbk Where SysKbk_Cd = :" + codeField + " AND " + KpkValidity(server);
}

std::string KekvListText(int server, uint8_t flags) {
    if (!Known(server)) return {};
    std::string text = AllRow(server, "fdRcdKEKV", "fdKEKVCd", "fdKEKVNm", "\n ") +
                       " SELECT a.PayEK_Rcd as fdRcdKEKV, a.PayEK_CdF as fdKEKVCd, a.PayEK_Nm as fdKEKVNm FROM PayEK "
                       "a \n Where " +
                       kKekvOfType;
    // Bit 4 takes precedence over 16: flags 20 adds only the first condition, which accepts type
    // bit 4 or 5, while 16 alone accepts type bit 4. These are alternatives joined by OR without
    // outer parentheses, so an AND added at the end would bind to the last one only.
    if ((flags & 4) != 0)
        text +=
            " OR ((BIT_GET(a.PayEK_TypPar, 4) = 1 OR BIT_GET(a.PayEK_TypPar, 5) = 1) AND BIT_GET(a.PayEK_TypPar, 2) = "
            "1) \n";
    else if ((flags & 16) != 0)
        text += " OR (BIT_GET(a.PayEK_TypPar, 4) = 1 AND BIT_GET(a.PayEK_TypPar, 2) = 1) \n";
    // Children of a KEKV of the required type.
    return text +
           "or EXISTS (SELECT * FROM PAYEK B WHERE B.PAYEK_RCD = A.PAYEK_RCDPAR AND \nexists (select * from PAYEK c "
           "where c.PAYEK_RCD = A.PAYEK_RCDPAR and BIT_GET(c.PAYEK_TYPPAR, :pTypKEKV )= 1 )) \n";
}

// The typed code is the ledger code PayEK_Cd, though the list shows PayEK_CdF.
std::string KekvLookupText(int server, const char* codeField, const char* nameField, uint8_t flags) {
    if (!Known(server) || !Identifier(codeField) || !Identifier(nameField)) return {};
    // The parenthesis opened after AND holds all type alternatives together and is closed in the
    // return; without it the OR below would let through rows with a different code.
    std::string text = "SELECT PayEK_Rcd as fdRcdKEKV, PayEK_Nm as " + std::string(nameField) +
                       " FROM PayEK Where PayEK_Cd =:" + codeField + " AND (" +
                       WithoutAlias(std::string(kKekvOfType, std::string_view(kKekvOfType).size() - 2));
    if ((flags & 4) != 0)
        text += " OR ((BIT_GET(PayEK_TypPar, 4) = 1 OR BIT_GET(PayEK_TypPar, 5) = 1) AND BIT_GET(PayEK_TypPar, 2) = 1)";
    return text + ")";
}

// The joins can deliver a KDB once per organisation; the UNION of the all row reduces that to one
// line.
std::string KdbListText(int server) {
    if (!Known(server)) return {};
    return AllRow(server, "fdRcdKDB", "fdKDBCd", "fdKDBNm", "\n") +
           "SELECT KshKDB_Rcd as fdRcdKDB, KshKDB_Num as fdKDBCd, KshKDB_Name as fdKDBNm FROM KshKDB INNER JOIN "
           "Tuvelo ON Tuvelo_Rcd = KshKDB_Rcd  inner join KSHORGKDB K on K.OrgKDB_IDKDB = KshKDB.KshKdb_Rcd \n"
           " inner join KSHTMPS on KSHTMPS.KshTmpS_IDKls = K.OrgKDB_IDOrg and KSHTMPS.KshTmpS_Part = 20 and "
           "KSHTMPS.KshTmpS_Station = :pStn \n Inner Join KshOrg On KshOrg_Rcd = OrgKDB_IDOrg \nWHERE " +
           std::string(kOrganisationOpen) + " AND Tuvelo_TypPar in (1,2) \n AND " + Validity(server, "Tuvelo");
}

// Searches more widely than the list: neither the station's organisations nor the validity dates
// limit it, only a nonzero Tuvelo_TypPar is required.
std::string KdbLookupText(int server, const char* codeField, const char* nameField) {
    if (!Known(server) || !Identifier(codeField) || !Identifier(nameField)) return {};
    return "SELECT KshKDB_Rcd as fdRcdKDB, KshKDB_Name as " + std::string(nameField) +
           " FROM KshKDB  INNER JOIN Tuvelo ON Tuvelo_Rcd = KshKDB_Rcd  WHERE KshKDB_Num = :" + codeField +
           " AND Tuvelo_TypPar <> 0";
}

}  // namespace velta::estimates
