// The audit records both header forms write about one document: "%s от %v" of its name or number
// and its date. A form's recorded flag is set while its last confirmation is on record: every
// accepted change clears it, and a confirmation or close request writes a record only while it is
// clear.
#pragma once

#include <cstdint>

#include "velta/abi/forms.h"

namespace velta::estimates {

class HeaderAudit {
public:
    // The document the records name; the text and date are read when a record is written.
    HeaderAudit(const char* text, const uint16_t* date, const int32_t* record)
        : text_(text), date_(date), record_(record) {}

    void Opened() { recorded_ = true; }
    void Changed() { recorded_ = false; }
    // The form was confirmed (60417).
    void Confirmed();
    // The events both forms answer alike: the close request (60445) and command 8894 write their
    // records, 5502 refreshes the form. True when the event was one of them.
    bool OnEvent(int event, bool isNew, MeroBFrame* frame);

private:
    void Write(int action, int documentType);

    const char* text_;
    const uint16_t* date_;
    const int32_t* record_;
    bool recorded_ = true;
};

}  // namespace velta::estimates
