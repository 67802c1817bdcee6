#include "closer.h"

#include <vector>

#include "day_deletion.h"
#include "obligation_tables.h"
#include "velta/abi/procs/kavune.h"
#include "velta/fields.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::gostrel {

namespace mirago = decl::mirago;
namespace ob = obligations;

namespace {

rt::Proxy<decl::kavune::f_HintTmpSelect_> f_HintTmpSelect_;
rt::Proxy<decl::kavune::f_Hint_> f_Hint_;
rt::Proxy<decl::kavune::f_HintPrevSelect_> f_HintPrevSelect_;
rt::Proxy<mirago::s_Cls_OpenPhase_> s_Cls_OpenPhase_;
rt::Proxy<mirago::s_Cls_IncPhase_> s_Cls_IncPhase_;
rt::Proxy<mirago::s_Cls_ShowPhase_> s_Cls_ShowPhase_;
rt::Proxy<mirago::s_Cls_ClosePhase_> s_Cls_ClosePhase_;
rt::Proxy<mirago::s_Cls_CheckBreak_> s_Cls_CheckBreak_;

constexpr uint32_t kClosingPhase = 15886;
constexpr int kHintClosingDate = 10;
constexpr int kHintDeleted = 300;
constexpr int kHintNothingDeleted = 310;

// The two parameter blocks the closing procedure keeps for the closer under a name; no setting of the
// closer is in them.
constexpr uint16_t kParameterBlockBytes = 12;
uint8_t g_restoreBlock[kParameterBlockBytes];
uint8_t g_saveBlock[kParameterBlockBytes];

// The block as the host's block service takes it: a raw field under the block's name.
MeroFD ParameterBlock(const char* name, uint8_t* block) {
    return DataField(name, block, kTypeBytes, kParameterBlockBytes);
}

void RestoreParameters(const char* name) {
    MeroFD block = ParameterBlock(name, g_restoreBlock);
    MeroFD* const noFields[] = {nullptr};
    maltorn::s_RestoreRkBlk_(&block, noFields);
}

void SaveParameters(const char* name) {
    MeroFD block = ParameterBlock(name, g_saveBlock);
    MeroFD* const noFields[] = {nullptr};
    maltorn::s_SaveRkBlk_(&block, noFields);
}

// Set by the run's own date stage and cleared when its working stage ends: a working stage without
// one deletes nothing.
uint16_t g_closingDate = 0;

void ShowHint(const char* set, int number) {
    f_HintTmpSelect_(set);
    {
        rt::EnvLinkScope link;
        f_Hint_(number);
    }
    f_HintPrevSelect_();
}

// The commitment editor's validity date, when a loaded dictionary has it, starts after the closed period.
void SetValidityStart(uint16_t closingDate) {
    MeroFD* field = rt::AsDataField(rt::XEnvFindFD("sRub_DtD"));
    if (field == nullptr) return;
    uint16_t next = closingDate + 1;
    MeroFD value = DataField("sRub_DtD", &next, kTypeDate);
    rt::XFldAssign(field, &value);
}

// The register days by record number, read before any goes.
std::vector<int32_t> RegisterDays() {
    TableDescr* days = &ob::g_rubDTable;
    rt::XSetIndex(days, 2, __FILE_NAME__, __LINE__);
    std::vector<int32_t> records;
    rt::XTop(days);
    while (rt::XNext(days) != 0) records.push_back(ob::g_rubD.rcd);
    return records;
}

struct StageResult {
    bool complete = true;  // neither broken off nor failed
    int deleted = 0;       // obligations deleted
};

StageResult DeleteFinDocDependents(uint16_t closingDate) {
    StageResult result;
    s_Cls_OpenPhase_(kClosingPhase, 1, rt::XNotEmpty(&ob::g_rubDTable), 0);
    {
        DayDeletion deletion;
        result.complete = deletion.Ready();
        for (int32_t day : result.complete ? RegisterDays() : std::vector<int32_t>{}) {
            const DayOutcome outcome =
                s_Cls_CheckBreak_() != 0 ? DayOutcome::kFailed : deletion.DeleteDay(day, closingDate, result.deleted);
            if (outcome == DayOutcome::kFailed) {
                result.complete = false;
                break;
            }
            if (outcome == DayOutcome::kDeleted) {
                s_Cls_IncPhase_(1);
                s_Cls_ShowPhase_();
            }
        }
        result.complete = deletion.DeleteOrphanGroups() && result.complete;
    }
    s_Cls_ClosePhase_();
    return result;
}

int WorkingStage() {
    const uint16_t closingDate = g_closingDate;
    g_closingDate = 0;
    if (closingDate == 0) return 0;
    const StageResult result = DeleteFinDocDependents(closingDate);
    if (!result.complete) return 0;
    ShowHint("ClsPrtFin", result.deleted > 0 ? kHintDeleted : kHintNothingDeleted);
    return 1;
}

}  // namespace

int RunCloser(mirago::ClosingObject* object, mirago::ClosingContext* context, void*, int message,
              const char* const* arguments) {
    const bool named = arguments != nullptr && arguments[0] != nullptr;
    switch (message) {
        case mirago::kClosingRestore:
            if (named) RestoreParameters(arguments[0]);
            if (context != nullptr) context->flags &= ~mirago::kContextRestorePending;
            return 1;
        case mirago::kClosingSave:
            if (named) SaveParameters(arguments[0]);
            return 1;
        case mirago::kClosingDate:
            g_closingDate = object != nullptr ? object->date : 0;
            SetValidityStart(g_closingDate);
            ShowHint("ClsStartFin", kHintClosingDate);
            return 1;
        case mirago::kClosingWork:
            return WorkingStage();
        default:
            return 1;
    }
}

}  // namespace velta::gostrel
