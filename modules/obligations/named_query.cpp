/*
 * Binds parameter and result fields to one query, runs its statement and steps through the rows.
 * Run must succeed before Next or Last is called, and started_ tells Next whether the cursor has
 * been placed yet.
 */
#include "named_query.h"

#include "velta/tables.h"

namespace velta::obligations {

NamedQuery::NamedQuery(const Statement& statement, std::initializer_list<MeroFD*> params,
                       std::initializer_list<MeroFD*> results)
    : statement_(statement) {
    for (MeroFD* param : params) query_.Params().Add(param);
    for (MeroFD* result : results) query_.Fields().Add(result);
}

NamedQuery::NamedQuery(const Statement& statement, std::initializer_list<MeroFD*> params, std::span<MeroFD> results)
    : NamedQuery(statement, params, {}) {
    for (MeroFD& result : results) query_.Fields().Add(&result);
}

NamedQuery::~NamedQuery() { query_.Close(); }

bool NamedQuery::Run(rt::StatementUse use) {
    // Makes the first Next after a rerun go back to the top.
    started_ = false;
    return query_.Prepare(statement_.name, statement_.text, 1) != 0 && query_.Execute(use) != 0;
}

bool NamedQuery::Next() {
    TableDescr* rows = query_.DataSet();
    if (!started_) {
        started_ = true;
        rt::XTop(rows);
    }
    return rt::XNext(rows) != 0;
}

bool NamedQuery::Last() {
    TableDescr* rows = query_.DataSet();
    // Keeps a following Next from jumping back to the first row.
    started_ = true;
    rt::XBottom(rows);
    return rt::XPrev(rows) != 0;
}

}  // namespace velta::obligations
