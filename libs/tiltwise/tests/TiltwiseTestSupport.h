#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <platform/MessageBox.h>
#include <string>
#include <vector>

// Answers the "Warning" boxes of a test by script and lists their texts.
class WarningRecorder
{
public:
    std::vector<std::wstring> texts() const
    {
        std::vector<std::wstring> out;
        for (const MessageBoxCall& call : script_.Calls())
        {
            EXPECT_EQ(call.caption, L"Warning");
            EXPECT_EQ(call.owner, nullptr);
            out.push_back(call.text);
        }
        return out;
    }
    UINT lastIcon() const
    {
        return script_.Calls().empty() ? 0 : (script_.Calls().back().type & MB_ICONMASK);
    }

private:
    MessageBoxScript script_;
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
