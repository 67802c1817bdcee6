/*
 * Hands out attachment interfaces over the table DocAttach and keeps a document's file names in
 * memory while a form works on them. Open or Reload chooses the document, commands change the
 * list, Refresh reports a change and Store replaces the document's rows. Views share the service's
 * queue of chosen files and its live count, and nothing else of their state.
 */
#include "attachments.h"

#include "core/host.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "stored_rows.h"
#include "system/system_layer.h"
#include "tables/base_service.h"

namespace velta::host {

namespace {

constexpr const char* kLibraryImage = "brisel";

storage::Connection& Database(Host& host) { return host.tables().Catalogue().WorkConnection(); }

}  // namespace

Attachments::Attachments(Host& host) : host_(host) {
    // The export is a plain function pointer without an object, so GetAttachInterface is static
    // and finds the service through the current host.
    host.system().SetHostExport(kLibraryImage, "GetAttachInterface",
                                reinterpret_cast<void*>(&Attachments::GetAttachInterface));
}

HRESULT Attachments::GetAttachInterface(IMeroAttach** out) {
    if (out == nullptr) return E_POINTER;
    *out = new AttachmentView(Host::Current()->attachments());
    return S_OK;
}

// The constructor and destructor keep the live count in balance, and copying is deleted so no view
// escapes it. The service must outlive its views, as the destructor still writes to it.
AttachmentView::AttachmentView(Attachments& service) : service_(service) { ++service_.live_; }

AttachmentView::~AttachmentView() { --service_.live_; }

HRESULT AttachmentView::QueryInterface(const Guid& iid, void** out) {
    // Both identifiers yield the same IMeroAttach pointer; the cast selects that base before the
    // pointer loses its type.
    if (iid == IID_IMeroAttach || iid == IID_IMeroUnknown) return Hand(static_cast<IMeroAttach*>(this), out);
    // COM requires the out pointer to be null when an interface is refused.
    if (out != nullptr) *out = nullptr;
    return E_NOINTERFACE;
}

void AttachmentView::Note(const std::string& text) { service_.host_.transcript().Note("attachments: " + text); }

// A read that fails leaves no files: those of another document are never taken for this one.
bool AttachmentView::Read() {
    files_.clear();
    // Rows are gathered apart and moved in only after the last one, so a failure halfway leaves an
    // empty list rather than part of one.
    std::vector<std::string> read;
    try {
        storage::Statement rows = Database(service_.host_)
                                      .Prepare(
                                          "SELECT Attach_Name FROM DocAttach WHERE Attach_CdDoc = ?1 AND Attach_DocRcd "
                                          "= ?2 ORDER BY bookmark");
        rows.Bind(1, int64_t{docCode_}).Bind(2, int64_t{record_});
        while (rows.Step()) read.push_back(std::get<std::string>(rows.Column(0)));
    } catch (const storage::StorageError& error) {
        Note(error.what());
        return false;
    }
    files_ = std::move(read);
    return true;
}

int AttachmentView::Open(int, int docCode, uint32_t record, const char*) {
    // The document is set before reading and stays set even when the read fails and Open answers
    // 0.
    docCode_ = docCode;
    record_ = record;
    changed_ = false;
    return Read() ? 1 : 0;
}

// The current file of the page is the last one; a cancelled choice of a file changes nothing.
int AttachmentView::HandleCommand(MeroBFrame*, int event, intptr_t, uint32_t) {
    switch (event) {
        case kAttachAdd:
            if (service_.files_.empty()) {
                Note("no file chosen");
                // An answer of 1 means the command belongs to this page, even if it changed
                // nothing; 0 is kept for events the page does not handle.
                return 1;
            }
            // The name is moved out before the queue drops its front entry. With A and B held,
            // adding C gives A, B, C, and a delete then removes C.
            files_.push_back(std::move(service_.files_.front()));
            service_.files_.pop_front();
            changed_ = true;
            return 1;
        case kAttachDelete:
            if (files_.empty()) return 1;
            files_.pop_back();
            changed_ = true;
            return 1;
        case kAttachOpen:
            if (!files_.empty()) Note("opened " + files_.back());
            return 1;
        default:
            return 0;
    }
}

// Reading the flag also clears it: after an add the first call answers 1 and the next 0.
int AttachmentView::Refresh() { return std::exchange(changed_, false) ? 1 : 0; }

int AttachmentView::Store() {
    // Without a record there is nothing to file the rows under, so the table is left alone.
    if (record_ == 0) return 0;
    return WriteRows(
               service_.host_, "IMeroAttach::Store",
               [&](storage::Connection& connection) {
                   // The delete has to come first, since its condition would match the newly
                   // inserted rows as well.
                   connection.Prepare("DELETE FROM DocAttach WHERE Attach_CdDoc = ?1 AND Attach_DocRcd = ?2")
                       .Bind(1, int64_t{docCode_})
                       .Bind(2, int64_t{record_})
                       .Run();
                   for (const std::string& file : files_)
                       connection
                           .Prepare(
                               "INSERT INTO DocAttach (Attach_CdDoc, Attach_DocRcd, Attach_Name) VALUES (?1, ?2, ?3)")
                           .Bind(1, int64_t{docCode_})
                           .Bind(2, int64_t{record_})
                           .Bind(3, file)
                           .Run();
               })
               ? 1
               : 0;
}

int AttachmentView::Reload(int, int docCode, uint32_t record, int show) {
    docCode_ = docCode;
    record_ = record;
    // Only a show of 1 reads the files. Any other value keeps the list in memory, so a later Store
    // writes it under the new code and record.
    return show == 1 && !Read() ? 0 : 1;
}

}  // namespace velta::host
