#include "template_fields.h"

#include "report_fields.h"
#include "table_definition.h"
#include "velta/fields.h"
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
    const MeroFD source = DataField(name, &value, ob::kInt64);
    PutTemplate(name, &source);
}

void PutTemplateSum(const char* name, int64_t sum) {
    const MeroFD source = DataField(name, &sum, ob::kSum, 0, ob::kSumDecimals);
    PutTemplate(name, &source);
}

void PicClearDataFlds(const char* dictionary) {
    for (FdHead* entry : DataFieldEntries(dictionary))
        if (MeroFD* field = rt::AsDataField(entry); field != nullptr) rt::XClearFld(field);
}

}  // namespace velta::dobrant
