// The budget report engine's routines in TestQuilmarRoutines.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::test_quilmar_report {

// An engine loaded with the budget (sums only or not), then asked about dates, accounts and rows.
struct ReportRequest {
    int32_t budget;
    uint8_t sumsOnly;
    uint16_t dates[4];  // FindPeriod
    struct Account {
        int32_t account;
        int32_t side;
    } accounts[3];  // FindRowByAccount
    struct Row {
        uint32_t pathKey;
        int32_t type;
    } rows[3];  // FilterRow
};
struct ReportColumnView {
    uint16_t start;
    int32_t kind;
    int32_t line;
    uint32_t id;
    uint16_t from;
    uint16_t to;
    char caption[256];
};
struct ReportView {
    int32_t rebuilt;  // BuildPeriodColumns once more
    int32_t structure;
    int32_t count;
    ReportColumnView columns[64];
    uint16_t found[4];
    uint16_t foundFrom[4];
    uint16_t foundTo[4];
    int32_t accountLines[3];
    int32_t filterView;
    int32_t marks;
    int32_t filter[3];
};

VELTA_PROCEDURE(TestQuilmarRoutines, f_ReportEngine_, int32_t(const ReportRequest* request, ReportView* out));
// The name of statement "qwBdjStrSch" in two engines made one after the other.
VELTA_PROCEDURE(TestQuilmarRoutines, f_ReportEngineNames_, int32_t(char* first, char* second, int32_t width));

}  // namespace velta::decl::test_quilmar_report
