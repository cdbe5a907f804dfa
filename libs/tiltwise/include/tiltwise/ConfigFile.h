#pragma once

// CConfigFile: the key-line settings file, 8-bit text in the ANSI code page,
// one "[key]value\r\n" line per setting. A load reads the whole file into
// memory; the reads then search that text. Writes go line by line to a new
// file that replaces the old one when closed, so a save that stops half-way
// leaves the previous file intact.

#include <cstdint>
#include <cstdio>
#include <string>

class CConfigFile
{
public:
    CConfigFile() = default;
    ~CConfigFile();
    CConfigFile(const CConfigFile&) = delete;
    CConfigFile& operator=(const CConfigFile&) = delete;

    // Paths may use "\" or "/".
    bool Load(const std::wstring& path);
    std::wstring FindValue(const std::wstring& key) const;
    bool ReadString(const std::wstring& key, std::wstring& value) const;
    bool ReadInt(const std::wstring& key, int32_t& value) const;
    bool ReadDouble(const std::wstring& key, double& value) const;

    bool OpenForWrite(const std::wstring& path);
    void WriteString(const std::wstring& key, const std::wstring& value);
    void WriteInt(const std::wstring& key, int32_t value);
    void WriteDouble(const std::wstring& key, double value);
    // Completes the save; false when any line or the replacement failed.
    bool Close();

    // The loaded text, and line writing without key brackets, for other
    // one-line files of the library.
    const std::wstring& Content() const { return m_strContent; }
    void WriteRaw(const std::wstring& text) { writeLine(text); }

private:
    void writeLine(const std::wstring& line);

    std::FILE* m_file = nullptr;
    std::string m_path;
    std::string m_tempPath;
    bool m_writeFailed = false;
    std::wstring m_strContent;
};
