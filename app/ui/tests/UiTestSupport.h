#pragma once
// The framework tests' resource module, compiled from tests/data and made
// the current resource module for the test's lifetime.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <platform/ResourcesCompiler.h>
#include <platform/ResourcesModule.h>
#include <platform/framework/WinApp.h>
#include <string>
#include <unistd.h>

class UiResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        module_file_ = (std::filesystem::temp_directory_path() /
                        ("app-ui-" + std::to_string(getpid()) + "-" + info->name() + ".zrm"))
                           .string();
        // The framework's own resources and the test screens in one module,
        // compiled in a folder of the test's own beside the icons it names.
        source_dir_ = module_file_ + ".d";
        std::filesystem::create_directories(source_dir_);
        source_file_ = (std::filesystem::path(source_dir_) / "screens.zres").string();
        {
            std::ofstream out(source_file_);
            for (const std::string& part :
                 {std::string(ZYVANT_UI_RESOURCES), std::string(ZYVANT_TEST_DATA) + "/screens.zres"})
            {
                std::ifstream in(part);
                out << in.rdbuf() << "\n";
            }
        }
        // Icons the test screens name sit beside the source.
        std::error_code copied;
        std::filesystem::copy_file(std::string(ZYVANT_TEST_DATA) + "/dot16.png",
                                   std::filesystem::path(source_dir_) / "dot16.png",
                                   std::filesystem::copy_options::overwrite_existing, copied);
        std::string error;
        ASSERT_TRUE(CompileResourceFile(source_file_, module_file_, error)) << error;
        module_ = LoadResourceModule(module_file_, &error);
        ASSERT_NE(module_, nullptr) << error;
        previous_ = AfxGetResourceHandle();
        AfxSetResourceHandle(module_);
        InstallResourceDialogFinder();
    }
    void TearDown() override
    {
        AfxSetResourceHandle(previous_);
        if (module_)
            UnregisterResourceModule(module_);
        std::filesystem::remove(module_file_);
        std::filesystem::remove_all(source_dir_);
    }
    std::string module_file_;
    std::string source_file_;
    std::string source_dir_;
    HINSTANCE module_ = nullptr;
    HINSTANCE previous_ = nullptr;
};
