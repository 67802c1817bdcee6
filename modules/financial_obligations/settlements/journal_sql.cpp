#include "journal_sql.h"

namespace velta::brasko {
namespace {

constexpr int kGroupLevels = 10;  // subgroups below the asked group

// G0 is the counterparty's own group, Gi its ancestor i levels up.
std::string GroupJoins(bool withCode, bool filter) {
    std::string text;
    if (withCode || filter) text += " LEFT JOIN PtnGrpK G0 ON G0.PtnGrpk_Rcd = PtnRk.PtnGrpk_Rcd";
    if (!filter) return text;
    for (int level = 1; level <= kGroupLevels; ++level) {
        const std::string g = "G" + std::to_string(level);
        text +=
            " LEFT JOIN PtnGrpK " + g + " ON " + g + ".PtnGrpk_Rcd = G" + std::to_string(level - 1) + ".PtnGrpk_RCDP";
    }
    return text;
}

std::string GroupCondition(bool filter) {
    if (!filter) return {};
    std::string text = " AND :JrnSQL_GrpRcd IN (G0.PtnGrpk_Rcd";
    for (int level = 1; level <= kGroupLevels; ++level) text += ", G" + std::to_string(level) + ".PtnGrpk_Rcd";
    return text + ")";
}

std::string SiteJoin(bool multiSite, const std::string& movements, const std::string& sites) {
    if (!multiSite) return {};
    return " JOIN ListSte " + sites + " ON " + sites + ".ListSte_Station = :SQL_STATION AND " + sites +
           ".ListSte_CdSte = " + movements + ".AccPlt_CdSte";
}

// The counterparty's own conditions; `id` is the column that holds its id.
std::string CounterpartyFilter(JournalVariant variant, const char* id) {
    return std::string(" WHERE PtnRk.Ptn_Del = 0 AND PtnRk.Ptn_Flg % 2 = 1 AND (:JrnSQL_RcdCnt = 0 OR ") + id +
           " = :JrnSQL_RcdCnt)"
           " AND (:JrnSQL_RcdAgn = 0 OR PtnRk.Ptn_RcdAgn = :JrnSQL_RcdAgn)"
           " AND (:JrnSQL_RegRcd = 0 OR PtnRk.Ptn_CdRgn = :JrnSQL_RegRcd)"
           " AND (:JrnSQL_CntVOpl = 0 OR PtnRk.Ptn_Opl = :JrnSQL_CntVOpl)" +
           GroupCondition(variant.groupFilter);
}

constexpr const char* kCounted = "AccPlt.AccPlt_IgnStt = 0";

// The counted movements of the journal's counterparties, as the balance and day statements read them.
// The counterparties are a list looked up once, not joined to every movement.
std::string Movements(JournalVariant variant) {
    return " FROM AccPlt" + SiteJoin(variant.multiSite, "AccPlt", "ListSte");
}

std::string CommonFilter(JournalVariant variant) {
    return " WHERE AccPlt.AccPlt_RcdCnt IN (SELECT PtnRk.Ptn_Rcd FROM PtnRk" + GroupJoins(false, variant.groupFilter) +
           CounterpartyFilter(variant, "PtnRk.Ptn_Rcd") + ") AND " + kCounted;
}

// The latest day of the period with a counted movement of the kind and direction.
std::string LastDay(JournalVariant variant, int kind, int direction, const char* field) {
    return " (SELECT MAX(A.AccPlt_Dat) FROM AccPlt A" + SiteJoin(variant.multiSite, "A", "S") +
           " WHERE A.AccPlt_RcdCnt = PtnRk.Ptn_Rcd AND A.AccPlt_Dat BETWEEN :JrnSQL_DateIn AND :JrnSQL_DateOut"
           " AND A.AccPlt_PrmAcc = 0 AND A.AccPlt_IgnStt = 0 AND A.AccPlt_VarDoc = " +
           std::to_string(kind) + " AND A.AccPlt_Mov = " + std::to_string(direction) + ") " + field;
}

// The balance and day statements count two kinds of rows: amounts in the movement's own currency
// (AccPlt_TpVal 0), leaving out invoices of status 512 when the journal is in a foreign currency,
// and the national equivalents of foreign-currency movements (AccPlt_TpVal 1).
constexpr const char* kJournalConditions =
    " AND AccPlt.AccPlt_Dat <= :JrnSQL_DateOut AND (AccPlt.AccPlt_Type IN (3, 4, 12) OR AccPlt.AccPlt_Dat >= "
    ":SQL_MinDat) AND AccPlt.AccPlt_PrmAcc = 0";
constexpr const char* kOwnAmount = "AccPlt.AccPlt_Sm";
constexpr const char* kEquivalent = "ROUND(AccPlt.AccPlt_Sm * AccPlt.AccPlt_ValCur, :SQL_ValAcc)";

struct Part {
    int kind;             // AccPlt_TpVal
    std::string amount;   // of a movement in the period
    std::string opening;  // of a movement before the period
    std::string joins;
    std::string condition;
};

Part OwnCurrency() {
    return {0, kOwnAmount, kOwnAmount,
            " LEFT JOIN SklNk ON SklNk.SklNk_Rcd = AccPlt.AccPlt_RcdNAc AND AccPlt.AccPlt_Type IN (2, 9, 10)",
            " AND (:SQL_FCdVal = :JrnSQL_BpIVal OR SklNk.SklNk_Stt IS NULL OR (SklNk.SklNk_Stt & 512) = 0)"};
}

Part NationalEquivalents(bool balanceEquivalents) {
    if (!balanceEquivalents) return {1, kEquivalent, kEquivalent, "", " AND AccPlt.AccPlt_Val <> :JrnSQL_BpIVal"};
    return {1, kEquivalent,
            std::string("CASE WHEN (AccPlt.AccPlt_Type IN (3, 4) OR AccPlt.AccPlt_CdDoc = 50) AND BalCnt.BalCnt_SmEq "
                        "<> 0 THEN BalCnt.BalCnt_SmEq ELSE ") +
                kEquivalent + " END",
            " LEFT JOIN BalCnt ON BalCnt.BalCnt_Rcd = AccPlt.AccPlt_RcdFlw",
            " AND AccPlt.AccPlt_Val <> :JrnSQL_BpIVal"};
}

std::string Sum(const std::string& condition, const std::string& amount, const char* field) {
    return ", SUM(CASE WHEN " + condition + " THEN " + amount + " ELSE 0 END) " + field;
}

using Columns = std::string (*)(const Part& part);

std::string BalanceColumns(const Part& part) {
    return ", SUM(CASE WHEN AccPlt.AccPlt_Mov = 1 THEN " + part.opening + " ELSE -(" + part.opening +
           ") END) AccPlt_SmBalIn";
}

std::string DayColumns(const Part& part) {
    return ", AccPlt.AccPlt_Dat AccPlt_Day" + Sum("AccPlt.AccPlt_Mov = 0", part.amount, "AccPlt_SmI") +
           Sum("AccPlt.AccPlt_Mov = 1", part.amount, "AccPlt_SmO") +
           Sum("AccPlt.AccPlt_Mov = 1 AND AccPlt.AccPlt_VarDoc = 0", part.amount, "AccPlt_SmDSel") +
           Sum("AccPlt.AccPlt_Mov = 0 AND AccPlt.AccPlt_VarDoc = 1", part.amount, "AccPlt_SmDInc");
}

std::string PartText(JournalVariant variant, const Part& part, Columns columns, const char* condition,
                     const char* groupBy) {
    return "SELECT AccPlt.AccPlt_RcdCnt AccPlt_RcdCnt, AccPlt.AccPlt_Val AccPlt_Val, " + std::to_string(part.kind) +
           " AccPlt_TpVal" + columns(part) + Movements(variant) + part.joins + CommonFilter(variant) +
           kJournalConditions + condition + part.condition + " GROUP BY AccPlt.AccPlt_RcdCnt, AccPlt.AccPlt_Val" +
           groupBy;
}

// The balance statement gives the opening balances only, so it reads the movements before its start.
std::string BothParts(JournalVariant variant, bool balance) {
    const Columns columns = balance ? BalanceColumns : DayColumns;
    const char* condition = balance ? " AND AccPlt.AccPlt_Dat < :JrnSQL_DateIn" : "";
    const char* groupBy = balance ? "" : ", AccPlt.AccPlt_Dat";
    return PartText(variant, OwnCurrency(), columns, condition, groupBy) + " UNION ALL " +
           PartText(variant, NationalEquivalents(balance), columns, condition, groupBy);
}

}  // namespace

// A counterparty's row once, when it has a counted movement: the movements are looked up, not
// joined and grouped, so the statement reads a counterparty's index entries only until the first.
std::string JrnCntText(JournalVariant variant) {
    return std::string(
               "SELECT DISTINCT PtnRk.Ptn_Rcd JrnAcn_CntRcd, PtnRk.Ptn_NmSh JrnAcn_CntNm, PtnRk.Ptn_CdSrt"
               " JrnAcn_CntCdS, PtnRk.Ptn_Cd JrnAcn_CntCd, G0.PtnGrp_Cdk JrnAcn_CntGrp, PtnRk.Ptn_CdRgn JrnAcn_CntReg,"
               " PtnRk.Ptn_Opl JrnAcn_CntVOpl, PtnRk.Ptn_RcdAgn JrnAcn_AgnRcd, PtnFilK.Filia_Adr JrnAcn_CntAdr,"
               " PtnFilK.Filia_Phn tmJrn_CntTel, ptnschk.PtnSch_Nsc tmJrn_CntSch, Bank.Bank_Nm tmJrn_CntBNm,"
               " Bank.Bank_Bik tmJrn_CntBBik, Bank.Bank_KorShc tmJrn_CntBCSch,") +
           LastDay(variant, 0, 1, "JrnAcn_DatOtg") + "," + LastDay(variant, 1, 0, "JrnAcn_DatPay") + " FROM PtnRk" +
           GroupJoins(true, variant.groupFilter) +
           " LEFT JOIN PtnFilK ON PtnFilK.Ptn_Rcd = PtnRk.Ptn_Rcd AND PtnFilK.Filia_Main = 1"
           " LEFT JOIN ptnschk ON ptnschk.ptn_rcd = PtnRk.Ptn_Rcd AND ptnschk.PtnSch_Main = 1"
           " LEFT JOIN Bank ON Bank.Bank_Rcd = ptnschk.PtnSch_BCd" +
           CounterpartyFilter(variant, "PtnRk.Ptn_Rcd") + " AND EXISTS (SELECT 1 FROM AccPlt" +
           SiteJoin(variant.multiSite, "AccPlt", "ListSte") + " WHERE AccPlt.AccPlt_RcdCnt = PtnRk.Ptn_Rcd AND " +
           kCounted + ") ORDER BY PtnRk.Ptn_CdSrt";
}

std::string JrnAcnDtText(JournalVariant variant) { return BothParts(variant, true); }

std::string JrnAcnCDText(JournalVariant variant) { return BothParts(variant, false); }

}  // namespace velta::brasko
