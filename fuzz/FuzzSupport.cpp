#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace
{
std::string FuzzFolder()
{
    static const std::string folder = []
    {
        std::filesystem::path p =
            std::filesystem::temp_directory_path() / ("zyvant-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        std::filesystem::permissions(p, std::filesystem::perms::owner_all);
        // Removed when the program ends normally; a crash leaves it for inspection.
        std::atexit(
            []
            {
                std::error_code ignored;
                std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                                ("zyvant-fuzz-" + std::to_string(::getpid())),
                                            ignored);
            });
        return p.string();
    }();
    return folder;
}
} // namespace

std::string FuzzInputFile(const uint8_t* data, size_t size, const std::string& name)
{
    const std::string path = FuzzFolder() + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
    return path;
}

std::vector<std::string> FuzzInputLines(const uint8_t* data, size_t size)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == '\n')
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
            line.clear();
        }
        else
            line.push_back(static_cast<char>(data[i]));
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}
