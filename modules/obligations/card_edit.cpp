/*
 * Keeps the line being edited in one shared buffer and lays named field descriptors over it, which
 * can be looked up by name or taken as a whole span.
 */
#include "card_edit.h"

#include "obligation_tables.h"
#include "table_definition.h"

namespace velta::obligations {

AnalyticsEdit g_anlEdit;
decl::hadrel::AnlEditState g_anlContext;

namespace {

AnalyticsEdit& e = g_anlEdit;
// Each descriptor points into g_anlEdit itself, so a write through a field changes the struct at
// once.
MeroFD g_editFields[] = {
    StoredField("tFinAnl_Sm", nullptr, &e.sm, kSum),       StoredField("tFinAnl_SmE", nullptr, &e.smE, kSum),
    StoredField("tFinAnl_SmAnl", nullptr, &e.smAnl, kSum), StoredField("tFinAnl_SmOst", nullptr, &e.smOst, kSum),
    StoredField("tFinAnl_SumM", nullptr, &e.sumM, kSum),   StoredField("tFinAnl_SumMP", nullptr, &e.sumMP, kSum),
    StoredField("tFinAnl_Flg", nullptr, &e.flg, kInt8),    TextField("tFinAnl_CrdNm", nullptr, e.cardName),
};

}  // namespace

MeroFD* CardEditField(const char* name) { return FieldNamed(g_editFields, name); }

std::span<MeroFD> CardEditFields() { return g_editFields; }

}  // namespace velta::obligations
