#include "standins/base_document_combo.h"

#include <string>

#include "core/linker.h"
#include "neighbour_procedures.h"
#include "standins/trade_accounts.h"
#include "storage/catalogue.h"
#include "tables/base_service.h"
#include "values/text.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/utf8.h"
#include "windows/window_system.h"

namespace velta::standins {
namespace {

namespace k = decl::kavune;

constexpr int8_t kTradeAccount = 3;
constexpr int8_t kFirstUnbuiltType = 5;  // types from here on are not offered at all

// The caller's variables the combo writes, as the attach gives them.
struct BaseDocumentBlock {
    int8_t* type;
    int32_t* document;
    int32_t* counterparty;
    char* registrationCode;  // decl::keltrin::kRegistrationCodeChars characters
    uint16_t* date;
    MeroFD* sum;
};

storage::Connection& Database() { return host::Host::Current()->tables().Catalogue().WorkConnection(); }

// A sum of 6 decimals into a sum field of its own decimals.
void PutSum(MeroFD* field, int64_t micro) {
    if (field == nullptr || field->type != kTypeSum || field->storage == nullptr) return;
    for (uint16_t d = field->decimals; d < 6; ++d) micro /= 10;
    *static_cast<int64_t*>(field->storage) = micro;
}

// The document of the current id into the caller's variables; they keep their values when it is
// not found.
int Lookup(const BaseDocumentBlock& block) {
    if (*block.type != kTradeAccount || block.document == nullptr) return 0;
    const std::optional<TradeAccount> account = ReadTradeAccount(*block.document);
    if (!account) return 0;
    if (block.counterparty != nullptr) *block.counterparty = account->counterparty;
    if (block.date != nullptr) *block.date = account->date;
    PutSum(block.sum, account->sum);
    if (block.registrationCode == nullptr) return 1;
    storage::Statement code = Database().Prepare("SELECT Ptn_CdOKPO FROM PtnRk WHERE Ptn_Rcd = ?");
    code.Bind(1, int64_t{account->counterparty});
    const storage::SqlValue value = code.Step() ? code.Column(0) : storage::SqlValue{};
    const auto* text = std::get_if<std::string>(&value);
    values::CopyToBuffer(block.registrationCode, TextBytes(decl::keltrin::kRegistrationCodeChars), text ? *text : "");
    return 1;
}

int Offer(host::Host& host, uint32_t control, int8_t type) {
    if (type >= kFirstUnbuiltType || type < 0) {
        host.transcript().Box("Внимание", "Функционал в стадии разработки!");
        return 0;
    }
    if (type != kTradeAccount) return 0;  // the invoices are the trade system's, not kept here
    for (int32_t id : TradeAccountIds())
        if (!host.windows().AddComboItem(control, std::to_string(id).c_str(), nullptr)) return 0;
    return 1;
}

// 317 offers the documents of the type; a pick (60107) or the combo's showing (60502) takes the
// document of the id in the control's field; clearing (32) leaves the obligation without one.
int BaseDocumentCombo(int message, uint32_t codeControl, uint32_t nameControl, BaseDocumentBlock* block) {
    host::Host& host = *host::Host::Current();
    if (block == nullptr || block->type == nullptr) return 0;
    try {
        switch (message) {
            case k::kComboSelect:
                return Offer(host, codeControl != 0 ? codeControl : nameControl, *block->type);
            case k::kComboEdited:
            case k::kComboShow:
                return Lookup(*block);
            case k::kComboClear:
                if (block->document != nullptr) *block->document = 0;
                return 1;
            default:
                return 0;
        }
    } catch (const std::exception& error) {
        host.transcript().Note(std::string("Keltrin base-document combo: ") + error.what());
        return 0;
    }
}

// Attaching shows the current document at once, as the combo's first showing would. Accounts are
// offered without the date limit, which only the invoices know.
void CmbAddItemRDFin(uint32_t codeControl, uint32_t nameControl, int8_t* type, int32_t* document, int32_t,
                     int32_t* counterparty, char* registrationCode, uint16_t* date, uint8_t*, uint16_t, MeroFD* sum) {
    host::Host& host = *host::Host::Current();
    if (type == nullptr) return;
    const BaseDocumentBlock block{type, document, counterparty, registrationCode, date, sum};
    if (codeControl != 0 || nameControl != 0)
        host.windows().RegisterCombo(codeControl, nameControl, k::AsComboProc(&BaseDocumentCombo), &block,
                                     static_cast<int>(sizeof block));
    try {
        Lookup(block);
    } catch (const std::exception& error) {
        host.transcript().Note(std::string("Keltrin f_cmbAddItemRDFin_: ") + error.what());
    }
}

}  // namespace

void RegisterBaseDocumentCombo(host::Host& host) {
    host.linker().HostModule("Keltrin").Replace<decl::keltrin::f_cmbAddItemRDFin_>(CmbAddItemRDFin);
}

void OverrideBaseDocumentCombo(host::Host& host) {
    host.linker().HostModule("Keltrin").Override<decl::keltrin::f_cmbAddItemRDFin_>(CmbAddItemRDFin);
}

}  // namespace velta::standins
