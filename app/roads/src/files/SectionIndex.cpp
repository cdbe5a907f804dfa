// The section index: "NAME,path" lines naming the section files (.sct) of a job or road, the
// first one being the section file in use.

#include "core/util/TextHelpers.h"
#include "design/RoadFileWriter.h"
#include "design/RoadTextFile.h"
#include "roads/design/RoadDesignFile.h"
#include "roads/design/RoadRecords.h"
#include "roads/design/SectionRecords.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
std::string Utf8(const String& s)
{
    std::string t = String(s).c_utf8_str();
    std::replace(t.begin(), t.end(), '\\', '/');
    return t;
}

String FromUtf8(const std::string& s)
{
    String out;
    out.AssignUTF8(s.c_str());
    return out;
}

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool EndsWithNoCase(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && Upper(s.substr(s.size() - tail.size())) == Upper(tail);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}
} // namespace

String SectionIndexPath(const String& path)
{
    const std::string p = Utf8(path);
    if (p.size() <= 4)
        return String();
    if (EndsWithNoCase(p, ".xsm"))
        return FromUtf8(p);
    for (const char* ext : {".crdb", ".crd", ".rdf"})
        if (EndsWithNoCase(p, ext))
        {
            const bool lower = std::islower(static_cast<unsigned char>(p.back())) != 0;
            return FromUtf8(p.substr(0, p.size() - std::string(ext).size()) + (lower ? ".xsm" : ".XSM"));
        }
    return String();
}

SectionFileEntry* NewSectionFileEntry()
{
    return new (std::nothrow) SectionFileEntry{};
}

SectionFileEntry* FreeSectionFileEntries(SectionFileEntry* list)
{
    while (list)
    {
        SectionFileEntry* next = list->next;
        FreeSectionFileEntry(list);
        list = next;
    }
    return nullptr;
}

SectionFileEntry* ReadSectionIndex(const String& path)
{
    const String index = SectionIndexPath(path);
    if (index.IsEmpty())
        return nullptr;
    RoadTextFile file(index);
    if (!file.IsOpen())
        return nullptr;
    const String folder = FromUtf8(FolderOf(file.Path()));
    SectionFileEntry* head = nullptr;
    SectionFileEntry** link = &head;
    std::string line;
    RoadTextFile::Result r;
    while ((r = file.ReadLine(line, 1023)) != RoadTextFile::kEnd)
    {
        if (r == RoadTextFile::kTooLong)
        {
            LogRoadFileError("ReadSectionIndex", file.Path(), file.LineNumber(), "line too long");
            continue;
        }
        const std::size_t b = line.find_first_not_of(' ');
        if (b == std::string::npos)
            continue;
        const std::string text = line.substr(b, line.find_last_not_of(' ') - b + 1);
        const std::size_t comma = text.find(',');
        if (comma == std::string::npos)
            continue;
        std::string name = text.substr(0, comma);
        name.erase(name.find_last_not_of(' ') + 1);
        if (name.empty())
            continue;
        std::string value = text.substr(comma + 1);
        value.erase(0, value.find_first_not_of(' '));
        if (value.size() < 5 || !EndsWithNoCase(value, ".sct"))
            continue;
        // Section files are taken relative to the index and only inside its folder.
        const String resolved = ResolveRoadPath(FromUtf8(value), folder, folder);
        if (resolved.IsEmpty())
        {
            LogRoadFileError("ReadSectionIndex", file.Path(), file.LineNumber(),
                             "section file not found inside the index's folder");
            continue;
        }
        const std::string found = Utf8(resolved);
        bool duplicate = false;
        for (const SectionFileEntry* e = head; e && !duplicate; e = e->next)
            duplicate = Upper(e->path) == Upper(found);
        if (duplicate)
            continue;
        SectionFileEntry* e = NewSectionFileEntry();
        if (!e || !SetHeapString(&e->name, Upper(name).c_str(), false) ||
            !SetHeapString(&e->path, found.c_str(), false))
        {
            FreeSectionFileEntries(e);
            return FreeSectionFileEntries(head);
        }
        *link = e;
        link = &e->next;
    }
    return head;
}

void WriteSectionIndex(const String& path, const SectionFileEntry* list)
{
    const String index = SectionIndexPath(path);
    if (index.IsEmpty() || !list)
        return;
    RoadFileWriter out(index);
    if (!out.IsOpen())
        return;
    for (; list; list = list->next)
        if (list->name && list->path)
            out.Printf("%s,%s\n", list->name, list->path);
    out.Commit();
}

int SetCurrentSectionFile(const String& path, const String& sectionPath)
{
    const std::string section = Utf8(sectionPath);
    const String index = SectionIndexPath(path);
    if (section.size() <= 4 || !EndsWithNoCase(section, ".sct") || index.IsEmpty())
        return 0;
    SectionFileEntry* list = ReadSectionIndex(index);
    const SectionFileEntry* current = nullptr;
    for (const SectionFileEntry* e = list; e && !current; e = e->next)
        if (Upper(e->path) == Upper(section))
            current = e;
    RoadFileWriter out(index);
    if (!out.IsOpen())
    {
        FreeSectionFileEntries(list);
        return 0;
    }
    if (current)
        out.Printf("%s,%s\n", current->name, current->path);
    else
        out.Printf("%s,%s\n", Upper(fs::path(section).stem().string()).c_str(), section.c_str());
    for (const SectionFileEntry* e = list; e; e = e->next)
        if (e != current && e->name && e->path)
            out.Printf("%s,%s\n", e->name, e->path);
    FreeSectionFileEntries(list);
    return out.Commit() ? 1 : 0;
}

int CheckSectionFiles(const SectionFileEntry* list)
{
    if (!list)
        return 1;
    for (; list; list = list->next)
    {
        std::error_code ec;
        if (!list->path || !fs::is_regular_file(list->path, ec) || fs::file_size(list->path, ec) == 0 || ec)
            return 2;
    }
    return 0;
}

void DeleteRoadTempFiles(const String& jobPath)
{
    const std::string folder = Utf8(JobRoadFolder(jobPath));
    std::error_code ec;
    for (const char* name : {"$rdf$.rdf", "$rdf$.xsm"})
        fs::remove(folder + name, ec);
}
