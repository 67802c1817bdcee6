// The named SQL statements of Dobrant: their texts are those of resources/sql/Dobrant.tsv,
// compiled in.
#pragma once

#include "statement.h"

namespace velta::dobrant::sql {

using obligations::Statement;

// The register's rows by document group: flows, bank documents, legal commitments of the period.
extern const Statement kFlows;
extern const Statement kBankDocuments;
extern const Statement kCommitments;

}  // namespace velta::dobrant::sql
