// The platform's work on a table's structure. While recording (for tests of what a conversion
// decides) it notes each conversion, rebuild and creation with its table and target and answers as
// it was told, touching no table.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tables/structure_work.h"

namespace velta::host {

struct StructureNote {
    std::string operation;  // "convert", "rebuild" or "create"
    std::string table;
    std::string target;
    bool operator==(const StructureNote&) const = default;
};

class BaseStructure final : public StructureWork {
public:
    // Recording from now on, with nothing noted; every operation answers as it succeeds (a
    // conversion 0, a rebuild and a creation 1) unless told otherwise.
    void StartRecording();
    void StopRecording();
    // While recording, the operation on the table answers `answer`.
    void Answer(const std::string& operation, const std::string& table, int answer);
    std::vector<StructureNote> Notes() const;

    bool TakeConvert(TableDescr* table, const char* target, int* answer) override;
    bool TakeRebuild(TableDescr* table, int* answer) override;
    bool TakeCreate(TableDescr* table, int* answer) override;

private:
    // Notes the operation; false when not recording.
    bool Noted(const std::string& operation, const TableDescr* table, const char* target, int* answer);

    mutable std::mutex mutex_;
    bool recording_ = false;
    std::vector<StructureNote> notes_;
    std::map<std::pair<std::string, std::string>, int> answers_;
};

}  // namespace velta::host
