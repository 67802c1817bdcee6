#include "report_texts.h"

namespace velta::budget {

std::string ReportClearSql(const char* table, uint32_t station, int32_t budget) {
    std::string text = std::string("DELETE FROM ") + table + " where BdjR_Station= " + std::to_string(station);
    if (budget != 0) text += " AND Bdj_Rcd= " + std::to_string(budget);
    return text;
}

}  // namespace velta::budget
