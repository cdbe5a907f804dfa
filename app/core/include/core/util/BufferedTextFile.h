#pragma once

// Buffered reader and writer of 8-bit text files over C streams. Reading accepts LF and CR LF line
// ends (also mixed within one file) and returns every line whole, whatever its length: a line longer
// than the caller's buffer is reported (-2) and, when the caller allows it, handed over in a larger
// buffer. Writing ends lines with CR LF or LF by choice and writes lines of any length. The read
// position can return to a line remembered with Tell. One thread uses an object at a time.

#include <basekit/String.h>
#include <cstdint>
#include <cstdio>
#include <vector>

class BufferedTextFile
{
public:
    static constexpr int kDefaultBufferSize = 2048;

    BufferedTextFile();
    virtual ~BufferedTextFile();
    BufferedTextFile(const BufferedTextFile&) = delete;
    BufferedTextFile& operator=(const BufferedTextFile&) = delete;

    // lineEndMode 0 writes CR LF, any other value LF. 1 when the stream opened.
    int Open(const char* path, bool reading, int lineEndMode, bool append);
    int OpenForUpdate(const char* path, int lineEndMode);
    int WriteText(const char* text, int length, bool flushEach, bool noLineEnd, bool leadingLineEnd,
                  bool firstLine);
    // Writes the bytes straight to the file without a line end: -1 when the text holds an LF; 0 for
    // a length of 0 or less, at or past the limit plus the line end, or a failed write; 1 written.
    int WriteRecord(const char* text, int length, int limit);
    int Flush();
    // 1 a line, 0 an empty line, -1 end of file (the buffer holds a last line without line end, or
    // nothing), -2 a line that does not fit size: with mayGrow and a holder, the holder receives a
    // buffer (malloc) holding the whole line and *holderSize its size.
    int ReadLine(char* buffer, int size, bool mayGrow, char** holder, int* holderSize);
    int ReadChunkLine(char* buffer, int size);
    int Tell(int32_t& bufferOffset, int32_t& readIndex) const;
    int SeekRead(int32_t bufferOffset, int32_t readIndex);
    int SeekBackFrom(int32_t base, int32_t delta, int32_t back);
    int32_t Length(bool& failed);
    int FindCutOffsetInTail(const char* text, int32_t& count);
    int Close();
    void Reset();

    bool IsOpen() const { return open_; }
    bool Overflowed() const { return overflow_; }
    // -1 not yet known, 0 CR LF, 1 LF (decided by the first line end read).
    int LineStyle() const { return lineStyle_; }

private:
    int FillBuffer();
    int Deliver(const std::vector<char>& line, char* buffer, int size, bool mayGrow, char** holder,
                int* holderSize, int endResult);

    bool open_ = false;
    int32_t counter_ = 0;
    int32_t count_ = 0;
    int32_t readIndex_ = -1;
    bool readMode_ = true;
    bool append_ = false;
    int32_t lineEndMode_ = -1;
    std::FILE* stream_ = nullptr;
    std::vector<char> buffer_;
    int32_t lineStyle_ = -1;
    int32_t bufferOffset_ = 0;
    bool overflow_ = false;
    bool wroteAny_ = false;
};

// Whole-file line loops: NextLine gives each non-empty line, of any length.
class TextLineReader
{
public:
    explicit TextLineReader(const String& path);
    virtual ~TextLineReader();
    TextLineReader(const TextLineReader&) = delete;
    TextLineReader& operator=(const TextLineReader&) = delete;

    static TextLineReader* CreateForWriting(const String& path);
    // 1 with the next non-empty line, 0 at the end or on failure.
    int NextLine(const char** line);
    int WriteLine(const char* text);
    bool IsOpen() const { return open_ != 0; }
    bool Failed() const { return failed_ != 0; }

private:
    TextLineReader() = default;

    BufferedTextFile* file_ = nullptr;
    int32_t open_ = 0;
    int32_t failed_ = 0;
    bool active_ = false;
    char line_[2048] = {};
    char* longLine_ = nullptr;
    int longLineSize_ = 0;
};

// Copies a file in blocks: 0 copied; 1 no source path; 2 no target path; 3 source not found;
// 4 source not readable; 5 target not created; 7 write or commit failure; 8 target not closed
// cleanly; 9 source not closed cleanly. Commit mode 1 forces every block to the disk.
int CopyFileChunked(const char* source, const char* target, int commitMode);
