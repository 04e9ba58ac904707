// File access for the engine, the packages and the app, on POSIX descriptors. Every file is
// opened close-on-exec, so a relaunched image inherits none of them. A name the program makes up
// itself (a temporary file, an outbox, a safety copy) is never followed through a symbolic link:
// a link planted there cannot redirect the write to another file. Paths the user gives (a log
// file, a script) are followed as given. Reads are bounded and refuse what is not a regular file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace engine::files {

enum class ReadStatus { Ok, Missing, NotARegularFile, TooLarge, Failed };

// Reads the whole regular file at `path` (followed as given) into `out`, at most `maxBytes`; with
// `allowPipe` a named pipe is read to its end too (the open waits for its writer). On anything but
// Ok, `out` is left empty and `error` (when given) says why.
ReadStatus ReadFile(const std::string& path, std::string& out, size_t maxBytes, std::string* error = nullptr,
                    bool allowPipe = false);

enum class WriteMode {
    Truncate,        // the path as given, emptied or created
    Append,          // the path as given, written at its end or created
    TruncateOwnName  // a name we made up: a symbolic link there is refused, not followed
};

// Opens `path` for writing as a stdio stream (close-on-exec); nullptr and `error` on failure.
std::FILE* OpenForWriting(const std::string& path, WriteMode mode, std::string* error = nullptr);

// Replaces the file at `path` with `data`: written to "<path>.tmp" (created fresh; whatever sat
// under that name, a link included, is removed first, never followed), flushed, then renamed
// over `path`. A crash leaves the old file or the new one, never half of one.
bool ReplaceFile(const std::string& path, std::string_view data, std::string* error = nullptr);

// Copies the regular file `from` to the new file `to`; fails when anything (a link included)
// already has the name `to`.
bool CopyToNewFile(const std::string& from, const std::string& to, std::string* error = nullptr);

}  // namespace engine::files
