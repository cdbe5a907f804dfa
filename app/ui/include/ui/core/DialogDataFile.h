#pragma once
// The per-screen saved-values files: screens remember what the user last
// entered in small files of the data folder, "dlgdat<n>.dat", one section
// per screen. Layout (32-bit little-endian): the layout version, a
// directory of 10 entries (section key, offset of its data; key 0 ends the
// directory), then the sections' data, which carries no lengths: each
// screen reads and writes the same fixed sequence of values.
//
// Reading is confined to the screen's own section: a section runs to the
// next section's offset or the end of the file, and a read past it, a
// damaged directory, a foreign version or an implausible value gives "no
// saved values" for that section only. The file is never deleted on read.
// Writing collects the section in memory and, when the object closes,
// rewrites the whole file through a temporary file and a rename, keeping
// every other section as it was, so a grown section or a new layout version
// cannot destroy another screen's values.
#include <cstdint>
#include <string>
#include <vector>

// The folder of the saved-values files, ending with a separator.
std::string GetDialogDataFolder();

class DialogDataFile
{
public:
    static constexpr int kHeaderSize = 84;
    static constexpr int kDirectoryEntries = 10;

    DialogDataFile(const char* folder, int fileNumber, int sectionKey, int layoutVersion, bool readMode);
    ~DialogDataFile();
    DialogDataFile(const DialogDataFile&) = delete;
    DialogDataFile& operator=(const DialogDataFile&) = delete;

    // Reads count items of size bytes and checks them by kind (1 narrow
    // text, 2 and 3 integer, 4 double, other raw); count, or 0 on failure.
    // A value that fails its check is corrected (empty text, 0, 0.0).
    int Read(void* buffer, int size, int count, int kind);
    // Appends count items of size bytes to the section; count, or 0.
    int Write(const void* data, int size, int count);
    // Writes the file now; false when the file could not be replaced. Run
    // by the destructor when not called before.
    bool Close();

    const std::string& Path() const { return m_path; }
    bool HasFailed() const { return m_bFailed; }

private:
    bool LoadExisting(std::vector<uint8_t>& bytes) const;

    std::string m_path;
    int m_nKey = 0;
    int m_nVersion = 0;
    bool m_bRead = true;
    bool m_bFailed = false;
    bool m_bClosed = false;
    // Read mode: the section's bytes and the read position.
    std::vector<uint8_t> m_section;
    std::size_t m_nPosition = 0;
    bool m_bHaveSection = false;
    int m_nValuesChecked = 0;
};
