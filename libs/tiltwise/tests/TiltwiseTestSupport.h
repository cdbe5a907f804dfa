#pragma once

#include "tiltwise/TiltwiseWarning.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Answers the "Warning" boxes in a test: records every text shown.
class WarningRecorder
{
public:
    WarningRecorder()
    {
        previous_ = SetTiltwiseWarningHandler(
            [this](const std::wstring& text, const std::wstring& caption)
            {
                EXPECT_EQ(caption, L"Warning");
                texts.push_back(text);
            });
    }
    ~WarningRecorder() { SetTiltwiseWarningHandler(previous_); }
    std::vector<std::wstring> texts;

private:
    TiltwiseWarningHandler previous_;
};

// A fresh folder for one test.
inline std::filesystem::path TestFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir =
        std::filesystem::temp_directory_path() / ("tiltwise-" + std::string(info->test_suite_name()) + "-" +
                                                  info->name() + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
