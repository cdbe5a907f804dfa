#include <cctype>
#include <core/sidefiles/PointNotesFile.h>
#include <cstdio>
#include <fstream>
#include <platform/Files.h>
#include <sys/stat.h>

namespace
{
bool StartsWith(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

std::string BlockName(const std::string& line)
{
    std::string name = line.substr(6);
    const size_t blank = name.find(' ');
    if (blank != std::string::npos)
        name.erase(blank);
    return name;
}

// The text of a note line, or false when the line gives no note.
bool NoteText(const std::string& line, std::string& text)
{
    const size_t keyword = StartsWith(line, "JOBNOTE") ? 7 : 4;
    const std::string rest = line.substr(keyword);
    if (rest.empty() || rest[0] == ',')
        return false;
    const size_t comma = rest.find(',');
    if (comma == std::string::npos)
        return false;
    for (size_t i = 0; i < comma; ++i)
        if (!std::isdigit(static_cast<unsigned char>(rest[i])))
            return false;
    if (comma + 1 >= rest.size())
        return false;
    text = rest.substr(comma + 1);
    return true;
}
} // namespace

std::string PointNotesFile::PathFor(const std::string& crdPath)
{
    const size_t slash = crdPath.find_last_of("/\\");
    const size_t dot = crdPath.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return crdPath + ".not";
    return crdPath.substr(0, dot + 1) + "not";
}

bool PointNotesFile::Exists(const std::string& path)
{
    struct stat st
    {
    };
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PointNotesFile::ReadLines(const std::string& path, std::vector<std::string>& lines, bool& lastHasLineEnd)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Lines are taken whole, however long.
    std::string line;
    lastHasLineEnd = true;
    while (std::getline(in, line))
    {
        lastHasLineEnd = !in.eof();
        lines.push_back(line);
    }
    return true;
}

std::unique_ptr<PointNotes> PointNotesFile::Read(const std::string& path, const PointId& point, int kind,
                                                 int* opened)
{
    std::vector<std::string> lines;
    bool lastHasLineEnd = true;
    const bool ok = ReadLines(path, lines, lastHasLineEnd);
    if (opened)
        *opened = ok ? 1 : 0;
    if (!ok)
        return nullptr;
    std::unique_ptr<PointNotes> result;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (!StartsWith(lines[i], "PT_ID:"))
            continue;
        const std::string name = BlockName(lines[i]);
        if (!point.NameEqualsText(name.c_str()))
            continue;
        result = std::make_unique<PointNotes>();
        result->name = name;
        for (size_t j = i + 1; j < lines.size() && !StartsWith(lines[j], "PT_ID:"); ++j)
        {
            const std::string& line = lines[j];
            const bool isNote = StartsWith(line, "NOTE") || StartsWith(line, "JOBNOTE");
            std::string text;
            if (kind == 1 && !isNote)
                result->texts.push_back(line);
            else if (kind == 0 && isNote && NoteText(line, text))
                result->texts.push_back(text);
        }
    }
    return result;
}

bool PointNotesFile::Delete(const std::string& path, const PointId& point)
{
    std::vector<std::string> lines;
    bool lastHasLineEnd = true;
    if (!point.GetNameChars() || !ReadLines(path, lines, lastHasLineEnd))
        return false;
    const std::string own = std::string("PT_ID:") + point.GetNameChars();
    std::vector<const std::string*> kept;
    bool inBlock = false;
    bool removed = false;
    for (const std::string& line : lines)
    {
        if (StartsWith(line, "PT_ID:"))
            inBlock = line == own;
        if (inBlock)
            removed = true;
        else
            kept.push_back(&line);
    }
    if (!removed)
        return false;
    return Files::ReplaceFile(path,
                              [&](FILE* f)
                              {
                                  for (size_t i = 0; i < kept.size(); ++i)
                                  {
                                      if (std::fputs(kept[i]->c_str(), f) == EOF)
                                          return false;
                                      const bool last = i + 1 == kept.size() && kept[i] == &lines.back();
                                      if ((!last || lastHasLineEnd) && std::fputc('\n', f) == EOF)
                                          return false;
                                  }
                                  return true;
                              });
}
