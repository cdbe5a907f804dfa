#include "design/RoadFileWriter.h"

#include "design/RoadTextFile.h"

#include <cstdarg>
#include <cstdio>
#include <unistd.h>

RoadFileWriter::RoadFileWriter(const String& path, const std::string& temporaryName)
{
    path_ = String(path).c_utf8_str();
    for (char& c : path_)
        if (c == '\\')
            c = '/';
    if (path_.empty())
        return;
    const std::size_t slash = path_.rfind('/');
    const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    temporary_ =
        path_.substr(0, nameAt) + (temporaryName.empty() ? "$" + path_.substr(nameAt) + "$" : temporaryName);
    if (temporary_ == path_)
        return; // never write over the input while it is being read
    file_ = std::fopen(temporary_.c_str(), "wb");
}

RoadFileWriter::~RoadFileWriter()
{
    if (file_)
    {
        std::fclose(file_);
        std::remove(temporary_.c_str());
    }
}

void RoadFileWriter::Printf(const char* format, ...)
{
    if (!file_ || failed_)
        return;
    va_list args;
    va_start(args, format);
    if (std::vfprintf(file_, format, args) < 0)
        failed_ = true;
    va_end(args);
}

bool RoadFileWriter::Commit()
{
    if (!file_)
        return false;
    bool ok = !failed_ && std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
    ok = (std::fclose(file_) == 0) && ok;
    file_ = nullptr;
    if (ok && std::rename(temporary_.c_str(), path_.c_str()) == 0)
        return true;
    LogRoadFileError("RoadFileWriter::Commit", path_, 0, "the file could not be written");
    std::remove(temporary_.c_str());
    return false;
}
