// The rows of a distribution that its posting operations take under the row filter: the template
// variables of _KSH_PRW that each row read fills, and the row queries over them.
#pragma once

#include <cstdint>
#include <vector>

#include "distribution_row_filter.h"
#include "ledger_run.h"
#include "named_query.h"
#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::network {

// The posting variables a row's postings are generated from.
struct DistrPostingValues {
    int64_t idRow;
    char docNmr[TextBytes(20)];
    uint16_t docDt;
    int8_t fond;
    int8_t bjt;
    char orgReg[TextBytes(10)];
    char orgNm[TextBytes(255)];
    char orgSte[TextBytes(8)];
    int8_t orgSrk;
    int32_t orgKrk;
    char kekv[TextBytes(10)];
    char kpkv[TextBytes(50)];
    char kdb[TextBytes(30)];
    int64_t sumRsp;
    int32_t idDoc;
};
extern DistrPostingValues g_distrPosting;
// The entries of _KSH_PRW.
std::vector<FdHead*> DistrPostingEntries();
MeroFD* DistrPostingSum();  // KSH_SUMRSP

// Which rows a query takes.
enum class DistrRows : uint8_t {
    kPosted,     // the filtered rows with a sum, their template variables filled
    kWithdrawn,  // the filtered rows, with or without a sum
    kOne,        // the filtered row of KshTmpD_ParRcd with a sum, its template variables filled
};

// The rows of the header in the buffer under the own net code; each row read makes its values
// current (and, for the posted kinds, copies them into their namesakes).
class DistrPostingRows final : public obligations::LedgerRows {
public:
    DistrPostingRows(DistrRows rows, uint16_t date);
    bool Run() override { return query_.Run(); }
    bool Next() override;
    int64_t Count() override;
    int32_t site() const override { return site_; }
    int32_t row() const override { return static_cast<int32_t>(row_); }

private:
    DistrRows rows_;
    uint16_t date_;
    int32_t site_ = 0;
    int64_t row_ = 0;
    MeroFD dateField_;
    MeroFD siteField_;
    MeroFD rowField_;
    obligations::NamedQuery query_;
};

}  // namespace velta::network
