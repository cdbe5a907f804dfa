#include "core/util/BufferedTextFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string NativePath(const char* path)
{
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}
} // namespace

BufferedTextFile::BufferedTextFile() : buffer_(kDefaultBufferSize, '\0') {}

BufferedTextFile::~BufferedTextFile()
{
    Close();
}

void BufferedTextFile::Reset()
{
    std::fill(buffer_.begin(), buffer_.end(), '\0');
    open_ = false;
    counter_ = 0;
    count_ = 0;
    readIndex_ = -1;
    readMode_ = true;
    append_ = false;
    lineEndMode_ = -1;
    stream_ = nullptr;
    lineStyle_ = -1;
    bufferOffset_ = 0;
    overflow_ = false;
    wroteAny_ = false;
}

int BufferedTextFile::Open(const char* path, bool reading, int lineEndMode, bool append)
{
    if (path == nullptr || *path == '\0' || open_)
        return 0;
    const std::string p = NativePath(path);
    if (reading)
        stream_ = std::fopen(p.c_str(), "rb");
    else
    {
        stream_ = std::fopen(p.c_str(), append ? "ab" : "wb");
        append_ = append;
        readMode_ = false;
        lineEndMode_ = lineEndMode;
        counter_ = 0;
        if (stream_ != nullptr && append && std::fseek(stream_, 0, SEEK_END) == 0)
            counter_ = static_cast<int32_t>(std::ftell(stream_));
    }
    open_ = stream_ != nullptr;
    return open_ ? 1 : 0;
}

int BufferedTextFile::OpenForUpdate(const char* path, int lineEndMode)
{
    if (path == nullptr || *path == '\0' || open_)
        return 0;
    stream_ = std::fopen(NativePath(path).c_str(), "rb+");
    if (stream_ == nullptr)
        return 0;
    open_ = true;
    lineEndMode_ = lineEndMode;
    if (std::fseek(stream_, 0, SEEK_END) == 0)
        counter_ = static_cast<int32_t>(std::ftell(stream_));
    return 1;
}

int BufferedTextFile::Flush()
{
    if (readMode_ || count_ == 0)
        return 1;
    const bool ok = stream_ != nullptr &&
                    std::fwrite(buffer_.data(), 1, static_cast<std::size_t>(count_), stream_) ==
                        static_cast<std::size_t>(count_) &&
                    std::fflush(stream_) == 0;
    if (ok)
        counter_ += count_;
    count_ = 0;
    return ok ? 1 : 0;
}

int BufferedTextFile::WriteText(const char* text, int length, bool flushEach, bool noLineEnd,
                                bool leadingLineEnd, bool firstLine)
{
    if (!open_ || readMode_ || text == nullptr || length < 0)
        return 0;
    const char* lineEnd = lineEndMode_ == 0 ? "\r\n" : "\n";
    const int lineEndLength = noLineEnd ? 0 : static_cast<int>(std::strlen(lineEnd));
    const int capacity = static_cast<int>(buffer_.size());
    int start = 0;
    bool first = true;
    while (true)
    {
        const char* lf = static_cast<const char*>(
            std::memchr(text + start, '\n', static_cast<std::size_t>(length - start)));
        const int end = lf != nullptr ? static_cast<int>(lf - text) : length;
        const int n = end - start;
        const bool leading = leadingLineEnd && append_ && (!first || firstLine);
        std::string piece;
        if (leading)
            piece.append(lineEnd, static_cast<std::size_t>(lineEndLength));
        piece.append(text + start, static_cast<std::size_t>(n));
        if (!leading)
            piece.append(lineEnd, static_cast<std::size_t>(lineEndLength));
        const int needed = static_cast<int>(piece.size());
        if (count_ + needed >= capacity - 1)
        {
            if (Flush() == 0)
                return 0;
        }
        if (needed < capacity - 1)
        {
            std::memcpy(buffer_.data() + count_, piece.data(), piece.size());
            count_ += needed;
        }
        else
        {
            // Longer than the buffer: written straight through, after what was buffered before.
            if (std::fwrite(piece.data(), 1, piece.size(), stream_) != piece.size())
                return 0;
            counter_ += needed;
        }
        if (flushEach && Flush() == 0)
            return 0;
        first = false;
        wroteAny_ = true;
        if (lf == nullptr)
            break;
        start = end + 1;
    }
    return 1;
}

int BufferedTextFile::WriteRecord(const char* text, int length, int limit)
{
    if (!open_ || text == nullptr)
        return 0;
    if (length > 0 && std::memchr(text, '\n', static_cast<std::size_t>(length)) != nullptr)
        return -1;
    if (length <= 0 || length >= limit + (lineEndMode_ == 0 ? 3 : 2))
        return 0;
    if (Flush() == 0)
        return 0;
    if (std::fwrite(text, 1, static_cast<std::size_t>(length), stream_) != static_cast<std::size_t>(length))
        return 0;
    counter_ += length;
    return 1;
}

