// Link-picture dictionaries of the module.
#include "velta/dictionaries.h"

#include "velta/error.h"
#include "velta/fields.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/values.h"

namespace velta::rt {

namespace {

constexpr int kLinkMode = 2;

// A dictionary is a null-terminated array: entry 0 links to the next registered dictionary, entry
// 1 is the header, and the fields start at entry 2. Because entry 0 may be null, loops over the
// fields must start at 2.
FdHead* Header(PIC* dictionary) { return dictionary[1]; }
const char* DictionaryName(PIC* dictionary) {
    const FdHead* header = Header(dictionary);
    return header != nullptr && header->name != nullptr ? header->name : "";
}

// Borrows the module's link interface for one call and releases it again. Without a module or
// interface, nothing is linked.
void LinkDictionary(PIC* dictionary) {
    IModuleLinkInterface* link = nullptr;
    if (g_meroModule == nullptr || g_meroModule->LinkInterface(&link) != S_OK || link == nullptr) return;
    link->LinkDictionary(Header(dictionary)->flags, kLinkMode);  // a refusal is not reported
    link->Release();
}

// The descriptor of the field's name that fills it; null when none does. A field that resolves to
// itself has nothing to take.
const MeroFD* SourceOf(const MeroFD& field) {
    const MeroFD* found = AsDataField(XEnvFindFD(field.name));
    return found != &field ? found : nullptr;
}

// Between two numeric fields the decimals are copied first, so the assignment already works with
// the source's precision setting. Other type combinations leave the target's decimals alone.
void FillField(MeroFD* field, const MeroFD* source) {
    if (XFldTypeClass(field->type) == kClassNumeric && XFldTypeClass(source->type) == kClassNumeric)
        field->decimals = source->decimals;
    XFldAssign(field, source);
}

// Fills the dictionary's data fields from the descriptors of the same names; a field without one
// is skipped and the fields after it are still filled.
void FillDictionary(PIC* dictionary) {
    for (PIC* entry = dictionary + 2; *entry != nullptr; ++entry)
        if (MeroFD* field = AsDataField(*entry); field != nullptr)
            if (const MeroFD* source = SourceOf(*field); source != nullptr) FillField(field, source);
}

}  // namespace

// Returns the head by reference so that a registration can replace it.
PIC*& DictionaryChain() {
    static PIC* chain = nullptr;
    return chain;
}

// Puts the dictionary at the head, using its entry 0 as the link. Each dictionary may be
// registered only once: registering the current head again would make it point to itself and turn
// the chain into a loop.
DictionaryRegistration::DictionaryRegistration(PIC* dictionary) {
    dictionary[0] = reinterpret_cast<FdHead*>(DictionaryChain());
    DictionaryChain() = dictionary;
}

// Builds the link, header, fields and final null in the order that Header and the field loops
// expect. The name is kept as a pointer, so its text must outlive the dictionary.
Dictionary::Dictionary(const char* name, const std::vector<FdHead*>& entries) {
    header_.name = name;
    header_.kind = kFdDictionary;
    chain_.push_back(nullptr);
    chain_.push_back(&header_);
    chain_.insert(chain_.end(), entries.begin(), entries.end());
    chain_.push_back(nullptr);
    // Registered last, because the chain keeps the address of the vector's storage: any growth
    // afterwards could move the entries and leave that address dangling.
    DictionaryRegistration{chain_.data()};
}

// Registers the whole list first, then links its dictionaries one by one. A repeated pointer is
// reported and ends the linking: for A, B, A, C the first two are linked, the second A is reported
// and C is not reached.
void XLinkPicList(PIC* const* dictionaries) {
    maltorn::s_MM_LinkPicReg_(g_moduleRecord.code, dictionaries);
    for (size_t i = 0; dictionaries[i] != nullptr; ++i) {
        for (size_t earlier = 0; earlier < i; ++earlier) {
            if (dictionaries[earlier] != dictionaries[i]) continue;
            VELTA_REPORT("XLinkPic", kReportAlways)
            ("Error", "XLinkPic\nДублируется PIC %s\nВызов в модуле %s", DictionaryName(dictionaries[i]),
             g_moduleRecord.code);
            return;
        }
        LinkDictionary(dictionaries[i]);
    }
}

void s_FillPicFieldsFromMemList(PIC* const* dictionaries) {
    for (PIC* const* dictionary = dictionaries; *dictionary != nullptr; ++dictionary) {
        const FdHead* header = Header(*dictionary);
        // The header is checked before the fields are walked. A wrong entry ends the fill, but
        // dictionaries earlier in the list stay filled.
        if (header == nullptr || header->kind != kFdDictionary) {
            VELTA_REPORT("s_FillPicFieldsFromMem", kReportAlways)
            ("Error",
             "s_FillPicFieldsFromMem\nПередана ссылка не на PIC\n(Возможно, отсутствует NULL)\nВызов в модуле %s",
             g_moduleRecord.code);
            return;
        }
        FillDictionary(*dictionary);
    }
}

// Looks up the sources once, so that repeated fills need no search by name. The descriptors found
// must stay alive as long as this object, and a source that appears later is not noticed.
DictionaryFill::DictionaryFill(PIC* dictionary, Unfilled unfilled) : dictionary_(dictionary), unfilled_(unfilled) {
    for (PIC* entry = dictionary + 2; *entry != nullptr; ++entry)
        if (MeroFD* field = AsDataField(*entry); field != nullptr)
            if (const MeroFD* source = SourceOf(*field); source != nullptr) sources_.push_back({field, source});
}

void DictionaryFill::operator()() const {
    // Clearing comes before the copies, which it would otherwise erase; it leaves the fields
    // without a source empty.
    if (unfilled_ == Unfilled::kCleared) PicClearDataFlds(dictionary_);
    for (const Source& source : sources_) FillField(source.field, source.from);
}

void PicClearDataFldsList(PIC* const* dictionaries) {
    for (PIC* const* dictionary = dictionaries; *dictionary != nullptr; ++dictionary)
        for (PIC* entry = *dictionary + 2; *entry != nullptr; ++entry) XClearFld(AsDataField(*entry));
}

}  // namespace velta::rt
