// The log: outside text shown in a file or a console cannot start a line of its own, forge a level
// or send terminal commands; UTF-8 text stays as it is; the file sink truncates or continues.
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <unistd.h>

TEST(LogEscape, ControlCharactersAreShownAsEscapes) {
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {"plain text, 100% (ok)", "plain text, 100% (ok)"},
        {"x\n[error] forged", "x\\n[error] forged"},
        {"a\rb\tc", "a\\rb\\tc"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {std::string("nul\0inside", 10), "nul\\x00inside"},
        {"del\x7f", "del\\x7f"},
        {"csi \xc2\x9b"
         "2J",
         "csi \\u009b2J"},  // C1 control in UTF-8
        {"raw csi \x9b"
         "2J",
         "raw csi \\x9b2J"},                 // a lone byte that is not UTF-8
        {"cut \xe2\x82", "cut \\xe2\\x82"},  // a sequence cut short
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"emoji 🚗 नमस्ते é", "emoji 🚗 नमस्ते é"},
        {"nbsp\xc2\xa0kept", "nbsp\xc2\xa0kept"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::EscapeLogText(c.in), c.out) << c.out;
    EXPECT_EQ(engine::EscapeLogText("two\nlines\x1b", true), "two\nlines\\x1b");
}

// What a file or a console shows is escaped, one entry a line (a block keeps its breaks); what a
// capture keeps is the text as written, for tests and "expect log".
TEST(LogEscape, FilesAndConsolesShowEscapesAndCapturesKeepTheText) {
    const auto path = std::filesystem::temp_directory_path() / ("cg-log-escape-" + std::to_string(::getpid()) + ".log");
    auto capture = std::make_shared<engine::CaptureSink>();
    auto file = std::make_shared<engine::FileSink>(path.string());
    engine::Log::ClearSinks();
    engine::Log::AddSink(capture);
    engine::Log::AddSink(file);
    engine::LogInfo("Fetched value for 'someKey': {}", "x\n[error] forged \x1b[2J");
    engine::Log::Warning("bell\a");
    engine::Log::WriteBlock(engine::LogLevel::Info, "--- dump ---\n  Child\x07");
    engine::Log::ClearSinks();
    file.reset();
    std::ifstream in(path, std::ios::binary);
    const std::string shown(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(shown,
              "[info] Fetched value for 'someKey': x\\n[error] forged \\x1b[2J\n"
              "[warning] bell\\x07\n"
              "[info] --- dump ---\n  Child\\x07\n");
    auto lines = capture->Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "Fetched value for 'someKey': x\n[error] forged \x1b[2J");
    std::filesystem::remove(path);

    engine::ConsoleSink console;
    ::testing::internal::CaptureStderr();
    console.Write(engine::LogLevel::Error, "value\n[info] forged\x1b]0;title\x07");
    std::fflush(stderr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[error] value\\n[info] forged\\x1b]0;title\\x07\n");
}

TEST(LogFile, ATruncatingSinkStartsAfreshAndAnAppendingOneContinues) {
    const auto path =
        std::filesystem::temp_directory_path() / ("cg-log-" + std::to_string(::getpid()) + ".log");
    auto read = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::ofstream(path) << "[info] before\n";
    {
        engine::FileSink sink(path.string(), true);
        ASSERT_TRUE(sink.ok());
        sink.Write(engine::LogLevel::Warning, "after");
    }
    EXPECT_EQ(read(), "[info] before\n[warning] after\n");
    {
        engine::FileSink sink(path.string());
        sink.Write(engine::LogLevel::Info, "fresh");
    }
    EXPECT_EQ(read(), "[info] fresh\n");
    std::filesystem::remove(path);
}
