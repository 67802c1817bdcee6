// The register window's pages: selecting one by its page command and marking it in the menus.
#pragma once

#include <cstdint>

namespace velta::ardelin {

constexpr uint32_t kPageControl = 0x1000001;
constexpr uint32_t kRegistersPage = 0x2000001;
constexpr uint32_t kCommitmentsPage = 0x2000002;
constexpr uint32_t kObligationsPage = 0x2000003;
constexpr uint32_t kPaymentsPage = 0x2000004;

// The page commands of the page menus.
constexpr int kShowRegisters = 376;
constexpr int kShowCommitments = 377;
constexpr int kShowObligations = 378;
constexpr int kShowPayments = 379;

// Shows the page of the command (the registers page for any other command) and keeps its command
// in the task state.
void SelectRegisterPage(int command);
// Marks the active page's item in the page menus.
void UpdatePageMenus();
// The active page of the window.
uint32_t ActivePage();

}  // namespace velta::ardelin
