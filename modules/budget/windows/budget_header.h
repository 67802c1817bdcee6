// The cache of one budget's header and of its structure's period set-up and currency. Each value is
// read on its first request and then served from the cache; one statement reads every header value.
// The header and the period set-up load apart: neither touches the other's values.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace velta::budget {

// Thrown by the budget template code (code 1: the budget's structure cannot be read); callers in the
// module catch it.
class CSelvanCTemplExc : public std::exception {
public:
    explicit CSelvanCTemplExc(int code) : code_(code) {}
    int Code() const { return code_; }
    const char* what() const noexcept override { return "CSelvanCTemplExc"; }

private:
    int code_;
};

class TBdjHdr {
public:
    // Structure 0: not known yet; the budget's current structure is then read where it is needed.
    TBdjHdr(int32_t budget, int32_t structure);

    bool HasBudget() const { return budget_ != 0; }
    int32_t Budget() const { return budget_; }
    int32_t Structure() const { return structure_; }

    // Reads every header value; a budget that is not found leaves them empty. Answers true.
    bool Load();

    const std::string& GetJrnCd() { return Get(header_.jrnCd); }
    const std::string& GetJrnNm() { return Get(header_.jrnNm); }
    const std::string& GetNmr() { return Get(header_.nmr); }
    // The platform day number.
    uint16_t GetDatStart() { return Get(header_.datStart); }
    const std::string& GetAdd() { return Get(header_.add); }
    const std::string& GetSummaryNmr() { return Get(header_.summaryNmr); }
    int32_t GetStrType() { return Get(header_.strType); }
    int32_t GetStat() { return Get(header_.stat); }
    int16_t GetCO() { return Get(header_.co); }
    int32_t GetTmpl() { return Get(header_.tmpl); }
    int32_t GetCntr() { return Get(header_.cntr); }

    // The horizon code; throws CSelvanCTemplExc(1) when the structure's row cannot be read, leaving
    // both period codes 0 and the national currency.
    int32_t LoadPeriodTypes();
    // Without a budget, the defaults (0, the national currency) without reading anything.
    int32_t GetPerTypP();
    uint8_t GetCurrency();

private:
    template <class T>
    struct Cached {
        T value{};
        bool loaded = false;
    };
    struct Header {
        Cached<std::string> jrnCd, jrnNm, nmr, add, summaryNmr;
        Cached<uint16_t> datStart;
        Cached<int32_t> strType, stat, tmpl, cntr;
        Cached<int16_t> co;
    };

    template <class T>
    const T& Get(Cached<T>& cached) {
        if (!cached.loaded) Load();
        return cached.value;
    }
    // The budget's current structure ("fff"), 0 when it cannot be read.
    int32_t CurrentStructure() const;
    void ResetPeriodTypes();

    int32_t budget_;
    int32_t structure_;
    Header header_;
    int32_t perTypG_ = 0;
    int32_t perTypP_ = 0;
    uint8_t currency_;
    bool periodTypesKnown_ = false;
};

}  // namespace velta::budget
