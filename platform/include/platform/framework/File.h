#pragma once
// CFile: a binary file opened by name; CArchive: the framework's
// serialisation stream over a CFile.
//
// CFile opens with the framework's mode flags (read, write or both;
// create, keeping the contents with modeNoTruncate). Paths may use "\" as
// separators. Every call reports failure in its result: Read gives the
// bytes read (0 at the end or on error), Write FALSE when not everything
// was written. The share flags are accepted; the system does not lock.
//
// CArchive writes and reads values little-endian with the framework's
// encodings: integers and doubles as their bytes, texts as a length prefix
// followed by UTF-16 characters (texts written by an 8-bit build, without
// the Unicode marker, are read too). Reading past the end or a damaged
// length throws CArchiveException, as callers of the framework expect; a
// length is checked against what the file still holds before anything is
// allocated for it.
#include <cstdint>
#include <platform/framework/RuntimeClass.h>
#include <platform/framework/String.h>
#include <vector>

class CFile
{
public:
    enum OpenFlags : UINT
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition
    {
        begin = 0,
        current = 1,
        end = 2,
    };

    CFile() = default;
    // Opens at once; IsOpen tells whether that worked.
    CFile(LPCWSTR fileName, UINT openFlags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual BOOL Open(LPCWSTR fileName, UINT openFlags);
    virtual void Close();
    // Closes without reporting errors.
    void Abort() { Close(); }
    bool IsOpen() const { return fd_ >= 0; }

    virtual UINT Read(void* buffer, UINT count);
    virtual BOOL Write(const void* buffer, UINT count);
    virtual BOOL Flush();
    // The new position, -1 on failure.
    virtual int64_t Seek(int64_t offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    int64_t SeekToEnd() { return Seek(0, end); }
    int64_t GetPosition() const;
    int64_t GetLength() const;
    virtual BOOL SetLength(int64_t newLength);

    CString GetFilePath() const { return path_; }
    CString GetFileName() const;

    static BOOL Remove(LPCWSTR fileName);
    static BOOL Rename(LPCWSTR oldName, LPCWSTR newName);

private:
    int fd_ = -1;
    CString path_;
};

class CArchiveException
{
public:
    enum Cause
    {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };
    explicit CArchiveException(int cause = none) : m_cause(cause) {}
    int m_cause;
};

class CArchive
{
public:
    enum Mode
    {
        store = 0,
        load = 1,
    };
    CArchive(CFile* file, UINT mode);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsStoring() const { return mode_ == store; }
    BOOL IsLoading() const { return mode_ == load; }
    CFile* GetFile() const { return file_; }
    // Writes what is buffered; throws on a failed write.
    void Flush();
    void Close();

    void Write(const void* buffer, UINT count);
    // Bytes read; fewer than count only at the end of the file.
    UINT Read(void* buffer, UINT count);

    CArchive& operator<<(uint8_t v);
    CArchive& operator<<(uint16_t v);
    CArchive& operator<<(int16_t v);
    CArchive& operator<<(int32_t v);
    CArchive& operator<<(uint32_t v);
    CArchive& operator<<(int64_t v);
    CArchive& operator<<(uint64_t v);
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const CString& v);

    CArchive& operator>>(uint8_t& v);
    CArchive& operator>>(uint16_t& v);
    CArchive& operator>>(int16_t& v);
    CArchive& operator>>(int32_t& v);
    CArchive& operator>>(uint32_t& v);
    CArchive& operator>>(int64_t& v);
    CArchive& operator>>(uint64_t& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(CString& v);

private:
    void Need(void* buffer, UINT count); // reads exactly count or throws
    CFile* file_;
    UINT mode_;
    std::vector<uint8_t> pending_;
};