int BufferedTextFile::FillBuffer()
{
    const int32_t oldCounter = counter_;
    const std::size_t got = std::fread(buffer_.data(), 1, buffer_.size(), stream_);
    // The chunk is what was read, zero bytes included: a NUL inside a line does not end the file.
    count_ = static_cast<int32_t>(got);
    bufferOffset_ = oldCounter;
    counter_ += count_;
    readIndex_ = got > 0 ? 0 : -1;
    return static_cast<int>(got);
}

int BufferedTextFile::Deliver(const std::vector<char>& line, char* buffer, int size, bool mayGrow,
                              char** holder, int* holderSize, int endResult)
{
    const int n = static_cast<int>(line.size());
    if (n < size)
    {
        if (n > 0)
            std::memcpy(buffer, line.data(), static_cast<std::size_t>(n));
        buffer[n] = '\0';
        return endResult != 0 ? endResult : (n == 0 ? 0 : 1);
    }
    overflow_ = true;
    if (mayGrow && holder != nullptr)
    {
        char* target = nullptr;
        if (*holder != nullptr && holderSize != nullptr && *holderSize > n)
            target = *holder;
        else
        {
            int grown = size + 256;
            while (grown <= n)
                grown += 256;
            target = static_cast<char*>(std::malloc(static_cast<std::size_t>(grown)));
            if (target == nullptr)
                return -2;
            std::free(*holder);
            *holder = target;
            if (holderSize != nullptr)
                *holderSize = grown;
        }
        std::memset(target, 0, static_cast<std::size_t>(holderSize != nullptr ? *holderSize : n + 1));
        std::memcpy(target, line.data(), static_cast<std::size_t>(n));
    }
    return -2;
}

int BufferedTextFile::ReadLine(char* buffer, int size, bool mayGrow, char** holder, int* holderSize)
{
    if (buffer == nullptr || size <= 0)
        return -1;
    buffer[0] = '\0';
    if (!open_ || !readMode_ || stream_ == nullptr)
        return -1;
    std::vector<char> line;
    while (true)
    {
        if (readIndex_ < 0 || readIndex_ >= count_)
        {
            if (FillBuffer() == 0)
            {
                if (line.empty())
                    return -1;
                return Deliver(line, buffer, size, mayGrow, holder, holderSize, -1);
            }
        }
        const char* begin = buffer_.data() + readIndex_;
        const char* lf =
            static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(count_ - readIndex_)));
        if (lf == nullptr)
        {
            line.insert(line.end(), begin, static_cast<const char*>(buffer_.data() + count_));
            readIndex_ = count_;
            continue;
        }
        line.insert(line.end(), begin, lf);
        readIndex_ = static_cast<int32_t>(lf - buffer_.data()) + 1;
        const bool crlf = !line.empty() && line.back() == '\r';
        if (lineStyle_ < 0)
            lineStyle_ = crlf ? 0 : 1;
        // Either line end is accepted on every line, whatever the first one was.
        if (crlf)
            line.pop_back();
        return Deliver(line, buffer, size, mayGrow, holder, holderSize, 0);
    }
}

int BufferedTextFile::ReadChunkLine(char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return -1;
    buffer[0] = '\0';
    if (!open_ || !readMode_ || stream_ == nullptr || FillBuffer() == 0)
        return -1;
    const char* begin = buffer_.data();
    const char* lf = static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(count_)));
    std::vector<char> line(begin, lf != nullptr ? lf : begin + count_);
    if (lf != nullptr)
    {
        readIndex_ = static_cast<int32_t>(lf - begin) + 1;
        const bool crlf = !line.empty() && line.back() == '\r';
        if (lineStyle_ < 0)
            lineStyle_ = crlf ? 0 : 1;
        if (crlf)
            line.pop_back();
    }
    else
        readIndex_ = count_;
    if (lf != nullptr && line.empty())
        return 0;
    return Deliver(line, buffer, size, false, nullptr, nullptr, 0);
}

int BufferedTextFile::Tell(int32_t& bufferOffset, int32_t& readIndex) const
{
    if (!readMode_)
    {
        bufferOffset = 0;
        readIndex = -1;
        return 0;
    }
    bufferOffset = bufferOffset_;
    readIndex = readIndex_;
    return 1;
}

int BufferedTextFile::SeekRead(int32_t bufferOffset, int32_t readIndex)
{
    if (!open_ || !readMode_ || bufferOffset < 0 || bufferOffset > counter_)
        return 0;
    if (readIndex < 0)
    {
        // Nothing was read from that chunk yet: continue reading at its offset.
        if (std::fseek(stream_, bufferOffset, SEEK_SET) != 0)
            return 0;
        counter_ = bufferOffset;
        bufferOffset_ = bufferOffset;
        count_ = 0;
        readIndex_ = -1;
        return 1;
    }
    if (bufferOffset == bufferOffset_ && readIndex <= count_)
    {
        readIndex_ = readIndex;
        return 1;
    }
    if (std::fseek(stream_, bufferOffset, SEEK_SET) != 0)
        return 0;
    counter_ = bufferOffset;
    if (FillBuffer() == 0 || readIndex > count_)
        return 0;
    readIndex_ = readIndex;
    return 1;
}

