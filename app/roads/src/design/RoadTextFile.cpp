#include "design/RoadTextFile.h"

#include <basekit/DebugLog.h>
#include <cstdio>

RoadTextFile::RoadTextFile(const String& path)
{
    String native(path);
    path_ = native.c_utf8_str();
    for (char& c : path_)
        if (c == '\\')
            c = '/';
    if (!path_.empty())
        file_ = std::fopen(path_.c_str(), "rb");
}

RoadTextFile::~RoadTextFile()
{
    if (file_)
        std::fclose(file_);
}

RoadTextFile::Result RoadTextFile::ReadLine(std::string& line, std::size_t maxLength)
{
    line.clear();
    if (!file_)
        return kEnd;
    int c = 0;
    bool any = false;
    bool tooLong = false;
    while ((c = std::fgetc(file_)) != EOF)
    {
        any = true;
        if (c == '\n')
            break;
        if (line.size() < maxLength + 1)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true; // keep consuming up to the line end
    }
    if (!any)
        return kEnd;
    ++lineNumber_;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (tooLong || line.size() > maxLength)
        return kTooLong;
    return kLine;
}

void LogRoadFileError(const char* where, const std::string& path, int line, const char* what)
{
    char text[1024];
    std::snprintf(text, sizeof text, "%s: %s, line %d: %s", where, path.c_str(), line, what);
    LogAndOutputDebugString(text);
}
