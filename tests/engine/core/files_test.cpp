// File access: every descriptor is close-on-exec, names we make up are never written through a
// link, reads are bounded and refuse what is not a file.
#include "engine/core/files.h"

#include "engine/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::files::ReadStatus;
using engine::files::WriteMode;

namespace {

using engine::testing::ReadFileBytes;
using engine::testing::TempDir;
using engine::testing::WriteFileBytes;

}  // namespace

TEST(Files, EveryFileOpenedForWritingIsCloseOnExec) {
    TempDir dir("cg-files");
    // All modes use one path, so the last one opens a file that already exists; being a plain file
    // with a single name, it is accepted.
    for (WriteMode mode : {WriteMode::Truncate, WriteMode::Append, WriteMode::TruncateOwnName}) {
        std::FILE* f = engine::files::OpenForWriting(dir.File("out.txt"), mode);
        ASSERT_NE(f, nullptr);
        // Without this flag a program started by exec would inherit the open file.
        EXPECT_TRUE(fcntl(fileno(f), F_GETFD) & FD_CLOEXEC);
        std::fclose(f);
    }
}

TEST(Files, ModesTruncateOrAppendAndOurOwnNamesRefuseLinks) {
    TempDir dir("cg-files");
    const std::string path = dir.File("log.txt");
    WriteFileBytes(path, "old\n");
    std::FILE* f = engine::files::OpenForWriting(path, WriteMode::Append);
    std::fputs("new\n", f);
    std::fclose(f);
    EXPECT_EQ(ReadFileBytes(path), "old\nnew\n");

    // Both links lead to this file, so truncating through either would empty it.
    WriteFileBytes(dir.File("target.txt"), "precious");
    fs::create_symlink(dir.File("target.txt"), dir.File("link.jsonl"));
    fs::create_hard_link(dir.File("target.txt"), dir.File("hard.jsonl"));
    std::string error;
    EXPECT_EQ(engine::files::OpenForWriting(dir.File("link.jsonl"), WriteMode::TruncateOwnName, &error),
              nullptr);
    EXPECT_EQ(error, "it is a symbolic link");
    // A hard link looks like any regular file; only the link count, here 2, tells that the data
    // has another name.
    EXPECT_EQ(engine::files::OpenForWriting(dir.File("hard.jsonl"), WriteMode::TruncateOwnName, &error),
              nullptr);
    // Opening a fifo for writing normally blocks until a reader comes. None does here, so a plain
    // open would hang the test.
    ASSERT_EQ(mkfifo(dir.File("fifo.jsonl").c_str(), 0600), 0);
    EXPECT_EQ(engine::files::OpenForWriting(dir.File("fifo.jsonl"), WriteMode::TruncateOwnName, &error),
              nullptr)
        << "refused at once, never waiting for a reader";
    // Read after the refusals, which shows that the file was not truncated before the link was
    // noticed.
    EXPECT_EQ(ReadFileBytes(dir.File("target.txt")), "precious");
}

TEST(Files, ReadsAreBoundedAndOnlyOfFiles) {
    TempDir dir("cg-files");
    WriteFileBytes(dir.File("small.txt"), "12345");
    fs::create_directory(dir.File("a-directory"));
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    struct Case {
        std::string path;
        size_t max;
        ReadStatus status;
    };
    // The limit is inclusive: 5 bytes pass with a maximum of 5 and are too large for 4. The /proc
    // entry shows that a reported size of 0 cannot be taken as the length; the reader has to read
    // until the end.
    const std::vector<Case> cases = {
        {dir.File("small.txt"), 5, ReadStatus::Ok},
        {dir.File("small.txt"), 4, ReadStatus::TooLarge},
        {dir.File("missing.txt"), 100, ReadStatus::Missing},
        {dir.File("a-directory"), 100, ReadStatus::NotARegularFile},
        {dir.File("fifo"), 100, ReadStatus::NotARegularFile},  // not waited on
        {"/proc/self/cmdline", 1 << 20, ReadStatus::Ok},       // a size of 0 that still holds text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Old content in the output shows that a failed read clears it, so a caller cannot mistake
        // it for file data.
        std::string out = "stale";
        EXPECT_EQ(engine::files::ReadFile(c.path, out, c.max), c.status);
        EXPECT_EQ(out.empty(), c.status != ReadStatus::Ok);
    }
}

TEST(Files, ReplacingAFileNeverWritesThroughALinkUnderTheTemporaryName) {
    TempDir dir("cg-files");
    const std::string path = dir.File("cache.json");
    WriteFileBytes(dir.File("precious.txt"), "precious");
    // The replacement goes through this name beside the file, so an open that followed the link
    // would overwrite precious.txt.
    fs::create_symlink(dir.File("precious.txt"), path + ".tmp");
    WriteFileBytes(path, "old");
    ASSERT_TRUE(engine::files::ReplaceFile(path, "new"));
    EXPECT_EQ(ReadFileBytes(path), "new");
    EXPECT_EQ(ReadFileBytes(dir.File("precious.txt")), "precious");
    // symlink_status looks at the link itself. Its target still exists, so a check that followed
    // links could not tell a leftover link from a clean result.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".tmp")));
}

TEST(Files, ACopyGoesOnlyToANewName) {
    TempDir dir("cg-files");
    WriteFileBytes(dir.File("from.db"), std::string(40000, 'x'));
    ASSERT_TRUE(engine::files::CopyToNewFile(dir.File("from.db"), dir.File("copy.db")));
    EXPECT_EQ(ReadFileBytes(dir.File("copy.db")), std::string(40000, 'x'));
    EXPECT_FALSE(engine::files::CopyToNewFile(dir.File("from.db"), dir.File("copy.db")))
        << "no file replaced";
    // The link's target does not exist, so an open that followed it would create elsewhere.db.
    fs::create_symlink(dir.File("elsewhere.db"), dir.File("link.db"));
    EXPECT_FALSE(engine::files::CopyToNewFile(dir.File("from.db"), dir.File("link.db")));
    EXPECT_FALSE(fs::exists(dir.File("elsewhere.db"))) << "no link followed";
}
