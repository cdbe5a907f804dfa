#pragma once
// The listing behind the file selection dialog: the folders and the files
// of the current folder that match the filter, with their icons, sizes,
// types and dates, sorted by name without regard to case (entries with
// equal names keep the order in which they were found).
//
// Names are kept as wide text, so names in any script show and open as
// they are on disk; sizes are 64-bit, so files above 2 GiB show their real
// size.
#include <cstdint>
#include <platform/FindFile.h>
#include <string>
#include <vector>

class FileSelectListing
{
public:
    struct FolderEntry
    {
        std::wstring name;
    };
    struct FileEntry
    {
        std::wstring name;
        int imageIndex = 1;
        uint64_t size = 0;
        std::wstring dateText;
    };

    // Lists folder (a system path) with the filter ("*.crd;*.txt"). Coordinate
    // files whose folder and name equal excludedPath are left out when
    // excluding; the one named markedName gets the marked icon. Folders are
    // always listed; hidden entries never are.
    void Refresh(const std::wstring& folder, const std::wstring& filter, const std::wstring& markedName = L"",
                 bool excludeFile = false, const std::wstring& excludedPath = L"");

    const std::vector<FolderEntry>& Folders() const { return m_folders; }
    const std::vector<FileEntry>& Files() const { return m_files; }
    std::size_t TotalCount() const { return m_folders.size() + m_files.size(); }

    // The icon of a file by its extension (compared in lower case).
    static int ImageIndexForName(const std::wstring& name, const std::wstring& markedName);
    // "0 bytes", "512 bytes", "12.5KB", "3221.225MB".
    static std::wstring SizeText(uint64_t size);
    // Local time as "MM/DD/YYYY h:mm:ss AM"; empty when the time cannot be converted.
    static std::wstring DateText(const FILETIME& lastWrite);
    // The upper-cased extension, a blank and the word for a file; empty
    // without an extension.
    static std::wstring TypeText(const std::wstring& name);
    // A name typed into the dialog, joined to the folder shown. Refused
    // (false) when it is empty, absolute, holds a separator, a drive colon
    // or a ".." component: a typed name always stays in the folder shown.
    static bool ComposeTypedPath(const std::wstring& folder, const std::wstring& typed, std::wstring& path);

private:
    std::vector<FolderEntry> m_folders;
    std::vector<FileEntry> m_files;
};
