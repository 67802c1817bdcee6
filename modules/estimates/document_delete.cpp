/*
 * Deletes a document from the inside out within one transaction: first the analytics of each cell,
 * then the cells, the rows and the header. The flag isChange picks the table, the document code
 * and the statement of each pair.
 */
#include "document_delete.h"

#include "estimate_tables.h"
#include "named_query.h"
#include "statement_ids.h"
#include "velta/abi/procs/norgai.h"
#include "velta/proc.h"
#include "velta/tables.h"
#include "window_statements.h"
#include "write_failure.h"

namespace velta::estimates {

namespace {

rt::Proxy<decl::norgai::f_DelFinAnl_> f_DelFinAnl_;

const obligations::Statement& Of(const sql::DocumentStatements& statements, bool isChange) {
    return isChange ? statements.certificate : statements.estimate;
}

bool Run(const obligations::Statement& statement, MeroFD* document) {
    return obligations::NamedQuery(statement, {document}, {}).Run(0, 0);
}

}  // namespace

int DeleteDocumentData(bool isChange, int32_t header) {
    const int16_t documentCode = isChange ? g_kshChanges.cdDoc : g_tervane.cdDoc;
    int64_t id = header;
    MeroFD document = DataField("pDocRcd", &id, kTypeInt64);
    rt::TableTransaction transaction(isChange ? &g_kshChngDetTable : &g_kshDetTable);
    if (!obligations::Saved(transaction.IsOpen())) return 0;
    bool ok = true;
    // The cell list is read once, before the first deletion, since the cells themselves are
    // deleted later.
    for (const int64_t cell : Ids(Of(sql::kCellIds, isChange), &document, "pCelRcd", &ok)) {
        if (!obligations::Saved(f_DelFinAnl_(documentCode, static_cast<int32_t>(cell), 0) != 0)) return 0;
    }
    // The flag is tested here because a failed read may leave the list empty or short. Deleting on
    // would then remove cells whose analytics are still there.
    if (!ok || !Run(Of(sql::kDeleteCells, isChange), &document) || !Run(Of(sql::kDeleteRows, isChange), &document) ||
        !Run(Of(sql::kDeleteHeader, isChange), &document))
        return 0;
    return obligations::Saved(transaction.Commit() == 1) ? 1 : 0;
}

}  // namespace velta::estimates
