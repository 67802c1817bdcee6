/*
 * Turns a code into a record id through one shared single-row lookup; the three functions differ
 * only in the statement and its field names.
 */
#include "code_lookups.h"

#include "import_statements.h"
#include "named_query.h"

namespace velta::estimates {

namespace {

// The statement's first row; 0 when it failed or found none.
int32_t Lookup(const obligations::Statement& statement, const char* param, const char* result, int32_t code) {
    int32_t record = 0;
    MeroFD codeField = DataField(param, &code, kTypeInt32);
    MeroFD recordField = DataField(result, &record, kTypeInt32);
    obligations::NamedQuery query(statement, {&codeField}, {&recordField});
    // Next is reached only after a successful Run, and any further rows are ignored.
    return query.Run() && query.Next() ? record : 0;
}

}  // namespace

// The two strings name the statement's parameter and its result column, so they change together
// with its text.
int32_t KekvRecord(int32_t code) { return Lookup(sql::kKekvRecord, "pKEKV", "fKEKVRcd", code); }
int32_t KpkvRecord(int32_t code) { return Lookup(sql::kKpkvRecord, "pKPKV", "fKPKVRcd", code); }
int32_t RevenueCodeRecord(int32_t code) { return Lookup(sql::kRevenueRecord, "pKDB", "fKDBRcd", code); }

}  // namespace velta::estimates
