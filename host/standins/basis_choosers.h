// Stand-ins of the selection dialogs and record readers of the host modules that keep basis
// documents, as far as the basis-document combos rely on them: BELTRO's invoices (and its
// accounts' selection), TIRNAK's contracts and SARVIN's cells of financial tables. A selection asks
// the caller's filter about each fixture document it would offer, writes the offers to the call log
// and answers the pick of the window system's UI script ("choose", or queued with
// PickBasisDocument); no pick, or one not on offer, is a cancel. The documents are the rows of the tables below, which
// a test creates and fills.
#pragma once

#include <cstdint>

#include "core/host.h"

namespace velta::standins {

// Nk_Kind: the trade system's kind of invoice (1, 2 or 4); amounts with 6 decimals as REAL.
inline constexpr const char* kInvoiceTable =
    "CREATE TABLE TradeInvoices (bookmark INTEGER PRIMARY KEY, Nk_Rcd INTEGER, Nk_Kind INTEGER, Nk_Cd TEXT,"
    " Nk_Text TEXT, Nk_Nm TEXT, Nk_Dt TEXT, Nk_Sm REAL, Nk_KAgRcd INTEGER)";
// Dog_OpRcd: the operation the selection chooses with the contract (0 for none).
inline constexpr const char* kContractTable =
    "CREATE TABLE TradeContracts (bookmark INTEGER PRIMARY KEY, Dog_Rcd INTEGER, Dog_Cd TEXT, Dog_Text TEXT,"
    " Dog_Nm TEXT, Dog_Dt TEXT, Dog_Sm REAL, Dog_KAgRcd INTEGER, Dog_OpRcd INTEGER)";
inline constexpr const char* kCellTable =
    "CREATE TABLE FinancialCells (bookmark INTEGER PRIMARY KEY, Cell_Rcd INTEGER, Cell_Cd TEXT, Cell_Dt TEXT,"
    " Cell_Sm REAL)";

// The document the next selection dialog chooses (0: the user cancels).
void PickBasisDocument(int32_t id);
void RegisterBasisChoosers(host::Host& host);

}  // namespace velta::standins
