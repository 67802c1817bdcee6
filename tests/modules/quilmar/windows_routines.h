// The export entries of the budget windows' routines, which the test module's list takes in.
#pragma once

#include <algorithm>
#include <array>

#include "card_routines.h"
#include "register_routines.h"
#include "velta/abi/proc.h"
#include "windows_routines_exports.h"

namespace velta::test_quilmar {

inline constexpr size_t kWindowsExportCount = 19;
std::array<ExportEntry, kWindowsExportCount> WindowsExports();

// The data model's period columns, stored rows and plan commit (model_routines.cpp).
int32_t BudgetColumns(const decl::test_quilmar_windows::ColumnsRequest* request,
                      decl::test_quilmar_windows::ColumnsView* out);
int32_t BudgetRows(decl::test_quilmar_windows::RowsRequest* request, decl::test_quilmar_windows::RowsView* out);
int32_t RecalcLine(const decl::test_quilmar_windows::RecalcRequest* request,
                   decl::test_quilmar_windows::RecalcView* out);
int32_t BindColumns(const decl::test_quilmar_windows::ColumnsRequest* request);
int32_t PlanCommit(const decl::test_quilmar_windows::PlanEditStep* edits, int32_t n, int32_t* pending);
// The budget data loader (loader_routines.cpp).
int32_t DataLoader(const decl::test_quilmar_windows::LoaderRequest* request,
                   decl::test_quilmar_windows::LoaderView* out);
int32_t StoredRowSums(int32_t budget, int32_t structure, int32_t horizon, int32_t columnPeriod, uint16_t start,
                      decl::test_quilmar_windows::RowSumSink* row, void* context);
int32_t LoaderFacts(int32_t budget, decl::test_quilmar_windows::FactSink* fact, void* context);

// The module's own entries, then the windows', the register's and the card's routines, then the
// terminating empty entry.
template <size_t N>
std::array<ExportEntry, N + kWindowsExportCount + kRegisterExportCount + kCardExportCount + 1> WithWindowsExports(
    const std::array<ExportEntry, N>& own) {
    std::array<ExportEntry, N + kWindowsExportCount + kRegisterExportCount + kCardExportCount + 1> all{};
    const std::array<ExportEntry, kWindowsExportCount> windows = WindowsExports();
    const std::array<ExportEntry, kRegisterExportCount> entries = RegisterExports();
    const std::array<ExportEntry, kCardExportCount> card = CardExports();
    std::copy(own.begin(), own.end(), all.begin());
    std::copy(windows.begin(), windows.end(), all.begin() + N);
    std::copy(entries.begin(), entries.end(), all.begin() + N + kWindowsExportCount);
    std::copy(card.begin(), card.end(), all.begin() + N + kWindowsExportCount + kRegisterExportCount);
    return all;
}

}  // namespace velta::test_quilmar
