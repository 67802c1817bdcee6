// Delimited text files through libcsv: one record a line, the columns in the layout's order. The
// file is read whole at the open (the delimiter and quote are the same bytes in both code pages),
// and each value is converted from the code page as its record is taken.
#include <csv.h>

#include <fstream>
#include <iterator>

#include "record_file.h"

namespace velta::exchange {

namespace {

// What the libcsv callbacks share through their data pointer: values gather in current until the
// record ends, then move to records.
struct Parsed {
    std::vector<Record> records;
    Record current;
};

void TakeValue(void* text, size_t size, void* data) {
    auto* parsed = static_cast<Parsed*>(data);
    // Built from pointer and size, as libcsv doesn't promise a terminating zero.
    parsed->current.emplace_back(text != nullptr ? static_cast<const char*>(text) : "", size);
}

void TakeRecord(int, void* data) {
    auto* parsed = static_cast<Parsed*>(data);
    parsed->records.push_back(std::move(parsed->current));
    // A moved-from vector has no promised content, so it is emptied before the next record's
    // values arrive.
    parsed->current.clear();
}

bool Parse(const std::string& text, char delimiter, Parsed& parsed, std::string& error) {
    csv_parser parser;
    // The strict flags make a misplaced quote an error, and also a quoted value still open at the
    // end of the text; without them libcsv would accept both.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        error = "the parser cannot be made";
        return false;
    }
    csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
    // csv_parse returns the bytes it took, so fewer than given means it stopped at an error.
    // csv_fini delivers a last record with no line end: with ';' as the delimiter, "a;b", a line
    // break and "c;d" give the first record in csv_parse and the second in csv_fini.
    const bool read = csv_parse(&parser, text.data(), text.size(), TakeValue, TakeRecord, &parsed) == text.size() &&
                      csv_fini(&parser, TakeValue, TakeRecord, &parsed) == 0;
    // The finished records are counted, so an error after two of them names record 3.
    if (!read)
        error = std::string("record ") + std::to_string(parsed.records.size() + 1) + ": " +
                csv_strerror(csv_error(&parser));
    csv_free(&parser);
    return read;
}

// Works in one of two ways, set by the constructor: writing has an open stream and no records, so
// Read ends at once; reading has the records and a stream never opened, so Close has nothing to
// do.
class DelimitedFile final : public RecordFile {
public:
    // A file being written.
    DelimitedFile(const Layout& layout, std::ofstream out) : layout_(layout), out_(std::move(out)) {}
    // A file read whole.
    DelimitedFile(const Layout& layout, std::vector<Record> records) : layout_(layout), records_(std::move(records)) {}

    bool Read(Record& out, std::string& error) override;
    bool Write(const Record& record, std::string& error) override;
    bool Close(std::string& error) override;

private:
    // Takes the record's number from 0 and reports it from 1. It also moves to the end, so reading
    // doesn't resume after a bad record.
    bool Fail(size_t record, const std::string& why, std::string& error) {
        error = "record " + std::to_string(record + 1) + ": " + why;
        next_ = records_.size();
        return false;
    }

    const Layout layout_;
    std::ofstream out_;
    std::vector<Record> records_;
    size_t next_ = 0;
};

bool DelimitedFile::Read(Record& out, std::string& error) {
    if (next_ >= records_.size()) return false;
    const size_t number = next_++;
    const Record& raw = records_[number];
    const size_t columns = layout_.columns.size();
    if (raw.size() < columns)
        return Fail(number, "has " + std::to_string(raw.size()) + " values, the layout " + std::to_string(columns),
                    error);
    // Extra values are accepted when empty, as a delimiter at the line's end makes one: for three
    // columns "a;b;c;" passes and "a;b;c;d" is refused.
    for (size_t i = columns; i < raw.size(); ++i)
        if (!raw[i].empty()) return Fail(number, "has more values than the layout's columns", error);
    Record values(columns);
    std::string why;
    for (size_t i = 0; i < columns; ++i)
        if (!RecordValue(layout_.columns[i], layout_.codePage, raw[i], values[i], why)) return Fail(number, why, error);
    out = std::move(values);
    return true;
}

bool DelimitedFile::Write(const Record& record, std::string& error) {
    // The line is put together before the stream is touched, so a refused value writes nothing.
    std::string line;
    for (size_t i = 0; i < layout_.columns.size(); ++i) {
        std::string text;
        if (!FileValue(layout_.columns[i], layout_.codePage, record[i], false, text, error)) return false;
        if (i != 0) line += layout_.delimiter;
        if (text.find_first_of(std::string{layout_.delimiter, '"', '\r', '\n'}) == std::string::npos) {
            line += text;
            continue;
        }
        // Sized for the worst case, every byte a quote to be doubled, plus the two around the
        // value. For a"b that is 3 * 2 + 2 = 8 bytes, of which csv_write fills 6, and the string
        // is cut to that.
        std::string quoted(text.size() * 2 + 2, '\0');
        quoted.resize(csv_write(quoted.data(), quoted.size(), text.data(), text.size()));
        line += quoted;
    }
    out_ << line << "\r\n";
    if (out_) return true;
    error = "cannot be written";
    return false;
}

bool DelimitedFile::Close(std::string& error) {
    if (!out_.is_open()) return true;
    // The stream buffers its output, so a full disk may show only when closing flushes it; the
    // state is therefore checked again afterwards.
    out_.close();
    if (out_) return true;
    error = "cannot be written";
    return false;
}

}  // namespace

std::unique_ptr<RecordFile> CreateDelimitedFile(const Layout& layout, const std::string& path, std::string& error) {
    // An existing file at the path is emptied. Binary mode keeps the line ends exactly as Write
    // puts them.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot be created";
        return nullptr;
    }
    return std::make_unique<DelimitedFile>(layout, std::move(out));
}

std::unique_ptr<RecordFile> OpenDelimitedFile(const Layout& layout, const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return nullptr;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Parsed parsed;
    // A fault in the file's quoting refuses the whole file here, while a wrong value or number of
    // values shows only when Read reaches its record.
    if (!Parse(text, layout.delimiter, parsed, error)) return nullptr;
    return std::make_unique<DelimitedFile>(layout, std::move(parsed.records));
}

}  // namespace velta::exchange
