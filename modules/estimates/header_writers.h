// The writers of the estimate header (Tervane, through the host's table-value service) and of the
// change-certificate header (KshChanges, through named statements). The header forms fill the
// module's field buffers and call one of them with the header record; each answers 0 for record 0
// or a failed write.
#pragma once

#include <cstdint>

#include "velta/query.h"

namespace velta::estimates {

class DBTable_Tervane : public rt::TSimpleQuery {
public:
    ~DBTable_Tervane() override;
    // The header always carries the site of the workstation that saved it.
    uint8_t Update(int32_t record);
    uint8_t Insert(int32_t record);
};

class DBTable_KshChng : public rt::TSimpleQuery {
public:
    ~DBTable_KshChng() override;
    // An update never moves the certificate to another estimate: the owner is written at insert only.
    uint8_t Update(int32_t record);
    uint8_t Insert(int32_t record);

private:
    uint8_t Write(int32_t record, const char* name, const char* text);
};

extern DBTable_Tervane g_tervaneHeader;
extern DBTable_KshChng g_certificateHeader;

}  // namespace velta::estimates
