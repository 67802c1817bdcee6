// The `script` step: a dictionary procedure called by name as the script language calls it, each
// argument read by the type code its entry declares.
#include <charconv>
#include <cstring>
#include <deque>

#include "core/module_call.h"
#include "maltorn/boxes.h"
#include "platform/platform.h"
#include "scenario.h"
#include "values/decimal.h"

namespace velta::host {
namespace {

using ScriptCall = uintptr_t (*)(const uintptr_t* cells);

// Numbers travel as integers scaled by this many places: with 6 decimals, 12.5 becomes 12500000.
constexpr int kNumberDecimals = 6;  // a number argument's field
constexpr size_t kMaxScriptArguments = 14;

// The values behind the number arguments of one call, as fields the procedure receives.
struct NumberFields {
    // Deques, because emplace_back leaves earlier elements where they are: each field is built
    // over the address of its value, and the cells hold addresses of fields. A vector could move
    // both as it grows. The object must outlive the call.
    std::deque<int64_t> values;
    std::deque<MeroFD> fields;

    uintptr_t Add(int64_t value) {
        int64_t& stored = values.emplace_back(value);
        return reinterpret_cast<uintptr_t>(
            &fields.emplace_back(DataField("number", &stored, kTypeSum, 8, kNumberDecimals)));
    }
};

bool ReadInteger(const std::string& word, int64_t& value) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size();
}

bool ReadNumber(const std::string& word, int64_t& value) {
    values::Decimal read;
    values::Decimal scaled;
    if (values::Decimal::Parse(word, read) != values::Status::kOk ||
        read.Rescale(kNumberDecimals, scaled) != values::Status::kOk)
        return false;
    const values::Int128 unscaled = scaled.unscaled();
    // The scaled value has to fit an 8-byte integer, which caps a number at 9223372036854.775807.
    // `value` is written only on success.
    if (unscaled > INT64_MAX || unscaled < INT64_MIN) return false;
    value = static_cast<int64_t>(unscaled);
    return true;
}

// The answer by its result code: a field's value (or its text), a text, or an integer of the
// code's width.
std::string Answered(uintptr_t answer, uint16_t code) {
    // Only as many bits as the code stands for are read. An answer of 0xFFFF prints as 255 for
    // code 3, -1 for code 5 and 65535 for code 7.
    switch (code) {
        case 3:
        case 13:
            return std::to_string(static_cast<uint8_t>(answer));
        case 5:
        case 9:
            return std::to_string(static_cast<int16_t>(answer));
        case 7:
            return std::to_string(static_cast<uint16_t>(answer));
        case 4:
            return answer != 0 ? "\"" + std::string(reinterpret_cast<const char*>(answer)) + "\"" : "null";
        case 12: {
            const auto* field = reinterpret_cast<const MeroFD*>(answer);
            if (field == nullptr) return "null";
            if (field->type == kTypeText)
                return std::string(field->name) + " \"" + static_cast<const char*>(field->storage) + "\"";
            // A field that is not text is read as an 8-byte integer and scaled by its own
            // decimals: 12500000 with 6 decimals stands for 12.5.
            int64_t value;
            std::memcpy(&value, field->storage, sizeof value);
            values::Decimal decimal;
            values::Decimal::Make(value, field->decimals, decimal);
            return std::string(field->name) + " " + decimal.ToString();
        }
        default:
            return std::to_string(static_cast<int32_t>(answer));
    }
}

}  // namespace

bool ScenarioRunner::Script(const std::vector<std::string>& words) {
    if (words.size() < 2) return Fail("script takes a procedure name");
    const std::string& name = words[1];
    const auto* entry = static_cast<const MeroFD*>(host_.platform().dictionaries().Find(name.c_str()));
    if (entry == nullptr || entry->kind != kFdProcedure) return Fail("no dictionary procedure " + name);
    // The argument codes form a zero-terminated byte string, so its length is the number of
    // arguments.
    const size_t declared = std::strlen(reinterpret_cast<const char*>(entry->arguments));
    if (words.size() - 2 != declared) return Fail(name + " takes " + std::to_string(declared) + " arguments");
    std::vector<uintptr_t> cells(kMaxScriptArguments + 2, 0);
    NumberFields numbers;
    for (size_t i = 0; i < declared; ++i) {
        const std::string& word = words[i + 2];
        int64_t value = 0;
        // Code 4 passes a pointer into `words` itself and code 12 the address of a field owned by
        // `numbers`, so both must stay in place until the procedure returns. Any other code passes
        // the integer itself.
        switch (entry->arguments[i]) {
            case 4:
                cells[i] = reinterpret_cast<uintptr_t>(word.c_str());
                break;
            case 12:
                if (!ReadNumber(word, value)) return Fail("not a number: " + word);
                cells[i] = numbers.Add(value);
                break;
            default:
                if (!ReadInteger(word, value)) return Fail("not an integer: " + word);
                cells[i] = static_cast<uintptr_t>(value);
        }
    }
    dataInUse_ = true;
    uintptr_t answer = 0;
    {
        ModuleCall call(host_);
        answer = reinterpret_cast<ScriptCall>(entry->procedure)(cells.data());
    }
    // Result code 1 writes no answer. For codes 4 and 12 the answer is an address, read after the
    // ModuleCall has ended; `words` and `numbers` are still alive then, so it may lead to an
    // argument.
    if (entry->result != 1) host_.transcript().Answer(Answered(answer, entry->result));
    const bool answered = !host_.boxes().TakeUnanswered() || Fail("a question box found no answer");
    return ScriptPlayed() && answered;
}

}  // namespace velta::host
