#include <basekit/CStringHelpers.h>
#include <cctype>
#include <core/sidefiles/PointLinkFile.h>
#include <core/util/BufferedTextFile.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <platform/Files.h>
#include <vector>

std::string PointLinkFilePath(const std::string& crdPath)
{
    std::string path = crdPath;
    for (char& c : path)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* ext : {".CRDB", ".CRD"})
    {
        const size_t n = std::strlen(ext);
        if (path.size() >= n && path.compare(path.size() - n, n, ext) == 0)
        {
            path.erase(path.size() - n);
            break;
        }
    }
    // Only the file name is upper-cased; existing folder names keep their spelling.
    const size_t slash = crdPath.find_last_of("/\\");
    if (slash != std::string::npos)
        path.replace(0, slash + 1, crdPath.substr(0, slash + 1));
    return path + ".VTT";
}

bool RemovePointLinkRecords(const std::string& vttPath, const char* text, bool single, const CrdFile& crd,
                            const CrdStatusText& status)
{
    BufferedTextFile in;
    if (!text || in.Open(vttPath.c_str(), true, 1, false) != 1)
        return false;
    std::vector<std::string> kept;
    bool removedAny = false;
    bool skipping = false;
    bool examine = true;
    char buffer[1024];
    for (;;)
    {
        char* holder = nullptr;
        int holderSize = 0;
        const int r = in.ReadLine(buffer, sizeof buffer, true, &holder, &holderSize);
        // Lines are taken whole, however long.
        std::string line = r == -2 ? (holder ? std::string(holder) : std::string()) : std::string(buffer);
        std::free(holder);
        if (r == -1 && line.empty())
            break;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (!line.empty())
        {
            if (examine && line.rfind("PT_ID:", 0) == 0 && line.rfind("PT_ID:RANGEPTS", 0) != 0)
            {
                const size_t blank = line.find(' ', 6);
                if (blank != std::string::npos)
                {
                    const std::string name = line.substr(6, blank - 6);
                    if ((name.size() >= 2 && name[0] == '-') || name.size() >= 10)
                        skipping = false;
                    else if (single)
                    {
                        const bool match = stricmp(name.c_str(), text) == 0;
                        if (!match && skipping)
                        {
                            // Only the first matching record goes.
                            skipping = false;
                            examine = false;
                        }
                        else
                            skipping = match;
                    }
                    else
                        skipping = crd.IsNameInPointList(name.c_str(), text, -1, 0) != 0;
                }
            }
            if (skipping)
            {
                removedAny = true;
                if (status && line.rfind("PT_ID:", 0) == 0 && line.rfind("PT_ID:RANGEPTS", 0) != 0)
                    status(String(line.substr(6, line.find(' ', 6) - 6).c_str()));
            }
            else
                kept.push_back(line);
        }
        if (r == -1)
            break;
    }
    const char* lineEnd = in.LineStyle() == 1 ? "\n" : "\r\n";
    in.Close();
    if (!removedAny)
        return false;
    // The file is replaced in one step: it is never deleted before its new content is complete.
    return Files::ReplaceFile(vttPath,
                              [&](FILE* f)
                              {
                                  for (const std::string& l : kept)
                                      if (std::fputs(l.c_str(), f) == EOF || std::fputs(lineEnd, f) == EOF)
                                          return false;
                                  return true;
                              });
}
