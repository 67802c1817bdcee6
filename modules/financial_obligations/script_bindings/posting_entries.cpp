// "_ST_SRD": the walk over posting entries and the readers of one entry's elements. A reader asks
// the ledger module for the entry and answers one element of it, or an empty value (0, an empty
// text, a field holding 0) when the module knows no such entry.
#include <cstring>

#include "procedures/tolmar.h"
#include "script_bindings/binding.h"
#include "script_bindings/tables.h"

namespace velta::brasko::bindings {
namespace {

namespace tolmar = decl::tolmar;
using tolmar::PostingEntry;

// Runs the procedure anew for each reader call. The result may be null, so each reader tests it
// before touching a member.
const PostingEntry* EntryOf(const uintptr_t* cells) {
    static rt::Proxy<tolmar::f_Ent_GetData_> f_Ent_GetData_;
    return f_Ent_GetData_(static_cast<int32_t>(cells[0]));
}

// The member is chosen at compile time, so each row gets a plain function with the one signature a
// row can store.
template <auto kMember>
uintptr_t Number(const uintptr_t* cells) {
    const PostingEntry* entry = EntryOf(cells);
    return entry != nullptr ? ScriptCell(entry->*kMember) : 0;
}

template <auto kMember>
uintptr_t TextOf(const uintptr_t* cells) {
    const PostingEntry* entry = EntryOf(cells);
    return ScriptCell(entry != nullptr ? static_cast<const char*>(entry->*kMember) : "");
}

// Two nulls lead to the same empty text: an unknown entry, and a known entry with no account on
// that side.
template <auto kSide>
uintptr_t AccountOf(const uintptr_t* cells) {
    const PostingEntry* entry = EntryOf(cells);
    const tolmar::EntryAccount* account = entry != nullptr ? entry->*kSide : nullptr;
    return ScriptCell(account != nullptr ? static_cast<const char*>(account->code) : "");
}

// An 8-byte element through its module field.
template <auto kMember, MeroFD* kField>
uintptr_t Through(const uintptr_t* cells) {
    // The value goes into the field's storage and the answer is the field itself. ENT_DT_ANL and
    // ENT_KT_ANL both use g_accountResult, so reading one replaces the other's value.
    const PostingEntry* entry = EntryOf(cells);
    const int64_t value = entry != nullptr ? entry->*kMember : 0;
    std::memcpy(kField->storage, &value, sizeof value);
    return ScriptCell(kField);
}

// Tests a single bit: flags 13 (8 + 4 + 1) answers 1, flags 7 answers 0.
uintptr_t EnteredByHand(const uintptr_t* cells) {
    const PostingEntry* entry = EntryOf(cells);
    return entry != nullptr && (entry->flags & 8) != 0 ? 1 : 0;
}

// The procedure named here must stay the one EntryOf calls, because the reader makes that call
// itself.
template <Text kName, uint8_t kResult>
constexpr Row Reader(obligations::ScriptCall call) {
    return Own<kName, "10", kResult>("TOLMAR", "f_Ent_GetData_", call);
}

// The result code must fit the reader: 4 goes with the text and account readers, 12 with Through,
// and 7 with Number on a date. ENT_GET_NEXT takes no arguments, so ENT_GET_FIRST has to set the
// conditions of the walk before it. In ENT_GET_FIRST only a5 is starred, although a4 is declared
// as 12 too.
constexpr Row kRows[] = {
    Bind<"ENT_GET_FIRST", "13,7,7,12,12,13", 10, tolmar::f_Ent_GetFirst_, "a1, a2, a3, a4, a5*, a6">(),
    Bind<"ENT_GET_NEXT", "", 10, tolmar::f_Ent_GetNext_>(),
    Bind<"ENT_GET_FCALC", "10,10,12,10,10", 10, tolmar::f_Ent_GetFCalc_, "a1, a2, a3*, a4, a5">(),
    Reader<"ENT_DATE", 7>(&Number<&PostingEntry::date>),
    Reader<"ENT_DT", 4>(&AccountOf<&PostingEntry::debit>),
    Reader<"ENT_DT_ANL", 12>(&Through<&PostingEntry::debitAnalytics, &g_accountResult>),
    Reader<"ENT_KT", 4>(&AccountOf<&PostingEntry::credit>),
    Reader<"ENT_KT_ANL", 12>(&Through<&PostingEntry::creditAnalytics, &g_accountResult>),
    Reader<"ENT_NOTE", 4>(&TextOf<&PostingEntry::note>),
    Reader<"ENT_OPR_DOC", 4>(&TextOf<&PostingEntry::document>),
    Reader<"ENT_OPR_DOCDAT", 7>(&Number<&PostingEntry::documentDate>),
    Reader<"ENT_OPR_DOCID", 10>(&Number<&PostingEntry::documentId>),
    Reader<"ENT_OPR_DOCNMR", 4>(&TextOf<&PostingEntry::documentNumber>),
    Reader<"ENT_OPR_DOCNMV", 4>(&TextOf<&PostingEntry::documentNumberV>),
    Reader<"ENT_OPR_ID", 10>(&Number<&PostingEntry::operation>),
    Reader<"ENT_OPR_NM", 4>(&TextOf<&PostingEntry::operationName>),
    Reader<"ENT_OPR_TO", 10>(&Number<&PostingEntry::operationTo>),
    Reader<"ENT_POST_CD", 4>(&TextOf<&PostingEntry::postingCode>),
    Reader<"ENT_PRZ_HND", 3>(&EnteredByHand),
    Reader<"ENT_SM", 12>(&Through<&PostingEntry::sum, &g_entrySum>),
    Reader<"ENT_USER", 4>(&TextOf<&PostingEntry::userName>),
    Reader<"ENT_VAL", 4>(&TextOf<&PostingEntry::currency>),
    Reader<"ENT_VALCUR", 12>(&Through<&PostingEntry::currencyValue, &g_entryCurrency>),
};

}  // namespace

std::span<const Row> PostingEntryBindings() { return kRows; }

}  // namespace velta::brasko::bindings
