// What the postings of the obligation documents share: the organisation's two accounts that the
// posting templates read, and the flags and surroundings of PELDOR's typical-operation editor.
#pragma once

#include <cstdint>

#include "statement.h"
#include "velta/abi/fd.h"
#include "velta/resource_run.h"

namespace velta::obligations {

// The account codes of the organisation's parameters X60_Sch and X60_SchZab, selected by the
// statement (pSch, OuParm_Id) for the key, into the module's text fields sch and schZbl and into
// the linked dictionaries' fields of their names. Both are cleared first: an organisation without
// the parameters must not post to the accounts of the previous document's organisation.
void ReadOrganisationAccounts(const Statement& statement, MeroFD* key, MeroFD* sch, MeroFD* schZbl);

// What a document hands PELDOR as its posting parameters; the first analytic is none, the second
// the counterparty; the subject text only where the document keeps one.
struct PostingDocument {
    int16_t docCode;
    int32_t record;
    const char* regNum;
    uint16_t date;
    MeroFD* sum;
    int32_t operation;
    int32_t counterparty;
    const char* subject = nullptr;
};
// The posting-parameter record of the document, with the national currency and the user of the
// system information, to PELDOR's f_Entry_SaveParm_.
void SavePostingParams(const PostingDocument& document);

// 3 for a document not posted in full, else 0; the save's refresh sets bit 5 as well.
uint32_t PostingEditorFlags(int16_t docCode, int32_t record, uint8_t refresh);

// The standard resource sets in a resource run and the linked environment, for one editor call.
class PostingEditorScope {
public:
    PostingEditorScope();
    ~PostingEditorScope();
    PostingEditorScope(const PostingEditorScope&) = delete;
    PostingEditorScope& operator=(const PostingEditorScope&) = delete;

private:
    // Filled by Brasko's standard resources before the run starts; left as they are when Brasko
    // cannot be reached.
    struct Sets {
        Sets();
        uint32_t first = 0;
        uint32_t second = 0;
    } sets_;
    ResourceRun run_;
};

}  // namespace velta::obligations
