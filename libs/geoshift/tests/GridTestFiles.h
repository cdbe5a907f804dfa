#pragma once

// Small grid files written by the grid tests: binary grids (precision form)
// and text grids, laid out as the readers expect them, in a folder removed
// after the test.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace GridTestFiles
{
constexpr double kNoData = -98765432.1;

inline std::string Fixture(const std::string& name)
{
    return std::string(ZYVANT_TEST_DATA) + "/grids/" + name;
}

class Folder
{
public:
    Folder()
    {
        path = std::filesystem::temp_directory_path() /
               ("geoshift_grids_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    // The folder with its separator, as grid folders are given.
    std::string Prefix() const { return path.string() + "/"; }
    std::string File(const std::string& name) const { return (path / name).string(); }

    std::filesystem::path path;
};

// Nodes (cols x rows) from (x0, y0), node (c, r) holding f(x, y).
using NodeFunction = std::function<double(double x, double y)>;

inline void PutLE(std::string& out, const void* data, size_t size)
{
    out.append(static_cast<const char*>(data), size); // the test machines are little-endian
}

inline void WriteBinary(const std::string& path, double x0, double y0, double dx, double dy, int cols,
                        int rows, const NodeFunction& f)
{
    std::string header(168, '\0');
    std::memcpy(&header[0], "VQGR#Korvane binary grid $Revision: 20972 $\n", 45);
    const double geometry[4] = {x0, y0, dx, dy};
    std::memcpy(&header[84], geometry, sizeof(geometry));
    const int32_t counts[3] = {cols - 1, rows - 1, 168};
    std::memcpy(&header[116], counts, sizeof(counts));
    const int16_t record = 12, comment = 528;
    std::memcpy(&header[132], &record, 2);
    std::memcpy(&header[142], &comment, 2);
    std::string body;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
        {
            const double v = f(x0 + c * dx, y0 + r * dy);
            PutLE(body, &v, 8);
            body.append(4, '\0');
        }
    std::ofstream(path, std::ios::binary) << header << body;
}

inline void WriteText(const std::string& path, double x0, double y0, double dx, double dy, int cols, int rows,
                      const NodeFunction& f)
{
    std::ofstream out(path);
    out.precision(12);
    out << y0 << "\n"
        << x0 << "\n"
        << y0 + (rows - 1) * dy << "\n"
        << x0 + (cols - 1) * dx << "\n"
        << cols - 1 << "\n"
        << rows - 1 << "\n";
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
        {
            const double v = f(x0 + c * dx, y0 + r * dy);
            if (v == kNoData)
                out << "N\n";
            else
                out << v << "\n";
        }
}
} // namespace GridTestFiles
