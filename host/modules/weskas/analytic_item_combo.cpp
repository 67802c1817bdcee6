/*
 * Runs a combo over the XANL items of one analytic kind. The caller's block carries the kind in
 * and the chosen item out, and its code field is both the text searched for and the place the
 * found code is written. Offer fills the list, Read looks an item up by record or by code, and
 * Clear empties the choice; AnalyticItemCombo picks among them by message. Storage errors become a
 * note and an answer of 0.
 */
#include "analytic_item_combo.h"

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "tables/text_fields.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/weskas.h"
#include "windows/window_system.h"

namespace velta::host {

namespace {

namespace kavune = decl::kavune;
using decl::weskas::AnlItemComboBlock;

constexpr int32_t kChosen = 1;

storage::Connection& Database(Host& host) { return host.tables().Catalogue().WorkConnection(); }

// The kind's items that are not deleted, by code.
int Offer(Host& host, const AnlItemComboBlock& block, uint32_t control) {
    // COALESCE counts an item with a null deletion mark as not deleted.
    storage::Statement items = Database(host).Prepare(
        "SELECT XANL_CD FROM XANL WHERE XANL_KRT = ?1 AND COALESCE(XAnl_Del, 0) = 0 ORDER BY XANL_CD");
    items.Bind(1, int64_t{*block.kind});
    while (items.Step())
        if (!host.windows().AddComboItem(control, storage::TextOf(items.Column(0)).c_str(), nullptr)) return 0;
    return 1;
}

// The item of the kind found by record (`byCode` false) or by the code field's text into the block
// and the name field; false when there is none.
bool Read(Host& host, const AnlItemComboBlock& block, MeroFD* name, bool byCode) {
    // The search by code skips deleted items, as the list does. The search by record does not, so
    // a document that already holds a deleted item still shows its code and name.
    storage::Statement item = Database(host).Prepare(
        byCode ? "SELECT XANL_RCD, XANL_CD, XANL_NM FROM XANL WHERE XANL_KRT = ?1 AND XANL_CD = ?2 "
                 "AND COALESCE(XAnl_Del, 0) = 0"
               : "SELECT XANL_RCD, XANL_CD, XANL_NM FROM XANL WHERE XANL_KRT = ?1 AND XANL_RCD = ?2");
    item.Bind(1, int64_t{*block.kind});
    if (byCode)
        item.Bind(2, ReadTextField(block.code));
    else
        item.Bind(2, int64_t{*block.item});
    // Nothing is written before a row is found; on a miss the block and the fields keep what they
    // held, and the caller decides whether to clear them.
    if (!item.Step()) return false;
    *block.item = static_cast<int32_t>(item.ColumnInt(0));
    WriteTextField(block.code, storage::TextOf(item.Column(1)));
    if (name != nullptr) WriteTextField(name, storage::TextOf(item.Column(2)));
    return true;
}

void Clear(const AnlItemComboBlock& block, MeroFD* name) {
    *block.item = 0;
    WriteTextField(block.code, "");
    if (name != nullptr) WriteTextField(name, "");
}

int AnalyticItemCombo(int message, uint32_t codeControl, uint32_t nameControl, AnlItemComboBlock* block) {
    // Kind, item and code are read or written without further checks below, so a block lacking one
    // is refused here; the cell and the name control may be absent.
    if (block == nullptr || block->kind == nullptr || block->item == nullptr || block->code == nullptr) return 0;
    Host& host = *Host::Current();
    MeroFD* name = nameControl != 0 ? host.windows().ControlFD(nullptr, nameControl) : nullptr;
    try {
        switch (message) {
            case kavune::kComboSelect:
                return Offer(host, *block, codeControl);
            case kavune::kComboShow:
                return *block->item != 0 && Read(host, *block, name, false) ? 1 : 0;
            case kavune::kComboEdited: {
                const bool found = Read(host, *block, name, true);
                // An unknown code also loses its typed text, so the code field never shows a code
                // while the item is 0.
                if (!found) Clear(*block, name);
                // Only an edit writes the cell; showing and clearing leave it alone.
                if (block->cell != nullptr) *block->cell = found ? kChosen : 0;
                return found ? kChosen : 0;
            }
            case kavune::kComboClear:
                Clear(*block, name);
                return 1;
            default:
                return 0;
        }
    } catch (const storage::StorageError& error) {
        host.transcript().Note(std::string("WESKAS b_AnlFinProc_: ") + error.what());
        return 0;
    }
}

}  // namespace

void RegisterAnalyticItemCombo(Host& host) {
    host.linker().HostModule("WESKAS").Add<decl::weskas::b_AnlFinProc_, &AnalyticItemCombo>();
}

}  // namespace velta::host