int BufferedTextFile::SeekBackFrom(int32_t base, int32_t delta, int32_t back)
{
    if (!open_)
        return 0;
    const int64_t target = static_cast<int64_t>(base) + (delta >= 0 ? delta : 0) - back;
    if (target < 0 || target > counter_ || std::fseek(stream_, static_cast<long>(target), SEEK_SET) != 0)
        return 0;
    return 1;
}

int32_t BufferedTextFile::Length(bool& failed)
{
    failed = false;
    if (!open_ || counter_ != 0 || bufferOffset_ != 0 || count_ != 0 || wroteAny_)
    {
        failed = true;
        return 0;
    }
    if (std::fseek(stream_, 0, SEEK_END) != 0)
    {
        failed = true;
        return 0;
    }
    const long length = std::ftell(stream_);
    std::fseek(stream_, 0, SEEK_SET);
    counter_ = static_cast<int32_t>(length);
    return counter_;
}

int BufferedTextFile::FindCutOffsetInTail(const char* text, int32_t& count)
{
    if (!open_ || text == nullptr)
        return 0;
    const int32_t length = counter_;
    const int32_t b = count + 2 + (lineEndMode_ == 0 ? 1 : 0);
    if (b >= length || std::fseek(stream_, length - b, SEEK_SET) != 0 || std::feof(stream_))
        return 0;
    std::vector<char> tail(buffer_.size() + 1, '\0');
    const std::size_t got = std::fread(tail.data(), 1, buffer_.size(), stream_);
    const std::string chunk(tail.data(), got);
    const std::size_t at = chunk.find(text);
    if (at == std::string::npos)
        return 0;
    if (chunk.find_first_not_of("\r\n ") >= at)
    {
        count = length - b;
        return 1;
    }
    const std::size_t blank = chunk.find(' ');
    count = blank != std::string::npos && blank < at ? length - b + static_cast<int32_t>(blank) : 0;
    return 1;
}

int BufferedTextFile::Close()
{
    if (!open_)
        return 1;
    const int flushed = Flush();
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    Reset();
    return flushed != 0 && closed ? 1 : 0;
}

TextLineReader::TextLineReader(const String& path) : file_(new BufferedTextFile), active_(true)
{
    open_ = file_->Open(path.c_char_str(), true, 0, false);
}

TextLineReader::~TextLineReader()
{
    delete file_;
    std::free(longLine_);
}

TextLineReader* TextLineReader::CreateForWriting(const String& path)
{
    auto* reader = new TextLineReader();
    reader->file_ = new BufferedTextFile;
    reader->active_ = true;
    reader->open_ = reader->file_->Open(path.c_char_str(), false, 0, false);
    return reader;
}

int TextLineReader::NextLine(const char** line)
{
    if (!active_ || open_ == 0)
        return 0;
    while (true)
    {
        const int r = file_->ReadLine(line_, sizeof line_, true, &longLine_, &longLineSize_);
        if (r == -2)
        {
            // A line longer than the line buffer comes whole from the grown buffer.
            if (longLine_ == nullptr)
            {
                failed_ = 1;
                open_ = 0;
                return 0;
            }
            if (line != nullptr)
                *line = longLine_;
            return 1;
        }
        if (r == -1 && line_[0] == '\0')
        {
            open_ = 0;
            return 0;
        }
        if (r == 0)
            continue;
        if (line != nullptr)
            *line = line_;
        return 1;
    }
}

int TextLineReader::WriteLine(const char* text)
{
    if (!active_ || open_ == 0 || text == nullptr)
        return 0;
    if (file_->WriteText(text, static_cast<int>(std::strlen(text)), false, false, false, false) == 0)
    {
        failed_ = 1;
        open_ = 0;
        file_->Close();
        return 0;
    }
    return 1;
}

int CopyFileChunked(const char* source, const char* target, int commitMode)
{
    if (source == nullptr || *source == '\0')
        return 1;
    if (target == nullptr || *target == '\0')
        return 2;
    const std::string from = NativePath(source);
    const std::string to = NativePath(target);
    struct stat st
    {
    };
    if (::stat(from.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return 3;
    std::size_t blockSize = static_cast<std::size_t>(std::min<long long>(st.st_size, 65535));
    if (blockSize == 0)
        blockSize = 50;
    std::vector<char> block(blockSize);
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (in == nullptr)
        return 4;
    std::FILE* out = std::fopen(to.c_str(), "wb");
    if (out == nullptr)
    {
        std::fclose(in);
        return 5;
    }
    int result = 0;
    while (true)
    {
        const std::size_t got = std::fread(block.data(), 1, block.size(), in);
        if (got == 0)
            break;
        if (std::fwrite(block.data(), 1, got, out) != got ||
            (commitMode == 1 && (std::fflush(out) != 0 || ::fsync(fileno(out)) != 0)))
        {
            result = 7;
            break;
        }
    }
    const bool inClosed = std::fclose(in) == 0;
    const bool outClosed = std::fclose(out) == 0;
    if (!inClosed)
        return 9;
    if (!outClosed)
        return 8;
    return result;
}
