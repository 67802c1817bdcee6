// The steps of a print job: the report parameter record's bytes, the marks by record number a job
// reads, and the user's break of a report.
#include <charconv>
#include <cstring>

#include "quentar/module_state.h"
#include "quentar/record_marks.h"
#include "scenario.h"
#include "values/dates.h"

namespace velta::host {

namespace {

// T sets the accepted range: as uint8_t 255 passes, while 256 and -1 are refused; as int16_t -5
// passes and 40000 is refused.
template <class T>
bool ParseNumber(const std::string& word, T& value) {
    const auto [end, code] = std::from_chars(word.data(), word.data() + word.size(), value);
    return code == std::errc() && end == word.data() + word.size();
}

// Parses into a local first, so a refused word leaves the bytes at place unchanged. memcpy is used
// because place may lie at an offset not aligned for T.
template <class T>
bool PutNumber(uint8_t* place, const std::string& word) {
    T value{};
    if (!ParseNumber(word, value)) return false;
    std::memcpy(place, &value, sizeof value);
    return true;
}

}  // namespace

// cargo OFFSET byte|short|long|date|text VALUE: a date as dd.mm.yyyy, a text with its terminator.
bool ScenarioRunner::Cargo(const std::vector<std::string>& words) {
    if (words.size() != 4) return Fail("cargo takes OFFSET byte|short|long|date|text VALUE");
    auto& cargo = host_.moduleState().reportCargo();
    size_t offset = 0;
    const std::string& kind = words[2];
    // Unknown kinds are turned away here, because the width below treats whatever is not byte,
    // short, date or long as a text.
    if (kind != "byte" && kind != "short" && kind != "long" && kind != "date" && kind != "text")
        return Fail("cargo: unknown kind " + kind);
    // The bytes the value will take up: a text needs its length plus the terminator, so AB takes
    // 3.
    const size_t width = kind == "byte"                      ? 1
                         : kind == "short" || kind == "date" ? 2
                         : kind == "long"                    ? 4
                                                             : words[3].size() + 1;
    if (!ParseNumber(words[1], offset) || offset + width > cargo.size())
        return Fail("cargo: no room at offset " + words[1]);
    uint8_t* place = cargo.data() + offset;
    if (kind == "text") {
        // c_str() supplies the terminator that width already counts. Bytes after it keep what an
        // earlier cargo step put there.
        std::memcpy(place, words[3].c_str(), width);
        return true;
    }
    if (kind == "date") {
        values::PlatformDate date = 0;
        // Unlike the closing step, this one lets a date that parses to 0 through.
        if (!values::ParseDate(words[3], date)) return Fail("cargo: not a date: " + words[3]);
        std::memcpy(place, &date, sizeof date);
        return true;
    }
    // Dates and texts have returned by now, so the final false only completes the chain.
    const bool put = kind == "byte"    ? PutNumber<uint8_t>(place, words[3])
                     : kind == "short" ? PutNumber<int16_t>(place, words[3])
                     : kind == "long"  ? PutNumber<int32_t>(place, words[3])
                                       : false;
    if (!put) return Fail("cargo: not a " + kind + " value: " + words[3]);
    return true;
}

// Needs at least one record number after the set. Records are marked as they are read, so in marks
// 5 12 x record 12 is already marked when x is refused.
bool ScenarioRunner::Marks(const std::vector<std::string>& words) {
    uint32_t markers = 0;
    if (words.size() < 3 || !ParseNumber(words[1], markers)) return Fail("marks takes SET NUMBER...");
    for (size_t i = 2; i < words.size(); ++i) {
        int32_t record = 0;
        if (!ParseNumber(words[i], record)) return Fail("marks: not a record number: " + words[i]);
        RecordMarks::MarkRecordAbs(markers, record, record, 1);
    }
    return true;
}

// Hands N to the report engine held in the module state. Here 0 is accepted, while the closing
// step's break starts at 1.
bool ScenarioRunner::Report(const std::vector<std::string>& words) {
    int ask = 0;
    if (words.size() != 3 || words[1] != "break" || !ParseNumber(words[2], ask) || ask < 0)
        return Fail("report takes break N");
    host_.moduleState().reportEngine().BreakFrom(ask);
    return true;
}

}  // namespace velta::host
