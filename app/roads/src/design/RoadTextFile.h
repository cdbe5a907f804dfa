#pragma once

// Line reader of the road files: plain 8-bit text, LF or CR LF line ends, a last line with or
// without its line end. A line longer than the file kind allows is refused rather than split,
// so that a damaged file never reads as a shorter road.

#include <basekit/String.h>
#include <cstdio>
#include <string>

class RoadTextFile
{
public:
    enum Result
    {
        kLine,
        kEnd,
        kTooLong,
    };

    explicit RoadTextFile(const String& path);
    ~RoadTextFile();
    RoadTextFile(const RoadTextFile&) = delete;
    RoadTextFile& operator=(const RoadTextFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // Reads the next line without its line end; lines of more than maxLength bytes are refused.
    Result ReadLine(std::string& line, std::size_t maxLength);
    int LineNumber() const { return lineNumber_; }
    const std::string& Path() const { return path_; }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    int lineNumber_ = 0;
};

// Writes "Class::Method: file, line n: what" to the debug log.
void LogRoadFileError(const char* where, const std::string& path, int line, const char* what);
