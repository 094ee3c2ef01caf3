#include "outside_file.h"

#include <filesystem>
#include <ios>

namespace vellantorium {

namespace {

constexpr std::size_t kReadPiece = 64 * 1024;
constexpr std::size_t kWritePiece = 64 * 1024;

// The file's bytes for the readers that take a stream. A read error makes the
// stream bad (the stream catches what its buffer throws), as a file stream's.
class InputBuffer final : public std::streambuf {
public:
    explicit InputBuffer(InputFile& file) : file_(file), bytes_(std::make_unique<char[]>(kReadPiece)) {
        setg(bytes_.get(), bytes_.get(), bytes_.get());
    }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        const std::size_t got = file_.Read(bytes_.get(), kReadPiece);
        setg(bytes_.get(), bytes_.get(), bytes_.get() + got);
        if (got > 0) return traits_type::to_int_type(*gptr());
        if (file_.ReadFailed()) throw std::ios_base::failure("read error");
        return traits_type::eof();
    }

private:
    InputFile& file_;
    std::unique_ptr<char[]> bytes_;
};

std::filesystem::path Utf8Path(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The folder a path is in, and its last name.
std::pair<std::string, std::string> FolderAndName(std::string_view path) {
    const std::filesystem::path p = Utf8Path(path);
    const std::filesystem::path folder = p.parent_path();
    return {folder.empty() ? std::string(".") : Utf8Text(folder), Utf8Text(p.filename())};
}

}  // namespace

std::istream& InputFile::Stream() {
    if (!stream_) {
        buffer_ = std::make_unique<InputBuffer>(*this);
        stream_ = std::make_unique<std::istream>(buffer_.get());
    }
    return *stream_;
}

bool ReadWholeFile(std::string_view path, std::size_t limit, std::string& bytes, FileProblem* problem) {
    bytes.clear();
    FileProblem why = FileProblem::None;
    const std::unique_ptr<InputFile> file = InputFile::Open(path, &why);
    if (!file) {
        if (problem != nullptr) *problem = why;
        return false;
    }
    // One byte past the limit tells a file that is too big.
    while (bytes.size() <= limit) {
        const std::size_t at = bytes.size();
        const std::size_t want = std::min(kReadPiece, limit + 1 - at);
        bytes.resize(at + want);
        const std::size_t got = file->Read(bytes.data() + at, want);
        bytes.resize(at + got);
        if (got < want) break;
    }
    if (file->ReadFailed() || bytes.size() > limit) {
        bytes.clear();
        if (problem != nullptr) *problem = FileProblem::Other;
        return false;
    }
    if (problem != nullptr) *problem = FileProblem::None;
    return true;
}

void OutputGuard::AddInput(std::string_view path) {
    Entry entry;
    entry.file = IdentityOf(path);
    if (!entry.file) {
        auto [folder, name] = FolderAndName(path);
        entry.folder = IdentityOf(folder);
        entry.name = std::move(name);
        if (!entry.folder) return;  // neither the file nor its folder: nothing to replace
    }
    entries_.push_back(std::move(entry));
}

void OutputGuard::AddOwnFiles(std::string_view folder) {
    for (const std::string_view name : kOwnFiles) {
        AddInput(Utf8Text(Utf8Path(folder) / Utf8Path(name)));
    }
}

bool OutputGuard::Refuses(std::string_view output) const {
    const std::optional<FileIdentity> file = IdentityOf(output);
    auto [folderPath, name] = FolderAndName(output);
    const std::optional<FileIdentity> folder = IdentityOf(folderPath);
    for (const Entry& entry : entries_) {
        if (file && entry.file == file) return true;
        // A file that was not there yet, by folder and name: it may have been
        // made since (the log, at the run's start).
        if (!entry.file && folder && entry.folder == folder && entry.name == name) return true;
    }
    return false;
}

void OutputFile::Write(std::string_view bytes) {
    if (Failed()) return;
    pending_ += bytes;
    if (pending_.size() >= kWritePiece) Flush();
}

void OutputFile::Flush() {
    if (!Failed() && !pending_.empty() && !WriteOut(pending_.data(), pending_.size()) &&
        problem_ == FileProblem::None) {
        problem_ = FileProblem::Other;
    }
    pending_.clear();
}

FileProblem WriteWholeFile(std::string_view path, std::string_view bytes, const OutputGuard& guard) {
    FileProblem problem = FileProblem::None;
    const std::unique_ptr<OutputFile> file = OutputFile::Create(path, guard, &problem);
    if (!file) return problem;
    file->Write(bytes);
    return file->Commit();
}

}  // namespace vellantorium
