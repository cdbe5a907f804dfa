#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <rastergrid/RasterGrid.h>
#include <string>
#include <unistd.h>

// A fresh folder per test, removed afterwards; paged grids keep their
// scratch files in it.
class TempFolder
{
public:
    TempFolder()
    {
        path = std::filesystem::temp_directory_path() /
               ("rastergrid_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        SetGridScratchFolder(path.c_str());
    }
    ~TempFolder() { std::filesystem::remove_all(path); }

    std::string File(const std::string& name) const { return (path / name).string(); }
    size_t Count() const
    {
        size_t n = 0;
        for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(path))
            ++n;
        return n;
    }

    std::filesystem::path path;
};

// Releases a grid at the end of a scope.
struct GridHolder
{
    explicit GridHolder(RasterGrid* g) : grid(g) {}
    ~GridHolder() { RasterGrid::Release(&grid); }
    GridHolder(const GridHolder&) = delete;
    GridHolder& operator=(const GridHolder&) = delete;
    RasterGrid* grid;
};
