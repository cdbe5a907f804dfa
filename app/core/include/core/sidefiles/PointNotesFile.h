#pragma once

// The point notes file beside the coordinate file (".not"): 8-bit text, one block per point. A
// block starts with "PT_ID:<name>" (the name ends at the first blank) and holds note lines
// "NOTE<n>,<text>" (and "JOBNOTE<n>,<text>") and the point's other lines, up to the next "PT_ID:"
// line. Lines end with a line feed.

#include <core/entry/PointRecords.h>
#include <memory>
#include <string>
#include <vector>

struct PointNotes
{
    std::string name;
    std::vector<std::string> texts;
};

class PointNotesFile
{
public:
    // The notes file of a coordinate file: its path with the extension replaced by "not".
    static std::string PathFor(const std::string& crdPath);
    static bool Exists(const std::string& path);
    // The point's notes (kind 0: note texts; kind 1: the block's other lines), from the last block
    // of that point; none when no block matches. opened tells whether the file could be read.
    static std::unique_ptr<PointNotes> Read(const std::string& path, const PointId& point, int kind,
                                            int* opened);
    // Removes every block of the point; the file is replaced whole. False when nothing was removed
    // or the new file could not be written (the old one then stays as it was).
    static bool Delete(const std::string& path, const PointId& point);

    // Replaces the point's notes by the lines of text (numbered "NOTE1", "NOTE2"...; CR LF and LF
    // both end a line), keeping the block's other lines; a point without a block gets one at the
    // end. 1 written, -1 when the file could not be read or written (it then stays as it was).
    static int Write(const std::string& path, const PointId& point, const std::string& text);
    // A one-line summary (at most 79 characters) of the notes of each point that has a block;
    // the summaries of the others are left unchanged. 1 when the file could be read.
    static int Summaries(const std::string& path, const std::vector<PointId>& points,
                         std::vector<std::string>& summaries);

private:
    static bool ReadLines(const std::string& path, std::vector<std::string>& lines, bool& lastHasLineEnd);
};
