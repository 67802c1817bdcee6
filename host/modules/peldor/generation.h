// PELDOR's generation of a document's postings: the operations a test refuses, the field names
// each operation's template reads, and the generated sets, kept per document (kind and row)
// until its generated postings are dropped. Each non-zero sum field a template reads is one
// posting in `Prw`, which a drop empties.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "velta/abi/procs/peldor.h"

namespace velta::host {

class Host;

class Generation {
public:
    explicit Generation(Host& host);

    // f_Entry_Trans_ answers 0 for this operation.
    void RefuseOperation(int32_t operation) { refused_.insert(operation); }
    // The fields the operation's template reads, in order; the generation keeps their values.
    void SetTemplate(int32_t operation, std::vector<std::string> fields) { templates_[operation] = std::move(fields); }
    // One generation: its arguments and the template's fields found ("NAME=value"), a field
    // missing from the dictionaries skipped.
    struct Set {
        int32_t operation;
        std::string sum;
        int currency;
        uint16_t date;
        std::string rate;
        int quotationKind;
        int mode;
        std::vector<std::string> fields;
    };
    const std::vector<Set>& Sets(uint16_t kind, int32_t row = 0) const;

    static int Link(int mode);
    static int Trans(int32_t operation, int reserved);
    static int GenPrw(int32_t operation, MeroFD* sum, uint8_t currency, uint16_t date, MeroFD* rate, int quotationKind,
                      int16_t docCode, int mode, int32_t row, int, int);
    static int EndUse(int32_t operation);
    static int Collapse(int16_t docCode, int reserved);
    static int ClearPrwFull(int32_t operation, int16_t docCode, int, int, int flag, int32_t row);

private:
    using Document = std::pair<uint16_t, int32_t>;  // kind and row

    Host& host_;
    std::set<int32_t> refused_;
    std::map<int32_t, std::vector<std::string>> templates_;
    std::map<Document, std::vector<Set>> sets_;
};

}  // namespace velta::host
