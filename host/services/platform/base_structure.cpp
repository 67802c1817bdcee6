/*
 * Answers a table's convert, rebuild and create requests in place of real work while recording is
 * on. The three Take methods go through Noted, which stores a note and picks the answer; when it
 * returns false, nothing was handled and the answer is left unset. One mutex guards the flag, the
 * notes and the told answers.
 */
#include "base_structure.h"

namespace velta::host {

namespace {

int SucceededAnswer(const std::string& operation) { return operation == "convert" ? 0 : 1; }

}  // namespace

void BaseStructure::StartRecording() {
    std::lock_guard lock(mutex_);
    recording_ = true;
    // Answers told earlier go too, so Answer has to be called after this. StopRecording clears
    // nothing, and its notes stay readable.
    notes_.clear();
    answers_.clear();
}

void BaseStructure::StopRecording() {
    std::lock_guard lock(mutex_);
    recording_ = false;
}

void BaseStructure::Answer(const std::string& operation, const std::string& table, int answer) {
    std::lock_guard lock(mutex_);
    answers_[{operation, table}] = answer;
}

std::vector<StructureNote> BaseStructure::Notes() const {
    std::lock_guard lock(mutex_);
    return notes_;
}

bool BaseStructure::Noted(const std::string& operation, const TableDescr* table, const char* target, int* answer) {
    std::lock_guard lock(mutex_);
    if (!recording_) return false;
    const std::string name = table->name != nullptr ? table->name : "";
    notes_.push_back({operation, name, target != nullptr ? target : ""});
    auto told = answers_.find({operation, name});
    *answer = told != answers_.end() ? told->second : SucceededAnswer(operation);
    return true;
}

bool BaseStructure::TakeConvert(TableDescr* table, const char* target, int* answer) {
    return Noted("convert", table, target, answer);
}

bool BaseStructure::TakeRebuild(TableDescr* table, int* answer) { return Noted("rebuild", table, table->file, answer); }

bool BaseStructure::TakeCreate(TableDescr* table, int* answer) { return Noted("create", table, table->file, answer); }

}  // namespace velta::host
