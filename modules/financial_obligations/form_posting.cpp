/*
 * Takes the pending input, saves the obligation, fetches it by key and only then posts or unposts
 * it; a failed save or fetch skips the posting, yet the form is still refreshed.
 */
#include "form_posting.h"

#include "current_save.h"
#include "obligation_tables.h"
#include "post_documents.h"
#include "velta/controls.h"
#include "velta/tables.h"
#include "velta/temp_indexes.h"

namespace velta::brasko {
namespace {
constexpr uint32_t kPostingMarks = 1705;
}  // namespace

void PostRfoFromForm(RfoPosting posting) {
    namespace ob = obligations;
    TableDescr* table = &ob::g_rubFinTable;
    rt::XAcceptInput(nullptr);
    // Paired with s_PrevSetIndexPrm below; an early return between them would skip it.
    rt::s_TmpSetIndexPrm(table, 1, __FILE_NAME__, __LINE__);
    if (SaveRfoNow() && rt::XFastGetKey(table, __FILE_NAME__, __LINE__) != 0)
        ob::PostRfoDocuments({static_cast<int32_t>(posting), 1, table, nullptr, kPostingMarks, nullptr});
    rt::XRefreshForm(nullptr);
    rt::s_PrevSetIndexPrm(table, __FILE_NAME__, __LINE__);
}

}  // namespace velta::brasko
