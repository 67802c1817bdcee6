/*
 * Builds the SQL text that reads XAnl rows by number. Append writes each number into an
 * accumulator that remembers whether a separator is due, and IdBatches spreads a large set over
 * several of them. The statement builders insert a list's text as it stands, so it has to be a
 * finished list of decimal numbers.
 */
#include "id_batches.h"

namespace velta::budget::analytic_cards {
namespace {

constexpr uint32_t kOracleServer = 2;
constexpr uint32_t kOracleInList = 999;
constexpr uint32_t kInList = 4999;

void Append(TXAnlIdList& list, uint64_t id, const char* separator = ",") {
    if (list.notFirst != 0) list.text += separator;
    list.text += std::to_string(id);
    list.notFirst = 1;
    ++list.count;
}

std::string Letter(char first, int offset) { return std::string(1, static_cast<char>(first + offset)); }

}  // namespace

void IdJoiner(TXAnlIdList& list, const std::set<uint64_t>& ids) {
    for (uint64_t id : ids) Append(list, id);
}

void KeyIdJoiner(TXAnlIdList& list, const std::set<uint64_t>& ids) {
    for (uint64_t id : ids) Append(list, id, ", ");
}

std::vector<TXAnlIdList> IdBatches(const std::set<uint64_t>& ids, uint32_t serverType) {
    const uint32_t limit = serverType == kOracleServer ? kOracleInList : kInList;
    std::vector<TXAnlIdList> batches;
    // A new batch starts only when an id needs one, so an empty set gives no batch, and 1000 ids
    // for server kind 2 give lists of 999 and 1.
    for (uint64_t id : ids) {
        if (batches.empty() || batches.back().count >= limit) batches.emplace_back();
        Append(batches.back(), id);
    }
    return batches;
}

std::string AncestorStatement(uint8_t levels, const std::string& idList) {
    // Three levels need two joins: B is the owner of A and C the owner of B, so R1 to R3 are the
    // item, its parent and its grandparent. The outer joins keep an item with a shorter chain, its
    // remaining columns null.
    const int joins = levels > 0 ? levels - 1 : 0;
    // The chains come before the looked-up copy of XAnl: in the other order SQLite scans XAnl once
    // per listed item.
    std::string text =
        "select distinct XAnl_Rcd,XAnl_CdCrd,XAnl_Lvl,XAnl_Own,XAnl_Cd,XAnl_RcdR,XAnl_Nm,XAnl_Del from ( select * "
        "from ( select a.XAnl_Rcd R1";
    for (int i = 0; i < joins; ++i) text += ", " + Letter('B', i) + ".XAnl_Rcd R" + std::to_string(i + 2);
    text += " from XAnl A ";
    for (int j = 0; j < joins; ++j)
        text += "left outer join XAnl " + Letter('B', j) + " on " + Letter('B', j) + ".XAnl_Rcd = " + Letter('A', j) +
                ".XAnl_Own ";
    text += "where a.XAnl_Rcd in ( " + idList + " ) ) X2, XAnl X1 where X1.XAnl_Rcd in (  X2.R1";
    for (int k = 0; k < joins; ++k) text += ", X2.R" + std::to_string(k + 2);
    text += " ) ) AllTable order by XAnl_Lvl ";
    return text;
}

std::string ConfirmStatement(const std::string& idList) {
    // The columns stand in the order in which ConfirmKnownPart adds its result fields; change both
    // together.
    return "select XAnl_Rcd as   cXAnl_Rcd,       XAnl_Lvl as   cXAnl_Lvl,       XAnl_Own as   cXAnl_Own,       "
           "XAnl_RcdR as  cXAnl_RcdR,       XAnl_Cd as    cXAnl_Cd,        XAnl_Nm as    cXAnl_Nm from XAnl where "
           "XAnl_Rcd in ( " +
           idList + " ) and XAnl_CdCrd = :cXAnl_CdCrd order by XAnl_Lvl";
}

}  // namespace velta::budget::analytic_cards
