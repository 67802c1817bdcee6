// The template fields a flow takes from its accounting objects and from the documents NORGAI links
// it with; the base document found is kept for the line-by-line generators.
#pragma once

namespace velta::dobrant {

// FIN_OU_NM, SCH and SCH_ZBL of the flow's accounting object, SCH_RET and FIN_SCHZ_OUNM of its
// corresponding one; then the base document (unless the object's flag byte has bit value 2), the
// cash document's account fields, the advance report and its journal.
void FillFlowDocumentFields();

}  // namespace velta::dobrant
