/*
 * Attaches the basis-document combos to pairs of controls and answers their messages. Attaching
 * packs the addresses of the caller's variables into a block, and each message hands a block to
 * its handler. The handler copies it to g_currentBlock, which the lookups and selections read
 * instead of taking arguments. The block holds pointers, so the caller's variables must live as
 * long as the combo, and writes through the copy reach them. The date limit, the document texts
 * and the skip flag are shared by the whole module.
 */
#include "basis_combo.h"

#include "basis_documents.h"
#include "velta/abi/procs/kavune.h"
#include "velta/boxes.h"
#include "velta/controls.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/values.h"

namespace velta::keltrin {

namespace keltrin = decl::keltrin;
namespace kv = decl::kavune;

decl::keltrin::RdComboBlock g_currentBlock;
uint16_t g_dateLimit;

namespace {

// Must agree with the constant of the same name in basis_lookup.cpp, which limits the copies into
// these buffers.
constexpr size_t kDocumentTextChars = 100;

// The chosen document's long text, one for each kind of combo.
char g_commitmentText[TextBytes(kDocumentTextChars)];
// Static because the block keeps the buffer's address after the attaching call has returned;
// combos of the same kind share it.
char g_obligationText[TextBytes(kDocumentTextChars)];
// After a clear the obligation combo's next edit message does not open the selection.
uint8_t g_skipEdit;

// The box a developer sees for a control without a field; the process never stops on it, a Yes is
// only answered.
void ReportControlWithoutField(unsigned line) {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    if (info == nullptr || info->developer == 0) return;
    rt::XQueryBoxStr("ASSERT", "Выражение равно нулю!\n %s %u\nПроизвести останов?", 0, 0, __FILE_NAME__, line);
}

MeroFD* FieldOfControl(uint32_t control, unsigned line) {
    // Control 0 means the caller has no such control, which is allowed and not reported.
    if (control == 0) return nullptr;
    MeroFD* field = rt::XCtlFD(nullptr, control);
    if (field == nullptr) ReportControlWithoutField(line);
    return field;
}

// A legal commitment's combo: 60107 on a typed code opens the selection rather than searching it.
int RdComboEvent(int message, uint32_t codeControl, uint32_t nameControl, keltrin::RdComboBlock* block) {
    const ComboFields fields = CheckControls(codeControl, nameControl);
    if (block == nullptr || block->type == nullptr) return 0;
    // Must precede the dispatch: RdDictionary and RdLookup work on the current block, not on this
    // parameter.
    g_currentBlock = *block;
    switch (message) {
        case kv::kComboSelect:
            return RdDictionary(codeControl, nameControl);
        case kv::kComboEdited:
            // An emptied code needs no selection, so the message ends here with 1.
            if (fields.code == nullptr || rt::XFldIsSet(fields.code) == 0) return 1;
            rt::XCtlCommand(kv::kComboSelect, nullptr, codeControl);
            return 0;
        case kv::kComboShow:
            return RdLookup(fields);
        default:
            return 0;
    }
}

void ClearDocument(const ComboFields& fields) {
    // Only the id and the two shown fields are emptied; the caller's counterparty, date, sum and
    // registration code keep their values.
    if (g_currentBlock.document != nullptr) *g_currentBlock.document = 0;
    if (fields.code != nullptr) rt::XClearFld(fields.code);
    if (fields.name != nullptr) rt::XClearFld(fields.name);
}

// A financial obligation's combo: every edit empties the document and opens the selection, except
// the one that follows a clear.
int RdFinComboEvent(int message, uint32_t codeControl, uint32_t nameControl, keltrin::RdFinComboBlock* block) {
    const ComboFields fields = CheckControls(codeControl, nameControl);
    if (block == nullptr || block->type == nullptr) return 0;
    // The entries are positional and must follow the order of RdComboBlock. Null stands for what
    // an obligation's block lacks: the operation, the properties, the cell coordinates and the
    // KEKV entries. Code shared by both combos has to test those for null.
    g_currentBlock = {block->type,
                      block->document,
                      nullptr,
                      block->counterparty,
                      block->registrationCode,
                      block->date,
                      block->sum,
                      nullptr,
                      nullptr,
                      nullptr,
                      nullptr,
                      nullptr,
                      nullptr,
                      nullptr,
                      block->documentText,
                      block->numbering};
    switch (message) {
        case kv::kComboClear:
            rt::XAcceptInput(nullptr);
            ClearDocument(fields);
            g_skipEdit = 1;
            return 1;
        case kv::kComboSelect:
            return RdFinDictionary(codeControl, nameControl);
        case kv::kComboEdited:
            ClearDocument(fields);
            // After a clear the flag is 1, so the next edit only empties the document and resets
            // the flag; the edit after that opens the selection again. The command goes to the
            // name control when there is no code control.
            if (g_skipEdit == 0)
                rt::XCtlCommand(kv::kComboSelect, nullptr, codeControl != 0 ? codeControl : nameControl);
            g_skipEdit = 0;
            return 0;
        case kv::kComboShow:
            return RdFinLookup(fields);
        default:
            return 0;
    }
}

// Block is deduced from both the handler and the data, so pairing a handler with the other combo's
// block does not compile. That check is made before the handler passes through AsComboProc.
template <class Block>
void Attach(uint32_t codeControl, uint32_t nameControl, int (*proc)(int, uint32_t, uint32_t, Block*),
            const Block& block) {
    static rt::Proxy<kv::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    f_cmbAddUsrCombo_(codeControl, nameControl, kv::AsComboProc(proc), &block, static_cast<int>(sizeof block));
}

}  // namespace

ComboFields CheckControls(uint32_t codeControl, uint32_t nameControl) {
    // Both calls stand on one line, so the reported line number does not tell which of the two
    // controls lacks a field.
    return {FieldOfControl(codeControl, __LINE__), FieldOfControl(nameControl, __LINE__)};
}

void f_cmbAddItemRD_(uint32_t codeControl, uint32_t nameControl, int8_t* type, int32_t* document, int32_t* operation,
                     int32_t* counterparty, char* registrationCode, uint16_t* date, MeroFD* sum, uint8_t* properties,
                     char* cellX, char* cellY, TableDescr* kekvLines, MeroFD* kekvId, MeroFD* kekvCode, MeroFD* kekvSum,
                     uint8_t* numbering, uint16_t dateLimit) {
    g_dateLimit = dateLimit;
    // Emptied so that a new combo does not start with the long text of a document chosen earlier.
    g_commitmentText[0] = '\0';
    const keltrin::RdComboBlock block{
        type,      document, operation, counterparty, registrationCode, date,     sum, properties, cellX, cellY,
        kekvLines, kekvId,   kekvCode,  kekvSum,      g_commitmentText, numbering};
    Attach(codeControl, nameControl, &RdComboEvent, block);
}

void f_cmbAddItemRDFin_(uint32_t codeControl, uint32_t nameControl, int8_t* type, int32_t* document, int32_t unused,
                        int32_t* counterparty, char* registrationCode, uint16_t* date, uint8_t* numbering,
                        uint16_t dateLimit, MeroFD* sum) {
    g_obligationText[0] = '\0';
    g_dateLimit = dateLimit;
    // The value of unused is only carried in the block; RdFinComboEvent puts null in the
    // operation's place and never reads it.
    const keltrin::RdFinComboBlock block{type, document, unused, counterparty,     registrationCode,
                                         date, sum,      {},     g_obligationText, numbering};
    Attach(codeControl, nameControl, &RdFinComboEvent, block);
}

}  // namespace velta::keltrin
