// The procedures of the test module TestMolvexRoutines: Molvex's internal routines callable by name.
#pragma once

#include <cstdint>

#include "accounts.h"
#include "distribution_exchange.h"
#include "distribution_limits.h"
#include "distribution_row_filter.h"
#include "distribution_rows.h"
#include "network_dictionaries.h"
#include "network_grids.h"
#include "network_tables.h"
#include "velta/abi/procs/kavune.h"
#include "velta/proc.h"

namespace velta::decl::test_molvex_routines {

// KshFindDistrEstimate over a distribution of that date, fund and budget: its answer, and the
// estimate it wrote into the buffer through `estimate`.
VELTA_PROCEDURE(TestMolvexRoutines, f_FindDistrEstimate_,
                uint8_t(int16_t year, int8_t fund, int8_t budget, int32_t* estimate));

// The outline node's key routines: the new length, and the bytes at an offset.
VELTA_PROCEDURE(TestMolvexRoutines, f_NodeKeyAppend_,
                uint8_t(kavune::OutlineNode* node, const void* bytes, unsigned count));
VELTA_PROCEDURE(TestMolvexRoutines, f_NodeKeyAt_, uint8_t*(kavune::OutlineNode* node, unsigned offset));
// XCreate on the estimate headers' table, which the module keeps open: its answer, and whether the
// table is still open after it.
VELTA_PROCEDURE(TestMolvexRoutines, f_CreateOpenTable_, int(int* stillOpen));
VELTA_PROCEDURE(TestMolvexRoutines, f_LTrim_, char*(char* text));
// The network dictionaries' fills, imports and look-ups.
VELTA_PROCEDURE(TestMolvexRoutines, f_FillRegions_, void());
VELTA_PROCEDURE(TestMolvexRoutines, f_RefreshKdbCodes_, bool());
VELTA_PROCEDURE(TestMolvexRoutines, f_ImportTreasury_,
                bool(uint8_t udk, uint8_t vdk, const char* name, uint16_t importDate));
VELTA_PROCEDURE(TestMolvexRoutines, f_ImportExecutor_, bool(int32_t code, const char* name));
VELTA_PROCEDURE(TestMolvexRoutines, f_RegionByCode_, bool(char* typed, network::CodeName* found));
VELTA_PROCEDURE(TestMolvexRoutines, f_TreasuryByRecord_, bool(int32_t record, network::CodeName* found));
// Renumbers the documents of the organisation for a pending edit giving it the new net code.
VELTA_PROCEDURE(TestMolvexRoutines, f_RenumberNetCode_, void(int32_t organisation, int32_t newCode));
// The accounts of an organisation over the account in `account`.
VELTA_PROCEDURE(TestMolvexRoutines, f_NextAccountNumber_, int32_t(int32_t organisation));
VELTA_PROCEDURE(TestMolvexRoutines, f_AccountCommands_, network::AccountCommands(const char* edrpou));
VELTA_PROCEDURE(TestMolvexRoutines, f_CheckAccount_,
                uint32_t(int32_t organisation, const network::OrgSchRecord* account));
VELTA_PROCEDURE(TestMolvexRoutines, f_SaveAccount_,
                int(bool isNew, int32_t organisation, const network::OrgSchRecord* account));
VELTA_PROCEDURE(TestMolvexRoutines, f_DeleteAccount_, void(int32_t account));
// The executor editor's OK over the executor in `executor`: the code check, and when it passes the
// save; the code it accepted (0 when refused).
VELTA_PROCEDURE(TestMolvexRoutines, f_AcceptExecutor_,
                int32_t(const char* typed, bool isNew, int32_t codeInForce, const network::KvvRecord* executor));
// The network export form's handler before display, for the export of that mode.
VELTA_PROCEDURE(TestMolvexRoutines, f_ExportFormOpens_, void(uint8_t mode));
// The organisation grid standing on its row (0 none) refreshed in place for the document; the
// row it stands on afterwards (0 none).
VELTA_PROCEDURE(TestMolvexRoutines, f_RefreshGridKeep_, int32_t(int32_t row, int32_t document));
VELTA_PROCEDURE(TestMolvexRoutines, f_FillOrgList_, int32_t(int32_t row, uint8_t onlyClear));
// The organisation page's row display for the row as the grid would hold it.
VELTA_PROCEDURE(TestMolvexRoutines, f_OrgRowStyle_, void(const network::OrgGridRow* row));

// The maintenance of organisations over pending rows, the marked organisations as an array.
VELTA_PROCEDURE(TestMolvexRoutines, f_WritePending_, int(const network::OrgEdtRecord* edited, int8_t operation));
VELTA_PROCEDURE(TestMolvexRoutines, f_StoreEdited_,
                int(const network::OrgEdtRecord* edited, bool dataChanged, bool counterpartyChanged));
VELTA_PROCEDURE(TestMolvexRoutines, f_CloseOrganisation_, int(const network::OrgEdtRecord* shown));
VELTA_PROCEDURE(TestMolvexRoutines, f_AcceptChanges_,
                int(const int32_t* organisations, uint32_t count, bool anyMarked));
VELTA_PROCEDURE(TestMolvexRoutines, f_CancelChanges_,
                int(const int32_t* organisations, uint32_t count, bool anyMarked));
VELTA_PROCEDURE(TestMolvexRoutines, f_ChangeDates_,
                void(const int32_t* organisations, uint32_t count, uint16_t opening, uint16_t closing));
VELTA_PROCEDURE(TestMolvexRoutines, f_ChangeDatesCommand_, int(const int32_t* organisations, uint32_t count));
VELTA_PROCEDURE(TestMolvexRoutines, f_RemoveMarked_, int(const int32_t* organisations, uint32_t count));
VELTA_PROCEDURE(TestMolvexRoutines, f_RemoveUnused_, int());
VELTA_PROCEDURE(TestMolvexRoutines, f_PrepareNew_, bool(int32_t group, network::OrgEdtRecord* prepared));

// The edit form's OK check of the organisation.
VELTA_PROCEDURE(TestMolvexRoutines, f_ValidateOrganisation_, int(const network::OrgEdtRecord* edited));
// The group commands.
VELTA_PROCEDURE(TestMolvexRoutines, f_NewGroup_,
                int(bool canEditGroups, int menuChoice, int32_t current, int8_t currentLevel));
VELTA_PROCEDURE(TestMolvexRoutines, f_EditGroup_, int(bool canEditGroups, int32_t group));
VELTA_PROCEDURE(TestMolvexRoutines, f_DeleteGroup_, int(bool canEditGroups, int32_t group));
VELTA_PROCEDURE(TestMolvexRoutines, f_MoveOrganisations_,
                int(const int32_t* organisations, uint32_t count, int32_t current, int32_t target));
VELTA_PROCEDURE(TestMolvexRoutines, f_ReplaceLinks_, int(const int32_t* organisations, uint32_t count));
VELTA_PROCEDURE(TestMolvexRoutines, f_AddLinks_, int(const int32_t* organisations, uint32_t count, bool anyMarked));

// The dictionaries' fills and the user's imports of treasuries and executors.
VELTA_PROCEDURE(TestMolvexRoutines, f_FillTreasuries_, bool());
VELTA_PROCEDURE(TestMolvexRoutines, f_FillExecutors_, bool());
VELTA_PROCEDURE(TestMolvexRoutines, f_ImportTreasuries_, int());
VELTA_PROCEDURE(TestMolvexRoutines, f_ImportExecutors_, int());
// The treasury (else the region) look-up on a form's code and name controls: the code typed, the
// message sent; its answer, with the record and the texts the controls show afterwards.
VELTA_PROCEDURE(TestMolvexRoutines, f_Lookup_,
                int(bool treasury, int message, const char* typed, int32_t* record, network::CodeName* shown));
// The dictionary list of the link kind; true on OK.
VELTA_PROCEDURE(TestMolvexRoutines, f_DictionaryList_, bool(int8_t kind));
// The organisation form with only its accounts page's handler, for the organisation.
VELTA_PROCEDURE(TestMolvexRoutines, f_AccountsPage_, void(int32_t organisation, const char* edrpou));

// The organisation edit form: the commands that run it, the form over a buffer the test sets
// (the buffer as the form left it in `edited`; 1 on OK), and the links of its working list.
VELTA_PROCEDURE(TestMolvexRoutines, f_NewOrganisation_, int(int32_t group));
VELTA_PROCEDURE(TestMolvexRoutines, f_EditOrganisation_, int(int32_t organisation));
VELTA_PROCEDURE(TestMolvexRoutines, f_RunEditForm_, int(network::OrgEdtRecord* edited, bool isNew));
VELTA_PROCEDURE(TestMolvexRoutines, f_LoadLinks_, bool(int32_t organisation));
VELTA_PROCEDURE(TestMolvexRoutines, f_DeleteLinks_,
                int(int32_t organisation, int8_t kind, const int32_t* rows, uint32_t count));
// Saves the links of every kind.
VELTA_PROCEDURE(TestMolvexRoutines, f_SaveLinks_, bool(int32_t organisation));
// 60468 on the tree through popup menu 65888, and 290 through the group choice.
VELTA_PROCEDURE(TestMolvexRoutines, f_NewGroupFromMenu_, int(bool canEditGroups, int32_t current, int8_t level));
VELTA_PROCEDURE(TestMolvexRoutines, f_AddLinksCommand_,
                int(const int32_t* organisations, uint32_t count, bool anyMarked));
VELTA_PROCEDURE(TestMolvexRoutines, f_MoveCommand_, int(const int32_t* organisations, uint32_t count, int32_t current));

// The distributions over a header in `header` and the own net code.
VELTA_PROCEDURE(TestMolvexRoutines, f_SaveDistr_,
                int32_t(bool isNew, const network::DistrRecord* header, int32_t netCode));
VELTA_PROCEDURE(TestMolvexRoutines, f_DeleteDistribution_, bool(int32_t distribution));
// The rows opened from the header as the grid shows it.
VELTA_PROCEDURE(TestMolvexRoutines, f_OpenDistributionRows_, bool(const network::DistrRecord* shown));
VELTA_PROCEDURE(TestMolvexRoutines, f_FindDistrByNumber_, int32_t(int32_t number, uint16_t date, int32_t netCode));
VELTA_PROCEDURE(TestMolvexRoutines, f_TestDupDistr_, uint8_t(const network::DistrRecord* header));
VELTA_PROCEDURE(TestMolvexRoutines, f_DistrPaid_, int(int32_t distribution));
// The header form over `header` (new: form state 1); its end code, the header as it ended in `header`.
VELTA_PROCEDURE(TestMolvexRoutines, f_RunDistrHeader_, int(bool isNew, network::DistrRecord* header, int32_t netCode));
VELTA_PROCEDURE(TestMolvexRoutines, f_DistrStateText_, const char*());
// The posting operations over the header of the net code and the row filter in `filter`, which
// holds the filter as the operation left it afterwards.
VELTA_PROCEDURE(TestMolvexRoutines, f_PostDistrRows_,
                int(int32_t distribution, int32_t netCode, network::DistrRowFilter* filter, int all));
VELTA_PROCEDURE(TestMolvexRoutines, f_UnpostDistrRows_,
                int(int32_t distribution, int32_t netCode, network::DistrRowFilter* filter, int all));
// The one-row posting of the working row of the saved row (0 never saved) with its typed sum; the
// posting sum KSH_SUMRSP as the posting left it in `posted`.
VELTA_PROCEDURE(TestMolvexRoutines, f_PostDistrRow_,
                int(int32_t distribution, int64_t savedRow, int32_t organisation, int64_t typed, int mode,
                    int64_t* posted));
// The bank flow documents of the distribution: formed for the paying (else the receiving) object of
// the account on the date under the number; deleted, with the partial flag in `partial`.
VELTA_PROCEDURE(TestMolvexRoutines, f_MakeStatements_,
                int(int32_t distribution, int16_t paying, int16_t receiving, const char* account, uint16_t date,
                    const char* number));
VELTA_PROCEDURE(TestMolvexRoutines, f_DeleteStatements_, int(int32_t distribution, int* partial));
// The distribution page's commands 1800 and 1900 on the distribution (0 none chosen).
VELTA_PROCEDURE(TestMolvexRoutines, f_FormBankStatements_, void(int32_t distribution));
VELTA_PROCEDURE(TestMolvexRoutines, f_DeleteBankStatements_, void(int32_t distribution));
// The module's environment link count.
VELTA_PROCEDURE(TestMolvexRoutines, f_EnvLinkCount_, int());
// The limit checks of a row of the header in `header` on the station and site.
VELTA_PROCEDURE(TestMolvexRoutines, f_DistrMonthRest_,
                int64_t(const network::DistrRowValues* row, const network::DistrRecord* header, bool networkDetail,
                        int32_t station, int32_t site));
VELTA_PROCEDURE(TestMolvexRoutines, f_DistrCheckLimits_, bool(const network::DistrRowValues* row, int64_t monthRest));
// The row grid's routines over distribution `header` of 15.03.2026, station 1, net code 12345.
VELTA_PROCEDURE(TestMolvexRoutines, f_DistrWriteRow_, void(int32_t header, const network::DistrWorkingRow* row));
VELTA_PROCEDURE(TestMolvexRoutines, f_DistrEditRefused_, bool(int32_t header, const network::DistrWorkingRow* row));
VELTA_PROCEDURE(TestMolvexRoutines, f_DistrApplyMethod_,
                int(int32_t header, int method, int64_t percent, network::DistrMethodRow* rows, uint32_t count));
VELTA_PROCEDURE(TestMolvexRoutines, f_DistrTotal_, int64_t(int32_t header));
VELTA_PROCEDURE(TestMolvexRoutines, f_DistrSave_, bool(int32_t header));
VELTA_PROCEDURE(TestMolvexRoutines, f_DistrSubCodeSums_, void(int32_t header));
VELTA_PROCEDURE(TestMolvexRoutines, f_DistrTotals_,
                void(const network::DistrFooterRow* rows, uint32_t count, int64_t* totals));
VELTA_PROCEDURE(TestMolvexRoutines, f_DistrCards_,
                int(int32_t header, const network::DistrWorkingRow* row, const char* column, int16_t cardFile));
// The row window's display of the row (working-row record, saved row, automatic mark) in the posting mode.
VELTA_PROCEDURE(TestMolvexRoutines, f_DistrRowStyle_, void(int32_t rcd, int64_t parRcd, int8_t autoMark, int32_t mode));
// The row window over the header with the estimate: its end code, and its footer's five totals.
VELTA_PROCEDURE(TestMolvexRoutines, f_DistrRunRows_, int(int32_t header, int32_t estimate, int64_t* totals));
// The exchange: the account's folder under the chosen one (into `folder`, at most `size` bytes).
VELTA_PROCEDURE(TestMolvexRoutines, f_DistrAccountFolder_,
                bool(const char* chosen, const char* account, char* folder, uint32_t size));
VELTA_PROCEDURE(TestMolvexRoutines, f_DistrImportKind_,
                network::VddHeaderKind(int32_t fundCode, int32_t kpk, int64_t s1, int64_t s2));
// The import of the records under the own net code.
VELTA_PROCEDURE(TestMolvexRoutines, f_DistrImportRecords_,
                bool(const network::VddImportRecord* records, uint32_t count, int32_t netCode));
// The import of a distribution file under the net code: its answer.
VELTA_PROCEDURE(TestMolvexRoutines, f_DistrImportVdd_, int(int32_t netCode));
// The change-history window; its end code.
VELTA_PROCEDURE(TestMolvexRoutines, f_RunKshHistory_, int());

}  // namespace velta::decl::test_molvex_routines
