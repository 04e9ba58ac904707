/*
 * Reads, writes, replaces and copies files through POSIX calls, giving the reason for a failure in
 * an optional error string. File types are checked with fstat on the open descriptor, so the file
 * examined is the one then used, even if its path changes meanwhile. Replacing and copying both
 * create a name that must not exist yet, flush it with fsync and unlink it if a later step fails.
 * No state is shared between calls.
 */
#include "engine/core/files.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::files {

namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Opening a symbolic link with O_NOFOLLOW fails with ELOOP, whose system text would speak of too
// many levels of links.
std::string ErrnoText(int err) {
    if (err == ELOOP) return "it is a symbolic link";
    return std::strerror(err);
}

// Closes a descriptor on every path out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Gives up ownership: the destructor then sees -1 and closes nothing.
    int release() { return std::exchange(fd_, -1); }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_;
};

// A write may take only part of the data: of 10 bytes it may accept 6, and the loop goes on with
// the other 4. A result of 0 counts as failure, so the loop cannot spin without progress.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

ReadStatus ReadFile(const std::string& path, std::string& out, size_t maxBytes, std::string* error,
                    bool allowPipe) {
    out.clear();
    // Non-blocking unless a pipe is welcome, so that a pipe or a device cannot stall the open.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | (allowPipe ? 0 : O_NONBLOCK)));
    if (!fd.ok()) {
        // Saved at once, because building the error text may change errno before the status is
        // chosen.
        const int err = errno;
        SetError(error, ErrnoText(err));
        // ENOTDIR means that a parent in the path is not a directory, so the file cannot exist and
        // counts as missing too.
        return err == ENOENT || err == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        SetError(error, ErrnoText(errno));
        return ReadStatus::Failed;
    }
    if (S_ISDIR(st.st_mode)) {
        SetError(error, "it is a directory");
        return ReadStatus::NotARegularFile;
    }
    const bool pipe = allowPipe && S_ISFIFO(st.st_mode);
    if (!S_ISREG(st.st_mode) && !pipe) {
        SetError(error, "it is not a regular file");
        return ReadStatus::NotARegularFile;
    }
    // Refuses a file known to be too large before reading it; one of exactly maxBytes passes. A
    // pipe has no length to go by, so the check in the loop limits it.
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) {
        SetError(error, "it is larger than " + std::to_string(maxBytes) + " bytes");
        return ReadStatus::TooLarge;
    }
    std::string data;
    if (!pipe) data.reserve(static_cast<size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            SetError(error, ErrnoText(errno));
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (data.size() + static_cast<size_t>(n) > maxBytes) {
            SetError(error, "it is larger than " + std::to_string(maxBytes) + " bytes");
            return ReadStatus::TooLarge;
        }
        data.append(buffer, static_cast<size_t>(n));
    }
    // Handed over only on success; after a failure the caller's string is empty, never half
    // filled.
    out = std::move(data);
    return ReadStatus::Ok;
}

std::FILE* OpenForWriting(const std::string& path, WriteMode mode, std::string* error) {
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
    if (mode == WriteMode::Truncate) flags |= O_TRUNC;
    if (mode == WriteMode::Append) flags |= O_APPEND;
    // Our own name: no link followed, and no pipe that could stall the open.
    if (mode == WriteMode::TruncateOwnName) flags |= O_NOFOLLOW | O_NONBLOCK;
    Fd fd(::open(path.c_str(), flags, 0666));
    if (!fd.ok()) {
        SetError(error, ErrnoText(errno));
        return nullptr;
    }
    // This mode opens without O_TRUNC, so a file that fails the checks keeps its contents; the
    // truncation comes after them.
    if (mode == WriteMode::TruncateOwnName) {
        // A second hard link would make the truncation reach another file's contents.
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
            SetError(error, "it is not a plain file of its own");
            return nullptr;
        }
        // F_SETFL clears O_NONBLOCK, which was wanted only for the open.
        if (::ftruncate(fd.get(), 0) != 0 || ::fcntl(fd.get(), F_SETFL, O_WRONLY) != 0) {
            SetError(error, ErrnoText(errno));
            return nullptr;
        }
    }
    std::FILE* file = ::fdopen(fd.get(), mode == WriteMode::Append ? "a" : "w");
    if (!file) {
        SetError(error, ErrnoText(errno));
        return nullptr;
    }
    // The stream owns the descriptor from here on; until now Fd closed it on every failure.
    fd.release();
    return file;
}

// The data is written in full beside the target and then renamed over it, so a reader of path
// finds the old contents or the new, not a mixture. A failure before the rename leaves the old
// file as it was.
bool ReplaceFile(const std::string& path, std::string_view data, std::string* error) {
    const std::string tmp = path + ".tmp";
    // Whatever is left under the temporary name (a crashed write, a planted link) goes first: the
    // name is ours, and unlinking a link never touches its target.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) {
        SetError(error, tmp + ": " + ErrnoText(errno));
        return false;
    }
    Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd.ok()) {
        SetError(error, tmp + ": " + ErrnoText(errno));
        return false;
    }
    if (!WriteAll(fd.get(), data) || ::fsync(fd.get()) != 0) {
        SetError(error, tmp + ": " + ErrnoText(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // Released before close, so that Fd does not close the number a second time. The rename runs
    // only if close reported no error.
    if (::close(fd.release()) != 0 || ::rename(tmp.c_str(), path.c_str()) != 0) {
        SetError(error, path + ": " + ErrnoText(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

// Never overwrites: an existing target makes the open fail and is left untouched. The copy takes
// the source's permission bits, less the umask, without set-user-ID, set-group-ID or sticky bits.
bool CopyToNewFile(const std::string& from, const std::string& to, std::string* error) {
    Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!in.ok() || ::fstat(in.get(), &st) != 0) {
        SetError(error, from + ": " + ErrnoText(errno));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        SetError(error, from + ": it is not a regular file");
        return false;
    }
    // O_EXCL never follows a link, and refuses one that is already there.
    Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777));
    if (!out.ok()) {
        SetError(error, to + ": " + ErrnoText(errno));
        return false;
    }
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) break;
        // The test for n < 0 comes first, so a negative count never reaches the cast to size_t.
        if (n < 0 || !WriteAll(out.get(), std::string_view(buffer, static_cast<size_t>(n)))) {
            SetError(error, to + ": " + ErrnoText(errno));
            ::unlink(to.c_str());
            return false;
        }
    }
    if (::fsync(out.get()) != 0 || ::close(out.release()) != 0) {
        SetError(error, to + ": " + ErrnoText(errno));
        ::unlink(to.c_str());
        return false;
    }
    return true;
}

}  // namespace engine::files
