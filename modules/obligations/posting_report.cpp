/*
 * Gathers the refused numbers into one text during a run and turns the outcome into at most one
 * message box, where a failed commit outranks the refusals.
 */
#include "posting_report.h"

#include "velta/boxes.h"

namespace velta::obligations {

namespace {

constexpr const char* kTitle = "Проведение в главную книгу";

const char* RefusedText(bool post, PostingReport::Unit unit) {
    if (unit == PostingReport::Unit::kRows)
        return post ? "Не проведены строки документа: %s" : "Не отозваны строки документа: %s";
    return post ? "Не проведены документы: %s" : "Не отозваны документы: %s";
}

}  // namespace

// Numbers join in call order, so 12 and then 15 give "12, 15"; a number refused twice appears
// twice.
void PostingReport::Refused(int64_t number) { refused_ += (refused_.empty() ? "" : ", ") + std::to_string(number); }

void PostingReport::Show() const {
    if (commitFailed_) {
        rt::XMessBoxStr(kTitle,
                        post_ ? "Проводки не сохранены: ни один документ не проведен."
                              : "Отзыв не сохранен: ни один документ не отозван.",
                        0, 0);
    } else if (!refused_.empty()) {
        rt::XMessBoxStr(kTitle, RefusedText(post_, unit_), 0, 0, refused_.c_str());
    }
}

}  // namespace velta::obligations
