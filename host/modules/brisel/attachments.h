// BRISEL's attachment service: the files attached to documents, stored by document code and record
// in the host table DocAttach. Each interface handed out is one form's view of one document: the
// page's commands change it, Store writes it, the last release forgets what was not stored. A
// headless run takes the files the user would choose from a queue that tests and scenarios fill.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/com_object.h"
#include "velta/abi/platform.h"

namespace velta::host {

class Host;

// The form's commands that the attachments page handles.
enum AttachCommand : int { kAttachOpen = 318, kAttachDelete = 322, kAttachAdd = 338 };

class Attachments {
public:
    explicit Attachments(Host& host);

    // The file the next add command attaches.
    void QueueFile(std::string name) { files_.push_back(std::move(name)); }
    // Interfaces handed out and not yet released.
    int live() const { return live_; }

    static HRESULT GetAttachInterface(IMeroAttach** out);

private:
    friend class AttachmentView;

    Host& host_;
    std::deque<std::string> files_;
    int live_ = 0;
};

class AttachmentView final : public OwnedObject<IMeroAttach> {
public:
    explicit AttachmentView(Attachments& service);
    ~AttachmentView() override;
    AttachmentView(const AttachmentView&) = delete;
    AttachmentView& operator=(const AttachmentView&) = delete;

    HRESULT QueryInterface(const Guid& iid, void** out) override;
    int Open(int reserved, int docCode, uint32_t record, const char* title) override;
    int HandleCommand(MeroBFrame* frame, int event, intptr_t argument, uint32_t page) override;
    int Refresh() override;
    int Store() override;
    int Reload(int reserved, int docCode, uint32_t record, int show) override;

private:
    bool Read();
    void Note(const std::string& text);

    Attachments& service_;
    int docCode_ = 0;
    uint32_t record_ = 0;
    std::vector<std::string> files_;
    bool changed_ = false;
};

}  // namespace velta::host
