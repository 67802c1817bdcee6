/*
 * Answers questions about currencies from the table SVal: how many decimals an amount has, what
 * name to show in a combo, and which code belongs to a short name or the reverse.
 * RegisterCurrencies binds the three entry functions, and each queries the work connection afresh.
 * They differ on an unknown currency: AmountDecimals falls back to a default, while the combo and
 * the search return 0. Standard exceptions end in a transcript note and the same fallback or 0.
 */
#include "currencies.h"

#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/sql_value.h"
#include "tables/base_service.h"
#include "values/text.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/kavune.h"
#include "windows/window_system.h"

namespace velta::host {

namespace {

namespace dezorav = decl::dezorav;

constexpr int kNationalDecimals = 2;  // a currency the table does not keep counts as the national one

storage::Connection& Store() { return Host::Current()->tables().Catalogue().WorkConnection(); }

// The result is a number of decimals, not a success flag, so a failed query gives the default as
// well; the transcript note is the only sign of the failure.
int AmountDecimals(uint8_t currency) {
    try {
        storage::Statement row = Store().Prepare("SELECT Val_Mn FROM SVal WHERE Val_Cd = ?1");
        return row.Bind(1, int64_t{currency}).Step() ? static_cast<int>(row.ColumnInt(0)) : kNationalDecimals;
    } catch (const std::exception& error) {
        Host::Current()->transcript().Note(std::string("DEZORAV f_GetAccMn_: ") + error.what());
        return kNationalDecimals;
    }
}

// The currency's name into the combo's text control.
int ShowName(uint32_t control, uint8_t currency) {
    MeroFD* field = Host::Current()->windows().ControlFD(nullptr, control);
    storage::Statement row = Store().Prepare("SELECT Val_Nm FROM SVal WHERE Val_Cd = ?1");
    // Looked up before the field is tested, so the result tells whether the currency exists even
    // when the control has no text field to fill.
    const bool found = row.Bind(1, int64_t{currency}).Step();
    if (field != nullptr && field->type == kTypeText && field->storage != nullptr) {
        // An unknown currency empties the text, so the name of the one shown before does not
        // linger.
        const std::string name = found ? storage::TextOf(row.Column(0)) : std::string();
        values::CopyStr(static_cast<char*>(field->storage), name.c_str(), field->length);
    }
    return found ? 1 : 0;
}

int CurrencyCombo(int message, uint32_t codeControl, uint32_t nameControl, dezorav::CurrencyComboBlock* block) {
    // Only the show message is served; select, edit and clear return 0 and change nothing.
    if (block == nullptr || block->currency == nullptr || message != decl::kavune::kComboShow) return 0;
    try {
        return ShowName(codeControl != 0 ? codeControl : nameControl, *block->currency);
    } catch (const std::exception& error) {
        Host::Current()->transcript().Note(std::string("DEZORAV b_ValCurFinProc_: ") + error.what());
        return 0;
    }
}

void PutText(MeroFD* field, const std::string& text) {
    // Unusable fields are passed over without a note, so the outputs of FindCurrency are optional.
    if (field == nullptr || field->type != kTypeText || field->storage == nullptr) return;
    values::CopyStr(static_cast<char*>(field->storage), text.c_str(), field->length);
}

// Mode 0: the short name and name of the code; mode 1: the code of the short name.
int FindCurrency(uint8_t* currency, MeroFD* shortName, MeroFD* name, int mode) {
    // The code is input in mode 0 and output in mode 1, so it is needed in both.
    if (currency == nullptr) return 0;
    try {
        // Any mode other than 1 takes the path of mode 0 below.
        if (mode == 1) {
            // Here the short name is the search key, so a field that cannot be read ends the
            // search; in mode 0 the same field is an optional output.
            if (shortName == nullptr || shortName->type != kTypeText || shortName->storage == nullptr) return 0;
            storage::Statement row = Store().Prepare("SELECT Val_Cd, Val_Nm FROM SVal WHERE Val_Sh = ?1");
            // The field's text is trimmed on the right before comparing, so one padded to "USD  "
            // still matches a stored "USD". On no match neither the code nor the name is touched.
            if (!row.Bind(1, std::string(values::TrimRightView(static_cast<const char*>(shortName->storage)))).Step())
                return 0;
            *currency = static_cast<uint8_t>(row.ColumnInt(0));
            PutText(name, storage::TextOf(row.Column(1)));
            return 1;
        }
        storage::Statement row = Store().Prepare("SELECT Val_Sh, Val_Nm FROM SVal WHERE Val_Cd = ?1");
        if (!row.Bind(1, int64_t{*currency}).Step()) return 0;
        PutText(shortName, storage::TextOf(row.Column(0)));
        PutText(name, storage::TextOf(row.Column(1)));
        return 1;
    } catch (const std::exception& error) {
        Host::Current()->transcript().Note(std::string("DEZORAV f_FindVal_: ") + error.what());
        return 0;
    }
}

}  // namespace

void RegisterCurrencies(Host& host) {
    ProcedureTable& dezorav = host.linker().HostModule("DEZORAV");
    dezorav.Add<dezorav::f_GetAccMn_, &AmountDecimals>();
    dezorav.Add<dezorav::b_ValCurFinProc_, &CurrencyCombo>();
    dezorav.Add<dezorav::f_FindVal_, &FindCurrency>();
}

}  // namespace velta::host
