// The selections of a KPKV code and of an organisation for the report language, and the
// organisation combo of a grid column.
#include "combos.h"
#include "estimates/exports.h"
#include "module_fields.h"
#include "organisation_dictionary.h"
#include "organisation_network/exports.h"
#include "velta/abi/procs/kavune.h"
#include "velta/proc.h"

namespace velta::estimates {

namespace {

namespace tervane = decl::tervane;

rt::Proxy<decl::molvex::fillKshTmpS_> fillKshTmpS_;

// The workstation's organisation list is filled for the selection and emptied after it.
int32_t SelectKpkForReport(uint8_t budget, int16_t year, bool withEdits, int32_t organisation) {
    int32_t record = 0;
    fillKshTmpS_(0);
    SelectKshKpk(nullptr, nullptr, &record, budget, year, withEdits, true, organisation);
    fillKshTmpS_(1);
    return record;
}

}  // namespace

int32_t KshSelKPKforReport(uint8_t budget, int16_t year, int32_t withEdits) {
    return SelectKpkForReport(budget, year, withEdits != 0, 0);
}

int32_t KshSelKPKforReportEdt(uint8_t budget, int16_t year, int32_t withEdits, uint8_t organisation) {
    return SelectKpkForReport(budget, year, withEdits != 0, organisation);
}

int32_t KshSelOrgForReport() {
    g_values.kpkv = 0;
    int32_t record = 0;
    SelectKshOrg(nullptr, nullptr, &record);
    return record;
}

void CmbAddItemKshOrg(uint32_t control, uint32_t column, int32_t* record, int16_t year) {
    static tervane::OrgComboBlock g_block;
    g_block = {record, 0};
    if (year != 0) g_values.year = year;
    static rt::Proxy<decl::kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    static rt::Proxy<tervane::b_KshOrgCmbProc_> b_KshOrgCmbProc_;
    f_cmbAddUsrCombo_(control, column, b_KshOrgCmbProc_.Entry(), &g_block, static_cast<int>(sizeof g_block));
}

}  // namespace velta::estimates
