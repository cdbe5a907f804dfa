#pragma once

// Small helpers shared by the grid and property tests: a scratch folder per
// test, whole-file reads and writes, and an observer that counts updates.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <geoshift/lib3d/utilities/FilePath.h>
#include <geoshift/lib3d/utilities/ObservableValue.h>
#include <geoshift/lib3d/utilities/WideText.h>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace Lib3DTest
{

// A fresh folder for the running test, removed afterwards.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder =
            std::filesystem::temp_directory_path() / ("lib3d_" + std::string(info->test_suite_name()) + "_" +
                                                      info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string operator/(const std::string& name) const { return (folder / name).string(); }

private:
    std::filesystem::path folder;
};

inline Korvane::Lib3D::Utilities::WideText Wide(const std::string& text)
{
    return Korvane::Lib3D::Utilities::WideText(text.c_str());
}

inline std::string Narrow(const Korvane::Lib3D::Utilities::WideText& text)
{
    return std::string(text.ToNarrow().Data());
}

inline void WriteFile(const std::string& name, const std::string& bytes)
{
    std::ofstream out(name, std::ios::binary);
    out << bytes;
}

inline std::string ReadFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts its updates. Owned by the values it watches.
class CountingObserver : public Korvane::Lib3D::ValueObserver
{
public:
    explicit CountingObserver(int* counter) : counter(counter) {}
    void Update() override { ++*counter; }

private:
    int* counter;
};

} // namespace Lib3DTest
