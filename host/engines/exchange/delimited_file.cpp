// Delimited text files through libcsv: one record a line, the columns in the layout's order. The
// file is read whole at the open (the delimiter and quote are the same bytes in both code pages),
// and each value is converted from the code page as its record is taken. A file is read and
// written as file_access.h says.
#include <csv.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "file_access.h"
#include "record_file.h"

namespace velta::exchange {

namespace {

struct Parsed {
    std::vector<Record> records;
    Record current;
};

void TakeValue(void* text, size_t size, void* data) {
    auto* parsed = static_cast<Parsed*>(data);
    parsed->current.emplace_back(text != nullptr ? static_cast<const char*>(text) : "", size);
}

void TakeRecord(int, void* data) {
    auto* parsed = static_cast<Parsed*>(data);
    const size_t fields = parsed->current.size();
    parsed->records.push_back(std::move(parsed->current));
    parsed->current.clear();
    // The next line has as many values as a rule: its record is made once, not grown value by value.
    parsed->current.reserve(fields);
}

// The file's bytes as its size at the open gave them; false and why.
bool ReadWhole(int fd, int64_t size, std::string& text, std::string& error) {
    text.resize(static_cast<size_t>(size));
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t read = ::read(fd, text.data() + done, text.size() - done);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) {
            error = std::string("cannot be read: ") + std::strerror(errno);
            return false;
        }
        if (read == 0) break;
        done += static_cast<size_t>(read);
    }
    text.resize(done);
    return true;
}

// The records up to the first that does not parse; "" or why that one does not.
std::string Parse(const std::string& text, char delimiter, Parsed& parsed) {
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) return "the parser cannot be made";
    csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
    const bool read = csv_parse(&parser, text.data(), text.size(), TakeValue, TakeRecord, &parsed) == text.size() &&
                      csv_fini(&parser, TakeValue, TakeRecord, &parsed) == 0;
    std::string why = read ? "" : csv_strerror(csv_error(&parser));
    csv_free(&parser);
    return why;
}

class DelimitedFile final : public RecordFile {
public:
    // A file being written.
    DelimitedFile(const Layout& layout, std::unique_ptr<OutputFile> out) : layout_(layout), out_(std::move(out)) {}
    // A file read whole: its records, then why the next does not parse ("" when none is left).
    DelimitedFile(const Layout& layout, std::vector<Record> records, std::string unparsed)
        : layout_(layout), records_(std::move(records)), unparsed_(std::move(unparsed)) {}

    bool Read(Record& out, std::string& error) override;
    bool Write(const Record& record, std::string& error) override;
    bool Close(std::string& error) override;

private:
    // The file reads no further.
    bool Fail(size_t record, const std::string& column, const std::string& why, std::string& error) {
        next_ = records_.size();
        unparsed_.clear();
        return Refuse(record + 1, column, why, error);
    }
    // The lines written so far go to the file; false when they cannot.
    bool Flush();

    const Layout layout_;
    CodePageConverter converter_{layout_.codePage};
    std::unique_ptr<OutputFile> out_;
    std::string pending_;  // lines not yet written
    std::vector<Record> records_;
    std::string unparsed_;
    size_t next_ = 0;
};

bool DelimitedFile::Read(Record& out, std::string& error) {
    if (next_ == records_.size() && !unparsed_.empty()) {
        const std::string why = unparsed_;
        return Fail(next_, "", why, error);
    }
    if (next_ >= records_.size()) return false;
    const size_t number = next_++;
    const Record& raw = records_[number];
    const size_t columns = layout_.columns.size();
    if (raw.size() < columns)
        return Fail(number, layout_.columns[raw.size()].name,
                    "has " + std::to_string(raw.size()) + " values, the layout " + std::to_string(columns), error);
    for (size_t i = columns; i < raw.size(); ++i)
        if (!raw[i].empty()) return Fail(number, "", "has more values than the layout's columns", error);
    Record values(columns);
    std::string why;
    for (size_t i = 0; i < columns; ++i)
        if (!RecordValue(converter_, raw[i], values[i], why)) return Fail(number, layout_.columns[i].name, why, error);
    out = std::move(values);
    return true;
}

bool DelimitedFile::Flush() {
    const bool written = out_->Write(pending_.data(), pending_.size());
    pending_.clear();
    return written;
}

bool DelimitedFile::Write(const Record& record, std::string& error) {
    constexpr size_t kBlock = 1 << 16;
    if (out_ == nullptr) {
        error = kReadOnly;
        return false;
    }
    std::string line;
    for (size_t i = 0; i < layout_.columns.size(); ++i) {
        std::string text;
        if (!FileValue(layout_.columns[i], converter_, record[i], false, text, error)) {
            out_->Fail(error);
            return false;
        }
        if (i != 0) line += layout_.delimiter;
        if (text.find_first_of(std::string{layout_.delimiter, '"', '\r', '\n'}) == std::string::npos) {
            line += text;
            continue;
        }
        std::string quoted(text.size() * 2 + 2, '\0');
        quoted.resize(csv_write(quoted.data(), quoted.size(), text.data(), text.size()));
        line += quoted;
    }
    pending_ += line + "\r\n";
    if (pending_.size() < kBlock || Flush()) return true;
    error = "cannot be written";
    return false;
}

bool DelimitedFile::Close(std::string& error) {
    if (out_ == nullptr) return true;
    Flush();
    return out_->Finish(error);
}

}  // namespace

std::unique_ptr<RecordFile> CreateDelimitedFile(const Layout& layout, const std::string& path, std::string& error) {
    std::unique_ptr<OutputFile> out = OutputFile::Create(path, error);
    if (out == nullptr) return nullptr;
    return std::make_unique<DelimitedFile>(layout, std::move(out));
}

std::unique_ptr<RecordFile> OpenDelimitedFile(const Layout& layout, const std::string& path, std::string& error) {
    int64_t size = 0;
    const int fd = OpenForReading(path, size, error);
    if (fd < 0) return nullptr;
    std::string text;
    const bool read = ReadWhole(fd, size, text, error);
    ::close(fd);
    if (!read) return nullptr;
    Parsed parsed;
    std::string unparsed = Parse(text, layout.delimiter, parsed);
    return std::make_unique<DelimitedFile>(layout, std::move(parsed.records), std::move(unparsed));
}

}  // namespace velta::exchange
