// The selection dialogs of the basis-document combos: the documents of the type offered through
// the host module that keeps them, the chosen one taken into the caller's variables.
#include "basis_documents.h"
#include "obligation_tables.h"
#include "velta/abi/procs/sarvin.h"
#include "velta/abi/procs/tirnak.h"
#include "velta/boxes.h"
#include "velta/controls.h"
#include "velta/proxies.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "velta/values.h"

namespace velta::keltrin {

namespace {

namespace beltro = decl::beltro;
namespace ob = obligations;

constexpr uint32_t kByBasis = 3;         // RubRec: RubRec_DcTpNum, RubRec_DcRcd
constexpr uint32_t kNonNegativeBit = 1;  // of the property mask
constexpr int kLimitDays = 7;            // an invoice may be this much older than the date limit

// Offered when there is no date limit, or when not older than a week before it.
bool WithinDateLimit(const beltro::InvoiceOffer& offer) {
    return g_dateLimit == 0 || int{offer.date} + kLimitDays >= int{g_dateLimit};
}

// A commitment's invoice is one no stored commitment names already with the same type.
int RdInvoiceFilter(const beltro::InvoiceOffer* offer) {
    if (offer == nullptr) return 0;
    ob::g_rubRec.dcRcd = offer->invoice;
    if (rt::XKeyExists(&ob::g_rubRecTable, kByBasis) != 0) return 0;
    return WithinDateLimit(*offer) ? 1 : 0;
}

// An obligation's invoice may rest under other obligations too.
int RdFinInvoiceFilter(const beltro::InvoiceOffer* offer) {
    return offer != nullptr && WithinDateLimit(*offer) ? 1 : 0;
}

// Runs a selection of the trade system over the commitments of the type, which the filter reads.
template <class Select>
int SelectOverCommitments(int8_t type, Select select) {
    rt::ScopeState state(&ob::g_rubRecTable);
    rt::XRange(&ob::g_rubRecTable, 0, __FILE_NAME__, __LINE__);
    ob::g_rubRec.dcTpNum = type;
    return select();
}

// The combo's controls show what the selection wrote.
void RefreshControls(uint32_t codeControl, uint32_t nameControl) {
    if (codeControl != 0) rt::XWndOp27(nullptr, codeControl);
    if (nameControl != 0) rt::XWndOp27(nullptr, nameControl);
}

int32_t CounterpartyOfBlock() { return g_currentBlock.counterparty != nullptr ? *g_currentBlock.counterparty : 0; }

// Bit 1 of the property mask tells whether the chosen document's sum is not negative.
void MarkSumSign() {
    const decl::keltrin::RdComboBlock& block = g_currentBlock;
    if (block.properties == nullptr || block.sum == nullptr) return;
    rt::XPushFld(block.sum);
    rt::XSetBit(block.properties, kNonNegativeBit, rt::XStkSign() < 0 ? 0 : 1);
    rt::XStkDrop();
}

int ChooseInvoice(int8_t type, int kind, int32_t counterparty, beltro::InvoiceFilter filter, char* text,
                  const ComboFields& fields) {
    static rt::Proxy<beltro::s_SklNkSel_> s_SklNkSel_;
    int32_t* document = g_currentBlock.document;
    const int chosen = SelectOverCommitments(
        type, [&] { return s_SklNkSel_(kind, 1, 1, counterparty, 0, filter, 0, document, text, 0, 0, 1); });
    if (chosen != 0) TakeInvoice(*document, {fields.code, nullptr});
    return chosen;
}

int ChooseAccount(int8_t type, const ComboFields& fields) {
    static rt::Proxy<beltro::s_AccSel_> s_AccSel_;
    int32_t* document = g_currentBlock.document;
    const int chosen = SelectOverCommitments(type, [&] { return s_AccSel_(1, 0, 0, 0, 0, document, 0, 0); });
    if (chosen != 0) TakeAccount(*document, fields);
    return chosen;
}

// The host writes the cell's code into a text of its own width; the code field takes it cut to
// the field's.
int ChooseCell(const ComboFields& fields) {
    static rt::Proxy<decl::sarvin::f_FclDict_> f_FclDict_;
    const decl::keltrin::RdComboBlock& block = g_currentBlock;
    char code[TextBytes(decl::sarvin::kCellCodeChars)] = {};
    const int chosen = f_FclDict_(block.document, fields.code != nullptr ? code : nullptr, block.cellX, block.cellY,
                                  block.sum, block.date, block.kekvLines, block.kekvId, block.kekvCode, block.kekvSum);
    if (chosen != 0 && fields.code != nullptr) rt::XSetFldText(fields.code, code);
    return chosen;
}

int ChooseContract(const ComboFields& fields) {
    static rt::Proxy<decl::tirnak::f_DogIspDict_> f_DogIspDict_;
    const decl::keltrin::RdComboBlock& block = g_currentBlock;
    char code[TextBytes(decl::tirnak::kContractCodeChars)] = {};
    char name[TextBytes(decl::tirnak::kContractCodeChars)] = {};  // the name field is formatted from the code
    const int chosen = f_DogIspDict_(1, block.document, code, fields.name != nullptr ? name : nullptr, block.operation,
                                     0, 5, 0, 0, 0, 0, 0, 0, 0);
    if (chosen != 0) TakeContract(code, fields);
    return chosen;
}

}  // namespace

int RdDictionary(uint32_t codeControl, uint32_t nameControl) {
    const ComboFields fields = CheckControls(codeControl, nameControl);
    if (g_currentBlock.document == nullptr) return 0;
    const int8_t type = *g_currentBlock.type;
    char text[TextBytes(50)] = {};
    int chosen = 0;
    switch (type) {
        case 1:
        case 3:
            chosen = ChooseInvoice(type, type + 1, 0, &RdInvoiceFilter, text, fields);
            break;
        case 2:
            chosen = ChooseCell(fields);
            break;
        case 9:
            chosen = ChooseContract(fields);
            break;
        case 16:
            chosen = ChooseAccount(type, fields);
            break;
        default:
            break;
    }
    if (chosen == 0) return 0;
    MarkSumSign();
    RefreshControls(codeControl, nameControl);
    return chosen;
}

int RdFinDictionary(uint32_t codeControl, uint32_t nameControl) {
    const ComboFields fields = CheckControls(codeControl, nameControl);
    if (g_currentBlock.document == nullptr) return 0;
    const int8_t type = *g_currentBlock.type;
    char text[TextBytes(50)] = {};
    int chosen = 0;
    switch (type) {
        case 0:
            break;
        case 1:
        case 2:
        case 4:
            if (g_currentBlock.documentText != nullptr) rt::XStrCopy(text, g_currentBlock.documentText, 50);
            chosen = ChooseInvoice(type,
                                   type == 1   ? 2
                                   : type == 2 ? 1
                                               : 4,
                                   CounterpartyOfBlock(), &RdFinInvoiceFilter, text, fields);
            break;
        case 3:
            chosen = ChooseAccount(type, fields);
            break;
        default:
            rt::XMessBoxStr("Внимание", "Функционал в стадии разработки!", 0, 0);
            break;
    }
    if (chosen != 0) RefreshControls(codeControl, nameControl);
    return chosen;
}

}  // namespace velta::keltrin
