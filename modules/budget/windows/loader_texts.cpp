#include "loader_texts.h"

namespace velta::budget {

namespace {

template <typename Number>
std::string Joined(std::span<const Number> numbers) {
    std::string text;
    for (const Number number : numbers) {
        if (!text.empty()) text += ',';
        text += std::to_string(number);
    }
    return text;
}

// The alias of the level's copy of XAnl: A for the item, then B, C and so on.
std::string Alias(int32_t level) { return std::string(1, static_cast<char>('A' + level - 1)); }

}  // namespace

std::string SuitableCardsSql(std::span<const uint16_t> kinds) {
    std::string text = "select distinct A.AnlCrdR_Crd from AnlCrdRcv A ";
    for (size_t i = 1; i <= kinds.size(); ++i) {
        const std::string alias = "A" + std::to_string(i);
        text += " inner join AnlCrdRcv " + alias + " on " + alias + ".AnlCrdR_Crd = A.AnlCrdR_Crd and " + alias +
                ".AnlCrdR_Type = " + std::to_string(kinds[i - 1]);
    }
    return text;
}

std::string SchemePostingsSql(std::span<const int32_t> debit, std::span<const int32_t> credit) {
    std::string text =
        "select Srd_Rcd, Srd_Stt, Srd_Cd, Srd_PlsBk, Srd_DatPer, Srd_Dat, Srd_CdBpr, Srd_CdDoc, Srd_DocRcd, Prw_Dt, "
        "Prw_Kt, Prw_RcdCrdDt, Prw_RcdCrdKt, Prw_Val, Prw_ValCur, Prw_Sm, Prw_PostCode, Prw_Note, bookmark as "
        "pBookMark, Prw_Mask from SrdPrw where Srd_Stt = 0 and ( Srd_Dat between :Srd_DatPer and :Srd_Dat ) ";
    if (!debit.empty()) text += "and ( Prw_Dt in ( " + Joined(debit) + " ) ";
    if (!credit.empty())
        text += std::string(debit.empty() ? " and ( " : "or ") + "Prw_Kt in ( " + Joined(credit) + " ) ) ";
    if (credit.empty() && !debit.empty()) text += " )";
    return text;
}

std::string CardLevelsSql(std::span<const uint16_t> cards) {
    return "select AnlCrd_Rcd, AnlCrd_NumLvl from AnlCard where AnlCrd_Rcd in ( " + Joined(cards) + " )";
}

std::string CardReceiversSql(std::span<const uint16_t> cards) {
    return "select AnlCrdR_Crd,AnlCrdR_Nmr,AnlCrdR_Type,AnlCrdR_Nm from AnlCrdRcv where AnlCrdR_Crd in ( " +
           Joined(cards) + " )";
}

std::string ItemChainsSql(int32_t levels, std::span<const int64_t> items) {
    // The chains come before X1: SQLite keeps a left join's right side after every table named before
    // it, so X1 first would be scanned whole for every item instead of looked up by its index.
    std::string text =
        "select distinct XAnl_Rcd,XAnl_CdCrd,XAnl_Lvl,XAnl_Own,XAnl_Cd,XAnl_RcdR,XAnl_Nm from ( select * from "
        "( select a.XAnl_Rcd R1";
    for (int32_t level = 2; level <= levels; ++level)
        text += ", " + Alias(level) + ".XAnl_Rcd R" + std::to_string(level);
    text += " from XAnl A ";
    for (int32_t level = 2; level <= levels; ++level)
        text += "left outer join XAnl " + Alias(level) + " on " + Alias(level) + ".XAnl_Rcd = " + Alias(level - 1) +
                ".XAnl_Own ";
    text += "where a.XAnl_Rcd in ( " + Joined(items) + " ) ) X2, XAnl X1 where X1.XAnl_Rcd in (  X2.R1";
    for (int32_t level = 2; level <= levels; ++level) text += ", X2.R" + std::to_string(level);
    return text + " ) ) AllTable order by XAnl_Lvl ";
}

}  // namespace velta::budget
