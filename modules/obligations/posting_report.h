// What a run posting or unposting documents one by one tells its user at its end, under "Проведение в
// главную книгу": the documents (or a document's rows) PELDOR refused, which the run left out whole,
// or, when the run's commit failed, that nothing of it was stored.
#pragma once

#include <cstdint>
#include <string>

namespace velta::obligations {

class PostingReport {
public:
    enum class Unit { kDocuments, kRows };

    PostingReport(bool post, Unit unit) : post_(post), unit_(unit) {}

    void Refused(int64_t number);
    void CommitFailed() { commitFailed_ = true; }
    // One message, or none when every document went.
    void Show() const;

private:
    bool post_;
    Unit unit_;
    std::string refused_;
    bool commitFailed_ = false;
};

}  // namespace velta::obligations
