#pragma once

// Writes a road file whole: the text goes to a "$"-marked temporary file beside the target,
// which then replaces the target. A failed write leaves the target as it was and is reported.

#include <basekit/String.h>
#include <cstdio>
#include <string>

class RoadFileWriter
{
public:
    // The temporary file is named temporaryName in the target's folder, or "$" + name + "$".
    explicit RoadFileWriter(const String& path, const std::string& temporaryName = std::string());
    ~RoadFileWriter();
    RoadFileWriter(const RoadFileWriter&) = delete;
    RoadFileWriter& operator=(const RoadFileWriter&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Moves the temporary file over the target; false (target untouched) when anything failed.
    bool Commit();

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string temporary_;
    bool failed_ = false;
};
