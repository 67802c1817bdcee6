// PELDOR's document exchange: an open exchange stores a document's postings in the ledger
// (posted in full) or recalls them. The document is read from the addresses the exchange was
// opened with at each store or recall. Tests refuse an exchange call after a number of answered
// ones.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "velta/abi/procs/peldor.h"

namespace velta::host {

class Host;

class DocumentExchange {
public:
    explicit DocumentExchange(Host& host);

    // The procedure (f_Entry_InitTermExchange_, f_Entry_LoadDoc_, f_Entry_UnloadDoc_ or
    // f_Entry_Delete_) answers 0 after `answered` more calls that it answers.
    void Refuse(const std::string& procedure, int answered = 0) { refusals_[procedure] = answered; }

    static int InitTermExchange(const TableDescr* headerTable, int32_t* record, int16_t* docCode, const char* number,
                                uint16_t* date, uint32_t* user, int, const ExchangeBlock* block, int, int,
                                int32_t* row);
    static int LoadDoc();
    static int UnloadDoc();
    static int Delete(int16_t docCode, int32_t record, int32_t row);

private:
    struct Header {
        int32_t* record;
        int16_t* docCode;
        int32_t* row;
    };

    bool Refused(const std::string& procedure);
    int Store(const char* procedure, int state);

    Host& host_;
    std::optional<Header> open_;
    std::map<std::string, int> refusals_;
};

}  // namespace velta::host
