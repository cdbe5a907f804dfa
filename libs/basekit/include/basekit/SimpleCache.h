// Byte caches for streams that go to files in large blocks.
//
// SimpleCache gathers bytes in a buffer that its caller provides and can write
// them to an open C stream as one block. SimpleFileCache uses it to log a stream
// (raw receiver data, for example) to a file: the bytes wait in a 64000-byte
// buffer of its own and the file is opened only when the cache is full, flushed
// or ended, so between writes other code may read the file. Bytes reach the file
// in the order they were written.
//
// Neither class takes a lock; the owner serialises their use.
#pragma once

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <cstdint>

class SimpleCache
{
public:
    SimpleCache();
    // The buffer stays the caller's; it must outlive the cache.
    SimpleCache(unsigned char* buffer, unsigned capacity);
    SimpleCache(const SimpleCache& other) = default;
    SimpleCache& operator=(const SimpleCache& other) = default;
    virtual ~SimpleCache();

    // Appends n bytes; 161 (not recorded) when they do not fit.
    virtual ErrorID Add(const unsigned char* data, unsigned n);

    // Takes a new buffer and empties the cache.
    void SetLogCache(unsigned char* buffer, unsigned capacity);
    // Writes the cached bytes to file (an open FILE*) as one block and empties
    // the cache whatever the outcome; 24 when the block was not written.
    ErrorID FlushToFile(void* file);
    // Empties the cache without writing.
    void Flush() { m_fill = 0; }
    bool IsValid() const { return m_buffer != nullptr; }
    unsigned BytesCached() const { return m_fill; }

protected:
    unsigned char* m_buffer;
    uint32_t m_capacity;
    uint32_t m_fill;
};

class SimpleFileCache : public SimpleCache
{
public:
    SimpleFileCache();
    // A copy gets a buffer of its own holding the same cached bytes.
    SimpleFileCache(const SimpleFileCache& other);
    SimpleFileCache& operator=(const SimpleFileCache& other);
    ~SimpleFileCache() override;

    // Checks that path can be opened for appending, keeps it and empties the
    // cache. Bytes still cached for an earlier path are written there first.
    ErrorID Start(const String& path);
    bool IsStarted() const { return m_started; }
    // Caches data; when the cache is full, writes the cached bytes and then data
    // to the file. 302 (not recorded) before Start.
    ErrorID Write(const unsigned char* data, unsigned n);
    using SimpleCache::FlushToFile;
    // Writes the cached bytes to the file; 90 (not recorded) without a path or
    // when the file cannot be opened.
    ErrorID FlushToFile();
    // Flushes and stops.
    ErrorID End();
    String GetFilePath() const { return m_path; }
    // The part after the last path separator, or the whole path.
    String GetFileName() const;

private:
    void CopyFrom(const SimpleFileCache& other);

    bool m_started;
    String m_path;
    unsigned char* m_ownBuffer;
    uint32_t m_ownSize;
};
