// Savrel's analytics data set as its legal-commitment form hands it out by name: the commitment's
// cards with their sums and unpaid rests, in a temporary table of the test, answered by
// f_GetCurUrAnlDataset_ while the fake lives (null after).
#pragma once

#include <cstdint>

#include "core/host.h"
#include "core/linker.h"
#include "neighbour_procedures.h"
#include "platform/platform.h"
#include "tables/base_service.h"
#include "velta/abi/fd.h"

namespace velta::test {

class SavrelAnalyticsFake {
public:
    explicit SavrelAnalyticsFake(host::Host& host) : host_(host) {
        current_ = nullptr;
        host.linker().HostModule("Savrel").Replace<decl::savrel::f_GetCurUrAnlDataset_>(&Answer);
        if (Service().Open(&table_, 2) == 1) current_ = &table_;
    }
    ~SavrelAnalyticsFake() {
        if (current_ != nullptr) Service().Close(&table_);
        current_ = nullptr;
    }
    SavrelAnalyticsFake(const SavrelAnalyticsFake&) = delete;
    SavrelAnalyticsFake& operator=(const SavrelAnalyticsFake&) = delete;

    bool IsOpen() const { return current_ != nullptr; }
    // A card of the commitment with its sum and unpaid rest (6 decimals).
    bool AddCard(int64_t card, int64_t sum, int64_t rest) {
        record_ = {card, sum, rest};
        return Service().Insert(&table_) == 1;
    }

private:
    struct Record {
        int64_t rcd;
        int64_t sm;
        int64_t smR;
    };
    static TableDescr* Answer() { return current_; }
    host::BaseServiceObject& Service() { return host_.platform().baseService(); }

    static inline Record record_{};
    static inline MeroFD fields_[] = {DataField("VFAnlT_Rcd", &record_.rcd, kTypeInt64),
                                      DataField("VFAnlT_Sm", &record_.sm, kTypeSum, 0, 6),
                                      DataField("VFAnlT_SmR", &record_.smR, kTypeSum, 0, 6)};
    static inline MeroFD* fieldList_[] = {&fields_[0], &fields_[1], &fields_[2], nullptr};
    // Index 3 on the card, as the commitment's tree has it.
    static constexpr uint8_t kIndexes[] = {1, 3, Duplicates(1), 0};
    static inline TableDescr table_ = TableDefinition("SysVFAnlT_Savrel", "Аналитика юридического обязательства",
                                                      kTableTemporary, fieldList_, nullptr, kIndexes);
    static inline TableDescr* current_ = nullptr;
    host::Host& host_;
};

}  // namespace velta::test
