/*
 * Tears the form down in one pass, taking the row filter and the grid bindings off what outlives
 * the window.
 */
#include "form_closing.h"

#include "attachments_page.h"
#include "card_engine.h"
#include "commitment_editor.h"
#include "document_form.h"
#include "obligation_list.h"
#include "obligation_tables.h"
#include "velta/controls.h"
#include "velta/tables.h"

namespace velta::savrel {

void CloseUobForm() {
    obligations::ReleaseCardEngine();
    // tmKEKV is global: a filter left on it would go on hiding deleted lines from code that runs
    // after the form.
    rt::XSetHandler(&obligations::g_tmKekvTable, nullptr);
    CloseUobFinList();
    rt::XBindGrid(CommitmentForm(), kKekvGrid, nullptr);
    rt::XBindGrid(CommitmentForm(), kObligationsGrid, nullptr);
    if (g_editor.changed == 0) ReleaseUobAttachments();
}

}  // namespace velta::savrel
