#pragma once
// Small functions several screens share.
#include <basekit/String.h>
#include <string>

struct MapExtent
{
    double minX = 1.0e308, minY = 1.0e308, maxX = -1.0e308, maxY = -1.0e308;
    bool IsSet() const { return minX <= maxX && minY <= maxY; }
    void Add(double x, double y);
};

// The extent of the points fitted to a window of width by height pixels
// (at least 1.0 across, the window's aspect ratio, 10 % margins); false
// when there are no points.
bool FitExtentToWindow(MapExtent& extent, int width, int height);
bool PointsCoincide(double x1, double y1, double x2, double y2);
// The source's companion stamp ("<base>.cle" beside it) says when the
// source was last written and how large it was; true when the stamp is
// missing or no longer matches.
bool IsCompanionStampStale(const std::string& sourcePath);
// The text a stamp holds for a file: its last-write time and its size.
bool ReadFileStamp(const std::string& path, std::string& timeText, unsigned long long& size);
void FileNameFromPath(String& out, const wchar_t* path);
bool StartsWithDash(const wchar_t* text);
class CString;
void StringFromCString(String& out, const CString& text);
// The resource text in the caller's 8-bit buffer; false when missing or too long.
bool LoadResourceTextNarrow(unsigned id, char* buffer, std::size_t size);
