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

int PointNotesFile::Write(const std::string& path, const PointId& point, const std::string& text)
{
    if (!point.GetNameChars() || !*point.GetNameChars())
        return -1;
    std::vector<std::string> lines;
    bool lastHasLineEnd = true;
    if (Exists(path) && !ReadLines(path, lines, lastHasLineEnd))
        return -1;
    std::vector<std::string> notes;
    {
        // Every line break ends a note: a note can never start a line of its own.
        size_t start = 0;
        while (start <= text.size() && !text.empty())
        {
            const size_t end = text.find('\n', start);
            std::string piece =
                text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!piece.empty() && piece.back() == '\r')
                piece.pop_back();
            if (piece.size() > 499)
                piece.resize(499);
            notes.push_back(piece);
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    std::unique_ptr<PointNotes> others = Read(path, point, 1, nullptr);
    const std::string own = std::string("PT_ID:") + point.GetNameChars();
    std::vector<std::string> out;
    auto writeBlock = [&]
    {
        for (size_t i = 0; i < notes.size(); ++i)
            out.push_back("NOTE" + std::to_string(i + 1) + "," + notes[i]);
        if (others)
            for (const std::string& o : others->texts)
                if (!o.empty())
                    out.push_back(o);
    };
    bool found = false;
    bool skipping = false;
    for (const std::string& line : lines)
    {
        if (StartsWith(line, "PT_ID:"))
        {
            if (line == own)
            {
                if (!found)
                {
                    out.push_back(line);
                    writeBlock();
                    found = true;
                }
                skipping = true;
                continue;
            }
            skipping = false;
        }
        if (!skipping)
            out.push_back(line);
    }
    if (!found)
    {
        out.push_back(own);
        writeBlock();
    }
    const bool ok =
        Files::ReplaceFile(path,
                           [&](FILE* f)
                           {
                               for (const std::string& l : out)
                                   if (std::fputs(l.c_str(), f) == EOF || std::fputc('\n', f) == EOF)
                                       return false;
                               return true;
                           });
    return ok ? 1 : -1;
}

int PointNotesFile::Summaries(const std::string& path, const std::vector<PointId>& points,
                              std::vector<std::string>& summaries)
{
    if (points.empty())
        return 0;
    std::vector<std::string> lines;
    bool lastHasLineEnd = true;
    if (!ReadLines(path, lines, lastHasLineEnd))
        return 0;
    if (summaries.size() < points.size())
        summaries.resize(points.size());
    auto trim = [](const std::string& s)
    {
        const size_t b = s.find_first_not_of(" \t\r\n");
        return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
    };
    long current = -1;
    std::string summary;
    auto store = [&]
    {
        if (current >= 0)
            summaries[static_cast<size_t>(current)] = summary;
    };
    for (const std::string& raw : lines)
    {
        const std::string line = trim(raw);
        if (line.empty())
            continue;
        if (StartsWith(line, "PT_ID:"))
        {
            store();
            current = -1;
            summary.clear();
            const std::string name = line.substr(line.find_first_not_of(' ', 6) == std::string::npos
                                                     ? line.size()
                                                     : line.find_first_not_of(' ', 6));
            for (size_t i = 0; i < points.size(); ++i)
                if (points[i].NameEqualsText(name.c_str()))
                {
                    current = static_cast<long>(i);
                    break;
                }
            continue;
        }
        if (current < 0 || line.size() > 79 || !(StartsWith(line, "NOTE") || StartsWith(line, "JOBNOTE")))
            continue;
        const size_t comma = line.find(',');
        if (comma == std::string::npos)
            continue;
        const std::string note = trim(line.substr(comma + 1));
        if (note.empty())
            continue;
        if (summary.size() + note.size() <= 76)
            summary += (summary.empty() ? "" : " | ") + note;
        else if (summary.size() < 76)
            summary += " | " + note.substr(0, 76 - summary.size());
    }
    store();
    return 1;
}
