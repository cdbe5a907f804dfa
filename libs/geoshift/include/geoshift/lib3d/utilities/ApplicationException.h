#pragma once

// The exceptions through which Lib3D reports failures of its grid objects and
// grid files. Each carries a message (already passed through the
// MessageTranslator) and a code, 1 for everything the library throws. A
// handler for ApplicationException (or std::exception) catches them all;
// SurfaceException is in <geoshift/lib3d/surface/SurfaceException.h>.

#include <cstdint>
#include <exception>
#include <geoshift/lib3d/utilities/FilePath.h>
#include <geoshift/lib3d/utilities/WideText.h>

namespace Korvane::Lib3D::Utilities::Exception
{

class ApplicationException : public std::exception
{
public:
    ApplicationException() = default;
    ApplicationException(const WideText& message, int32_t code) : message(message), code(code) {}
    ~ApplicationException() override = default;

    const WideText& GetMessage() const noexcept { return message; }
    int32_t GetCode() const noexcept { return code; }

protected:
    WideText message;
    int32_t code = 0;
};

// Why a file could not be used.
enum InvalidFileReason : int32_t
{
    FileMissing = 2,     // the file to be read does not exist
    FileAlreadyOpen = 3, // the FilePath already holds an open stream
    FileUnreadable = 4,  // cannot be opened as a stream, bad header, stream error
    FileChecksum = 5,    // header checksum mismatch
    FileUnsupported = 6, // version, dimension or layer count not supported
    FileOpenFailed = 8,  // the C library could not open the file
};

class InvalidFileException : public ApplicationException
{
public:
    // The message is the path text until SetMessage replaces it; the stored
    // path never holds a stream.
    InvalidFileException(const FilePath& file, int32_t reason)
        : ApplicationException(file.GetPath(), 1), file(file), reason(reason)
    {
    }
    ~InvalidFileException() override = default;

    void SetMessage(const WideText& text) { message = text; }
    const FilePath& GetFile() const noexcept { return file; }
    int32_t GetReason() const noexcept { return reason; }

private:
    FilePath file;
    int32_t reason;
};

} // namespace Korvane::Lib3D::Utilities::Exception
