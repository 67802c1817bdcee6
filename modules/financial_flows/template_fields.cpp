/*
 * Writes values into the posting templates' fields by name. Typed values are wrapped in a
 * temporary field and go through PutTemplate, while lookups fill the target field themselves
 * through FillByLookup. Either way the first field is written before its namesakes are refreshed
 * from it, so they end up with the same value.
 */
#include "template_fields.h"

#include "report_fields.h"
#include "table_definition.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/jorval.h"
#include "velta/fields.h"
#include "velta/proc.h"
#include "velta/values.h"

namespace velta::dobrant {
namespace {

namespace ob = obligations;

void Put(MeroFD* field, const MeroFD* value) {
    if (field == nullptr) return;
    rt::XFldAssign(field, value);
    CopyToNamesakes(field);
}

}  // namespace

void ClearTemplate(const char* name) {
    MeroFD* field = TemplateField(name);
    if (field == nullptr) return;
    rt::XClearFld(field);
    CopyToNamesakes(field);
}

void PutTemplate(const char* name, const MeroFD* value) { Put(TemplateField(name), value); }

void PutTemplateText(const char* name, const char* text) {
    MeroFD* field = TemplateField(name);
    if (field == nullptr) return;
    rt::XClearFld(field);
    rt::XSetFldText(field, text);
    CopyToNamesakes(field);
}

void PutTemplateInt(const char* name, int64_t value) {
    // The temporary field points at the parameter itself, so it is valid only during this call.
    const MeroFD source = DataField(name, &value, ob::kInt64);
    PutTemplate(name, &source);
}

void PutTemplateDate(const char* name, uint16_t date) {
    const MeroFD source = DataField(name, &date, ob::kDate);
    PutTemplate(name, &source);
}

void PutTemplateSum(const char* name, int64_t sum) {
    const MeroFD source = DataField(name, &sum, ob::kSum, 0, ob::kSumDecimals);
    PutTemplate(name, &source);
}

void PutAccountCode(std::initializer_list<const char*> names, int32_t account) {
    static rt::Proxy<decl::jorval::f_Pls_Read_> f_Pls_Read_;
    for (const char* name : names)
        FillByLookup(name, [account](MeroFD* field) {
            // Account 0 means no account: the lookup is skipped and the 0 returned makes
            // FillByLookup clear the field.
            auto code = static_cast<int16_t>(account);
            return account != 0 ? f_Pls_Read_(&code, field, 0, 0, 0, 0, 0, 0) : 0;
        });
}

void PutTemplateValSm(const char* name, const MeroFD* sum) {
    static rt::Proxy<decl::dezorav::f_PutValSm_> f_PutValSm_;
    FillByLookup(name, [sum](MeroFD* field) { return f_PutValSm_(nullptr, field, sum); });
}

// Clears the dictionary's own fields directly, without CopyToNamesakes, so fields of the same name
// elsewhere are not refreshed here. Entries that are not data fields come back null and are passed
// over.
void PicClearDataFlds(const char* dictionary) {
    for (FdHead* entry : DataFieldEntries(dictionary))
        if (MeroFD* field = rt::AsDataField(entry); field != nullptr) rt::XClearFld(field);
}

}  // namespace velta::dobrant
