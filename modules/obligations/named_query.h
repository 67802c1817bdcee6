// One named statement run with the module's fields as parameters and result fields; closed when
// the object goes.
#pragma once

#include <initializer_list>
#include <span>

#include "statement.h"
#include "velta/query.h"

namespace velta::obligations {

class NamedQuery {
public:
    NamedQuery(const Statement& statement, std::initializer_list<MeroFD*> params,
               std::initializer_list<MeroFD*> results);
    // The results a module keeps as one array of fields, in the statement's column order.
    NamedQuery(const Statement& statement, std::initializer_list<MeroFD*> params, std::span<MeroFD> results);
    ~NamedQuery();
    NamedQuery(const NamedQuery&) = delete;
    NamedQuery& operator=(const NamedQuery&) = delete;

    // Prepares and executes; false when either failed (the query reported it).
    bool Run(rt::StatementUse use = rt::StatementUse::kReadsRows);
    // Reads the next row into the result fields; false after the last.
    bool Next();
    // Reads the last row; false when there is none.
    bool Last();
    // Further parameters, for a list longer than the constructor's.
    rt::FdList& Params() { return query_.Params(); }
    // Further result fields, for those known only at run time.
    rt::FdList& Results() { return query_.Fields(); }
    // The rows of the last run, read like a table.
    TableDescr* DataSet() { return query_.DataSet(); }

private:
    const Statement& statement_;
    rt::TSimpleQuery query_;
    bool started_ = false;
};

}  // namespace velta::obligations
