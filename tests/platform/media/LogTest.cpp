/*
 * Checks that log lines reach an installed sink unchanged, and that a null sink sends them to
 * standard error again, with a newline added.
 */
#include "platform/media/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Log, LinesGoToTheSinkThenBackToStandardError) {
    std::vector<std::string> lines;
    media::SetLogSink([&lines](const std::string& line) { lines.push_back(line); });
    media::Log("first");
    media::Log("second");
    media::SetLogSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "second"}));

    testing::internal::CaptureStderr();
    media::Log("to stderr");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "to stderr\n");
}

}  // namespace
