/*
 * Builds the statement fields for a row's fourteen sums, pairing names and storage by position.
 * The fields point into the caller's sums, which must outlive them.
 */
#include "row_sum_fields.h"

#include "table_definition.h"

namespace velta::estimates {

SumNames kRowSumNames = {"KshTmpD_Sum1",  "KshTmpD_Sum2",  "KshTmpD_Sum3", "KshTmpD_Sum4", "KshTmpD_Sum5",
                         "KshTmpD_Sum6",  "KshTmpD_Sum7",  "KshTmpD_Sum8", "KshTmpD_Sum9", "KshTmpD_Sum10",
                         "KshTmpD_Sum11", "KshTmpD_Sum12", "KshTmpD_SumY", "KshTmpD_SumI"};

SumFields SumFieldsOf(SumNames& names, RowSums& sums) {
    SumFields fields{};
    // Months take indexes 0 to 11, the year 12 and the total 13, so a name list must keep that
    // order.
    for (int i = 0; i < kMonths; ++i)
        fields[i] = DataField(names[i], &sums.month[i], kTypeSum, 0, obligations::kSumDecimals);
    fields[kMonths] = DataField(names[kMonths], &sums.year, kTypeSum, 0, obligations::kSumDecimals);
    fields[kMonths + 1] = DataField(names[kMonths + 1], &sums.total, kTypeSum, 0, obligations::kSumDecimals);
    return fields;
}

}  // namespace velta::estimates
