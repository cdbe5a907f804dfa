#pragma once

// Temporary folders and hand-written road files for the tests.

#include <basekit/String.h>
#include <filesystem>
#include <fstream>
#include <string>

class TempRoadFolder
{
public:
    TempRoadFolder()
    {
        char pattern[] = "/tmp/zyvant-roads-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempRoadFolder() { std::filesystem::remove_all(path_); }
    TempRoadFolder(const TempRoadFolder&) = delete;
    TempRoadFolder& operator=(const TempRoadFolder&) = delete;

    std::string Write(const std::string& name, const std::string& content) const
    {
        const std::string p = path_ + "/" + name;
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

inline String ToString(const std::string& text)
{
    String s;
    s.AssignUTF8(text.c_str());
    return s;
}

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
