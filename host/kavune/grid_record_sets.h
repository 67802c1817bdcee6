// KAVUNE's grid record sets, as far as modules rely on them: a set made over its creator's record
// keeps the columns added to it (id, caption, field), each noted in the transcript, answers a column's
// field record by id, and forgets them all when destroyed.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "velta/abi/grid_records.h"
#include "velta/abi/procs/kavune.h"

namespace velta::host {

class ProcedureTable;

class GridRecordSets {
public:
    explicit GridRecordSets(ProcedureTable& kavune);

    static uint8_t Create(void* recordSet, uint16_t task, int32_t argument3, int32_t argument4, int32_t argument5,
                          int32_t argument6, uint8_t argument7, int32_t argument8, const char* module);
    static uint8_t AddField(void* recordSet, void* fieldRecord);
    static void* FindField(void* recordSet, uint32_t column);
    static int Destroy(void* recordSet);

private:
    static std::vector<decl::kavune::DsrFieldRecord>* Columns(void* recordSet);

    std::map<uint32_t, std::vector<decl::kavune::DsrFieldRecord>> sets_;
    uint32_t nextNumber_ = 1;
};

}  // namespace velta::host
