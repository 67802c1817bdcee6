// The station's marked working rows of a document, read whole before a save writes them back.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "estimate_tables.h"
#include "statement.h"
#include "velta/abi/fd.h"
#include "velta/query.h"

namespace velta::estimates {

struct MarkedRow {
    int32_t rcd;
    int64_t parRcd;
    int32_t kekv;
    int32_t kpkv;
    int32_t org;
    int32_t kdb;
    RowSums sums;
};

// The fields of a marked row under their KshTmpD column names, in the order of the selects: the
// keys, then the sums.
class MarkedRowFields {
public:
    MarkedRowFields();
    MarkedRowFields(const MarkedRowFields&) = delete;
    MarkedRowFields& operator=(const MarkedRowFields&) = delete;

    std::span<MeroFD> All() { return fields_; }
    void AddTo(rt::FdList& list);
    MarkedRow row{};

private:
    static constexpr size_t kKeys = 6;
    std::array<MeroFD, kKeys + kMonths + 2> fields_;
};

// Runs a write with the row's fields and the further parameters; false when it failed.
bool WriteRow(const obligations::Statement& statement, MarkedRowFields& fields, std::initializer_list<MeroFD*> params);

// The rows the statement selects for the station (prmKshStation) and document (prmKshDocRcd); false
// when it failed.
bool ReadMarkedRows(const obligations::Statement& statement, std::vector<MarkedRow>& rows);

}  // namespace velta::estimates
