/*
 * Checks a log sink that lives as long as its LogFile object: line format, rotation by size, and
 * behaviour when its folder cannot be created. Each test works in its own temporary folder and
 * closes the file by ending a scope before judging the result. Console output is captured or
 * switched off where needed, because logging goes to stderr as well.
 */
#include "platform/core/log_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "tests/support/temp_folder.h"

namespace el {
namespace {
namespace fs = std::filesystem;

// "2026-12-29T19:20:01.123Z " at the start of the line.
bool StartsWithTimestamp(const std::string& line) {
    // Each d stands for one digit and other characters must match exactly. Only the shape is
    // checked, so a month of 99 would pass.
    const std::string shape = "dddd-dd-ddTdd:dd:dd.dddZ ";
    if (line.size() < shape.size())
        return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        // The cast matters because isdigit is undefined for negative char values.
        const bool ok =
            shape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(line[i])) != 0 : line[i] == shape[i];
        if (!ok)
            return false;
    }
    return true;
}

// A file that cannot be opened reads as an empty string.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LogFile, LinesCarryTheirTimeAndLevelAndErrorsStillReachStderr) {
    test::TempFolder temp;
    testing::internal::CaptureStderr();
    {
        // The inner scope closes the file before it is read back.
        LogFile file(temp.Path() / "logs");
        ASSERT_TRUE(file.ok());
        Log::Info("Window ready");
        Log::Error("Recipe chunk could not be loaded: chunk-0 is damaged");
    }
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find("error: Recipe chunk could not be loaded"), std::string::npos) << console;

    const std::string text = ReadText(temp.Path() / "logs" / LogFile::kFileName);
    std::istringstream lines(text);
    std::vector<std::string> seen;
    for (std::string l; std::getline(lines, l);) {
        EXPECT_TRUE(StartsWithTimestamp(l)) << l;
        // The timestamp holds no space of its own, so the first space ends it and the rest is
        // level and message.
        seen.push_back(l.substr(l.find(' ') + 1));
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"info: Window ready",
                                        "error: Recipe chunk could not be loaded: chunk-0 is damaged"}));
    Log::Info("after the file closed");  // no sink left behind
    EXPECT_EQ(ReadText(temp.Path() / "logs" / LogFile::kFileName), text);
}

TEST(LogFile, RotatesPastItsSizeAndKeepsAFewOldFiles) {
    test::TempFolder temp;
    const fs::path folder = temp.Path() / "logs";
    Log::SetConsoleEnabled(false);
    for (int run = 0; run < 6; ++run) {
        LogFile file(folder, {.maxBytes = 400, .keep = 2});
        ASSERT_TRUE(file.ok());
        for (int i = 0; i < 10; ++i)
            Log::Info("run " + std::to_string(run) + " line " + std::to_string(i));
    }
    Log::SetConsoleEnabled(true);
    const fs::path current = folder / LogFile::kFileName;
    EXPECT_TRUE(fs::exists(current));
    EXPECT_TRUE(fs::exists(fs::path(current).concat(".1")));
    EXPECT_TRUE(fs::exists(fs::path(current).concat(".2")));
    // With keep set to 2, files .1 and .2 exist beside the current one and nothing older stays.
    EXPECT_FALSE(fs::exists(fs::path(current).concat(".3")));
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_LE(fs::file_size(entry.path()), 400u) << entry.path();
    // The newest line is in the file without a number.
    EXPECT_NE(ReadText(current).find("run 5 line 9"), std::string::npos);
}

TEST(LogFile, AFolderThatCannotBeMadeLeavesTheConsoleAlone) {
    test::TempFolder temp;
    // A plain file takes the folder's name, so the folder cannot be created. The unnamed stream
    // closes at the end of this statement.
    std::ofstream(temp.Path() / "logs") << "a file where the folder goes";
    // Capture starts before the constructor, because the failure message is written there.
    testing::internal::CaptureStderr();
    {
        LogFile file(temp.Path() / "logs");
        EXPECT_FALSE(file.ok());
        Log::Error("still said");
    }
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find("Log file could not be opened"), std::string::npos);
    EXPECT_NE(console.find("error: still said"), std::string::npos);
}

}  // namespace
}  // namespace el
