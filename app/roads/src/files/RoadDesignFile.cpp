#include "roads/design/RoadDesignFile.h"

#include "design/RoadFileWriter.h"
#include "design/RoadTextFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace
{
const char* const kKeys[8] = {"CLFILE",  "PROFILE", "TPLFILE", "SUPFILE",
                              "TPTFILE", "TGTFILE", "SCTFILE", "XSMFILE"};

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

bool IsPlainFile(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(p, ec) && p.filename().string().rfind('.', 0) != 0;
}

// Slot of a key for a kind when reading; -1 when the kind does not read it.
int ReadSlot(const std::string& key, int kind)
{
    if (key == "CLFILE")
        return 0;
    const bool k023 = kind == 0 || kind == 2 || kind == 3;
    if (key == "PROFILE" && k023)
        return 1;
    if (kind == 0)
        for (int s = 2; s <= 5; ++s)
            if (key == kKeys[s])
                return s;
    if (key == "SCTFILE" && (kind == 1 || kind == 2))
        return 6;
    if (key == "XSMFILE" && kind == 3)
        return 7;
    return -1;
}

bool Managed(const std::string& key, int kind)
{
    if (key == "CLFILE")
        return true;
    const bool k023 = kind == 0 || kind == 2 || kind == 3;
    if (key == "PROFILE")
        return k023;
    if (key == "TPLFILE" || key == "SUPFILE" || key == "TPTFILE" || key == "TGTFILE")
        return kind == 0;
    if (key == "SCTFILE")
        return kind == 1 || kind == 2 || kind == 3;
    if (key == "XSMFILE")
        return kind == 3;
    return false;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool Inside(const fs::path& p, const fs::path& root)
{
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(p, ec);
    if (ec)
        return false;
    const fs::path r = fs::weakly_canonical(root, ec);
    if (ec)
        return false;
    auto ai = a.begin();
    for (auto ri = r.begin(); ri != r.end(); ++ri, ++ai)
    {
        if (ri->empty())
            continue;
        if (ai == a.end() || *ai != *ri)
            return false;
    }
    return true;
}
} // namespace

String JobRoadFolder(const String& jobPath)
{
    const std::string p = Utf8(jobPath);
    const std::size_t slash = p.rfind('/');
    std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name = name.substr(0, dot);
    const std::string folder = slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
    return FromUtf8(folder + "QXRNF/" + name + "/");
}

String ResolveRoadPath(const String& value, const String& baseFolder, const String& rootFolder)
{
    const std::string v = Utf8(value);
    if (v.empty())
        return String();
    fs::path p(v);
    if (p.is_relative())
        p = fs::path(Utf8(baseFolder)) / p;
    p = p.lexically_normal();
    const fs::path root = fs::path(Utf8(rootFolder)).lexically_normal();
    if (!Inside(p, root))
        return String();
    if (IsPlainFile(p))
        return FromUtf8(p.string());
    // The device's file names are case-blind: find the one spelling that exists.
    std::error_code ec;
    const std::string wanted = Upper(p.filename().string());
    for (const auto& entry : fs::directory_iterator(p.parent_path(), ec))
        if (Upper(entry.path().filename().string()) == wanted && IsPlainFile(entry.path()) &&
            Inside(entry.path(), root))
            return FromUtf8(entry.path().string());
    return String();
}

bool ReadDesignFileKeys(const String& path, int kind, const String& defaultName, DesignFileNames& names)
{
    names.fill(defaultName);
    RoadTextFile file(path);
    if (!file.IsOpen())
        return false;
    const String folder = FromUtf8(FolderOf(file.Path()));
    std::string line;
    RoadTextFile::Result r;
    while ((r = file.ReadLine(line, 1022)) != RoadTextFile::kEnd)
    {
        if (r == RoadTextFile::kTooLong)
        {
            LogRoadFileError("ReadDesignFileKeys", file.Path(), file.LineNumber(), "line too long");
            continue;
        }
        const std::size_t b = line.find_first_not_of(' ');
        if (b == std::string::npos)
            continue;
        const std::string text = line.substr(b, line.find_last_not_of(' ') - b + 1);
        const std::size_t eq = text.find('=');
        if (eq == std::string::npos)
            continue;
        const int slot = ReadSlot(Upper(text.substr(0, eq)), kind);
        if (slot < 0)
            continue;
        const String resolved = ResolveRoadPath(FromUtf8(text.substr(eq + 1)), folder, folder);
        if (resolved.IsEmpty())
        {
            LogRoadFileError("ReadDesignFileKeys", file.Path(), file.LineNumber(),
                             "named file not found inside the road folder");
            continue;
        }
        names[static_cast<std::size_t>(slot)] = resolved;
    }
    return true;
}

namespace
{
// A key line for a name whose file can be read; nothing for an empty name or a missing file, so
// that a road design file never names a file that is not there.
void AppendDesignKeyLine(std::vector<std::string>& lines, const String& name, const char* key)
{
    const std::string text = Utf8(name);
    if (!text.empty() && IsPlainFile(text))
        lines.push_back(std::string(key) + text);
}
} // namespace

void WriteDesignFileKeys(const String& path, int kind, const DesignFileNames& names)
{
    std::vector<std::string> lines;
    {
        RoadTextFile file(path);
        std::string line;
        RoadTextFile::Result r;
        while (file.IsOpen() && (r = file.ReadLine(line, 1022)) != RoadTextFile::kEnd)
        {
            if (r == RoadTextFile::kTooLong)
                continue;
            const std::size_t b = line.find_first_not_of(' ');
            if (b == std::string::npos)
                continue;
            const std::size_t eq = line.find('=');
            if (eq == std::string::npos)
                continue;
            if (!Managed(Upper(line.substr(b, eq - b)), kind))
                lines.push_back(line);
        }
    }
    auto append = [&](std::size_t slot)
    { AppendDesignKeyLine(lines, names[slot], (std::string(kKeys[slot]) + "=").c_str()); };
    append(0);
    if (kind == 0 || kind == 2 || kind == 3)
        append(1);
    if (kind == 0)
        for (std::size_t s = 2; s <= 5; ++s)
            append(s);
    if (kind == 1 || kind == 2 || kind == 3)
        append(6);
    if (kind == 3)
        append(7);
    RoadFileWriter out(path);
    if (!out.IsOpen())
        return;
    for (const std::string& l : lines)
        out.Printf("%s\n", l.c_str());
    out.Commit();
}

int ReadRoadDesignFile(int kind, const String& defaultName, String& centerline, String& profile,
                       String& third, String& fourth, String& fifth, String& sixth, const String& path)
{
    if (kind != 0 && kind != 2 && kind != 3)
        return 0;
    DesignFileNames n;
    const bool ok = ReadDesignFileKeys(path, kind, defaultName, n);
    centerline = n[0];
    profile = n[1];
    if (kind == 0)
    {
        third = n[2];
        fourth = n[3];
        fifth = n[4];
        sixth = n[5];
    }
    else
    {
        third = kind == 2 ? n[6] : n[7];
    }
    return ok ? 1 : 0;
}

void WriteRoadDesignFile(int kind, const String& n1, const String& n2, const String& n3, const String& n4,
                         const String& n5, const String& n6, const String& path)
{
    if (kind != 0 && kind != 2 && kind != 3)
        return;
    DesignFileNames n;
    n[0] = n1;
    n[1] = n2;
    if (kind == 0)
    {
        n[2] = n3;
        n[3] = n4;
        n[4] = n5;
        n[5] = n6;
    }
    else if (kind == 2)
    {
        n[6] = n3;
        n[7] = n4;
    }
    else
    {
        n[7] = n3;
        n[6] = n4;
    }
    WriteDesignFileKeys(path, kind, n);
}

bool ReadJobRoadDesignFile(RoadDesign*, const char* jobPath, const String& defaultName, String& centerline,
                           String& profile, String& third, String& fourth, String& fifth, String& tpc,
                           String& tpp, String& sixth, int kind)
{
    if (!jobPath || !*jobPath)
        return false;
    const std::string folder = Utf8(JobRoadFolder(FromUtf8(jobPath)));
    const std::string design = folder + "$rdf$.rdf";
    if (!IsPlainFile(design))
        return false;
    fourth = fifth = tpc = tpp = sixth = String();
    const int ok = ReadRoadDesignFile(kind, defaultName, centerline, profile, third, fourth, fifth, sixth,
                                      FromUtf8(design));
    if (ok)
    {
        std::string base = Utf8(centerline);
        const std::size_t dot = base.rfind('.');
        if (dot != std::string::npos && base.find('/', dot) == std::string::npos)
            base = base.substr(0, dot);
        const String root = FromUtf8(folder);
        for (auto [ext, out] :
             {std::pair<const char*, String*>{".tpc", &tpc}, {".tpp", &tpp}, {".tgt", &sixth}})
        {
            const String found = ResolveRoadPath(FromUtf8(base + ext), root, root);
            if (!found.IsEmpty())
                *out = found;
        }
    }
    return ok != 0;
}

bool WriteJobRoadDesignFile(RoadDesign*, int sectionRoad, const String& roadName, const char* jobPath,
                            int collectSubgradeSections)
{
    if (!jobPath || !*jobPath)
        return false;
    const String folderText = JobRoadFolder(FromUtf8(jobPath));
    const std::string folder = Utf8(folderText);
    const std::string road = Utf8(roadName);
    // The road's name is a name in the folder, never a way out of it.
    if (road.empty() || road.find('/') != std::string::npos || road == "." || road == "..")
        return false;
    auto find = [&](const char* ext)
    { return ResolveRoadPath(FromUtf8(road + ext), folderText, folderText); };
    const String cl = find(".cl");
    const String pro = find(".pro");
    const String sup = find(".sup");
    const String design = FromUtf8(folder + "$rdf$.rdf");
    if (!sectionRoad)
    {
        String tpl = find(".tsf");
        if (tpl.IsEmpty())
            tpl = find(".tpl");
        WriteRoadDesignFile(0, cl, pro, tpl, sup, String(), String(), design);
        return !cl.IsEmpty() && !pro.IsEmpty() && !tpl.IsEmpty();
    }
    if (!collectSubgradeSections)
    {
        const String sct = find(".sct");
        DesignFileNames n;
        n[0] = cl;
        n[1] = pro;
        n[6] = sct;
        // The section file is also made the one in use of the folder's own index.
        const String index = FromUtf8(folder + "$rdf$$.xsm");
        if (!sct.IsEmpty() && SetCurrentSectionFile(index, sct))
            n[7] = index;
        WriteDesignFileKeys(design, 2, n);
        return !cl.IsEmpty() && !pro.IsEmpty() && !sct.IsEmpty();
    }
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return false;
    std::vector<std::string> sections;
    for (const auto& entry : fs::directory_iterator(folder, ec))
    {
        const std::string file = entry.path().filename().string();
        if (!IsPlainFile(entry.path()) || Upper(entry.path().extension().string()) != ".SCT")
            continue;
        const std::string base = Upper(entry.path().stem().string());
        // The road's own section file and its subgrade section files "SUBn_ROAD".
        const bool own = base == road;
        const bool sub = base.size() == road.size() + 5 && base.rfind("SUB", 0) == 0 &&
                         std::isdigit(static_cast<unsigned char>(base[3])) && base[4] == '_' &&
                         base.compare(5, std::string::npos, road) == 0;
        if ((own || sub) &&
            std::find(sections.begin(), sections.end(), entry.path().string()) == sections.end())
            sections.push_back(entry.path().string());
    }
    std::sort(sections.begin(), sections.end());
    String index;
    String first;
    if (!sections.empty())
    {
        const String indexPath = FromUtf8(folder + "$rdf$.xsm");
        RoadFileWriter out(indexPath);
        if (out.IsOpen())
        {
            for (const std::string& s : sections)
                out.Printf("%s,%s\n", fs::path(s).stem().string().c_str(), s.c_str());
            if (out.Commit())
            {
                index = indexPath;
                first = FromUtf8(sections.front());
            }
        }
    }
    WriteRoadDesignFile(3, cl, pro, index, first, String(), String(), design);
    return !cl.IsEmpty() && !pro.IsEmpty() && !sections.empty();
}
