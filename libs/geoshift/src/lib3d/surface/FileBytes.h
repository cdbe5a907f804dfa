#pragma once

// Little-endian fields of the grid and property files, and the failure that
// a write which did not reach the file reports.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <geoshift/lib3d/utilities/ApplicationException.h>
#include <geoshift/lib3d/utilities/FilePath.h>
#include <geoshift/lib3d/utilities/StatusLog.h>

namespace Korvane::Lib3D::Surface::FileBytes
{

inline void PutU16(uint8_t* out, uint16_t v)
{
    out[0] = uint8_t(v);
    out[1] = uint8_t(v >> 8);
}

inline void PutU32(uint8_t* out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[i] = uint8_t(v >> (8 * i));
}

inline void PutU64(uint8_t* out, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out[i] = uint8_t(v >> (8 * i));
}

inline void PutDouble(uint8_t* out, double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    PutU64(out, bits);
}

inline uint16_t GetU16(const uint8_t* in)
{
    return uint16_t(in[0] | (in[1] << 8));
}

inline uint32_t GetU32(const uint8_t* in)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | in[i];
    return v;
}

inline uint64_t GetU64(const uint8_t* in)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | in[i];
    return v;
}

inline double GetDouble(const uint8_t* in)
{
    const uint64_t bits = GetU64(in);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

inline bool WriteBytes(FILE* file, const void* bytes, size_t n)
{
    return n == 0 || std::fwrite(bytes, 1, n, file) == n;
}

inline bool ReadBytes(FILE* file, void* bytes, size_t n)
{
    return n == 0 || std::fread(bytes, 1, n, file) == n;
}

// Throws InvalidFileException (reason 4 unless given) with the translated text.
[[noreturn]] inline void ThrowInvalidFile(const Utilities::FilePath& path, const char* text,
                                          int32_t reason = Utilities::Exception::FileUnreadable)
{
    Utilities::Exception::InvalidFileException failure(path, reason);
    failure.SetMessage(Utilities::GetMessageTranslator().Translate(Utilities::WideText(text)));
    throw failure;
}

// A fixed text through the process-wide translator.
inline Utilities::WideText Translated(const char* text)
{
    return Utilities::GetMessageTranslator().Translate(Utilities::WideText(text));
}

// Posts the translated text followed by the path.
inline void PostWithPath(Utilities::StatusLog& log, const char* text, const Utilities::FilePath& path)
{
    log.Post(Translated(text) + path.GetPath());
}

inline constexpr const char* WriteFailedText = "Writing to the file failed. The file is incomplete.";

// The stream that a grid or a property section is written to or read from:
// the path's own open stream, or a file opened here and closed when done
// (also on failure).
class PathStream
{
public:
    PathStream(Utilities::FilePath& path, const char* mode) : path(path)
    {
        if (path.IsOpen())
            file = path.GetHandle();
        else
        {
            file = path.Open(mode);
            opened = true;
        }
    }
    ~PathStream()
    {
        if (opened)
            path.Close();
    }
    PathStream(const PathStream&) = delete;
    PathStream& operator=(const PathStream&) = delete;

    FILE* Get() const noexcept { return file; }
    bool Opened() const noexcept { return opened; }

private:
    Utilities::FilePath& path;
    FILE* file = nullptr;
    bool opened = false;
};

} // namespace Korvane::Lib3D::Surface::FileBytes
