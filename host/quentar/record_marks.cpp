#include "record_marks.h"

#include "core/host.h"
#include "core/linker.h"
#include "platform/platform.h"

namespace velta::host {

namespace {

namespace q = decl::quentar;

RecordMarks& Current() { return Host::Current()->recordMarks(); }

}  // namespace

RecordMarks::RecordMarks(Host& host) : host_(host) {
    ProcedureTable& quentar = host.linker().HostModule("QUENTAR");
    quentar.Add<q::s_MarkRecord_, &RecordMarks::MarkRecord>();
    quentar.Add<q::s_SizeMarker_, &RecordMarks::SizeMarker>();
    quentar.Add<q::s_ClearMarks_, &RecordMarks::ClearMarks>();
}

int RecordMarks::MarkRecord(uint32_t markers, TableDescr* table, int mark, int) {
    RecordMarks& self = Current();
    IMeroBaseService* tables = nullptr;
    if (table == nullptr || self.host_.platform().Hand(IID_IMeroBaseService, reinterpret_cast<void**>(&tables)) != S_OK)
        return 0;
    const bool current = tables->HasRecord(table) != 0;
    const Record record{table, current ? tables->Bookmark(table) : 0};
    tables->Release();
    if (!current) return 0;
    if (mark != 0) {
        self.sets_[markers].insert(record);
    } else {
        self.sets_[markers].erase(record);
    }
    return 1;
}

int RecordMarks::SizeMarker(uint32_t markers, int) {
    auto it = Current().sets_.find(markers);
    return it == Current().sets_.end() ? 0 : static_cast<int>(it->second.size());
}

int RecordMarks::ClearMarks(uint32_t markers) {
    Current().sets_.erase(markers);
    return 1;
}

}  // namespace velta::host
