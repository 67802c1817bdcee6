// BRISEL's user fields: the values of a table's data set for one record at a time, stored by
// data set, record and field in the host table UsrFldVal. The editor of a form's user-field page
// edits the values; a headless run takes the edits from a queue that tests and scenarios fill.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>

#include "core/names.h"
#include "velta/abi/procs/brisel.h"

namespace velta::host {

class Host;

class UserFields {
public:
    explicit UserFields(Host& host);

    // The next edit of the linked editor: the field takes the value.
    void QueueEdit(std::string field, std::string value) { edits_.emplace_back(std::move(field), std::move(value)); }
    // A script's or a test's change of a value of the data set as it stands.
    void Set(const std::string& dataSet, std::string field, std::string value) {
        values_[dataSet][std::move(field)] = std::move(value);
    }
    // The values of a data set as read or edited last.
    const std::map<std::string, std::string>& Values(const std::string& dataSet) { return values_[dataSet]; }
    // The data set the editor is linked to; empty when none.
    const std::string& linked() const { return linked_; }

    static int ReadDataset(int reserved, TableDescr* table);
    static int ReadDatasetAbs(int reserved, TableDescr* table, int32_t record);
    static int ClearDataset(TableDescr* table);
    static int SaveDataset(int reserved, TableDescr* table);
    static int SaveDatasetAbs(int reserved, TableDescr* table, int32_t record);
    static int TmpDisTmpBlk();
    static int LinkEdit(TableDescr* table, MeroBFrame* frame, uint32_t grid, uint32_t first, uint32_t second,
                        uint32_t third, int editCommand, uint32_t fourth);
    static int UnlinkEdit();
    static int ProcEdit(int event, intptr_t argument);

private:
    bool Read(const std::string& dataSet, int64_t record);
    bool Save(const std::string& dataSet, int64_t record);

    Host& host_;
    std::map<std::string, std::map<std::string, std::string>, CaseLess> values_;
    std::deque<std::pair<std::string, std::string>> edits_;
    std::string linked_;
    int editCommand_ = 0;
};

}  // namespace velta::host
