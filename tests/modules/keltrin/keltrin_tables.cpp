// The test's descriptor of the commitment editor's KEKV lines, under the name Keltrin reads.
#include "obligation_tables.h"

velta::TableDescr velta::obligations::g_tmKekvTable = velta::obligations::CommitmentKekvTable("tmKEKV");
