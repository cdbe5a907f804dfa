#include <cctype>
#include <core/raw/PointIdAliases.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <strings.h>

namespace
{
std::string Upper(const std::string& text)
{
    std::string out = text.substr(0, 255);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool SameText(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// A pair's text cannot hold the separator or a line break, or it would change the file's lines.
bool Storable(const std::string& text)
{
    return text.find_first_of("|\r\n") == std::string::npos;
}
} // namespace

bool PointIdAliasList::Add(const std::string& alias, const std::string& replacement)
{
    if (alias.empty() || replacement.empty())
        return false;
    m_Pairs.push_back({Upper(alias), Upper(replacement)});
    return true;
}

int PointIdAliasList::Find(const std::string& alias) const
{
    if (alias.empty())
        return -1;
    for (std::size_t i = 0; i < m_Pairs.size(); ++i)
        if (SameText(m_Pairs[i].m_Alias, alias))
            return static_cast<int>(i);
    return -1;
}

int PointIdAliasList::FindPair(const std::string& alias, const std::string& replacement) const
{
    if (alias.empty())
        return -1;
    for (std::size_t i = 0; i < m_Pairs.size(); ++i)
        if (SameText(m_Pairs[i].m_Alias, alias) && SameText(m_Pairs[i].m_Replacement, replacement))
            return static_cast<int>(i);
    return -1;
}

void PointIdAliasList::Replace(int index, const std::string& alias, const std::string& replacement)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_Pairs.size() || alias.empty() ||
        replacement.empty())
        return;
    m_Pairs[static_cast<std::size_t>(index)] = {Upper(alias), Upper(replacement)};
}

void PointIdAliasList::Remove(int index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < m_Pairs.size())
        m_Pairs.erase(m_Pairs.begin() + index);
}

void PointIdAliasList::Load(const std::string& path, int* isStorePt, std::string* f2fFiler, int mode)
{
    m_Pairs.clear();
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in)
        return;
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() <= 1)
            continue;
        const std::size_t bar = line.find('|');
        if (bar == std::string::npos || bar + 1 >= line.size())
            continue;
        const std::string key = line.substr(0, bar);
        const std::string value = line.substr(bar + 1);
        if (key == "is_store_pt")
        {
            if (isStorePt)
                *isStorePt = std::atoi(value.c_str());
            continue;
        }
        if (key == "f2f_filer")
        {
            if (f2fFiler)
                *f2fFiler = value;
            continue;
        }
        if (key.empty() || SameText(key, value))
            continue;
        if (mode == 0 && Find(key) >= 0)
            continue;
        if (mode == 1 && (FindPair(key, value) >= 0 || FindPair(value, key) >= 0))
            continue;
        Add(key, value);
    }
}

ErrorID PointIdAliasList::Save(const std::string& path, const int* isStorePt,
                               const std::string* f2fFiler) const
{
    std::string text;
    for (const PointIdAlias& p : m_Pairs)
        if (!p.m_Alias.empty() && !p.m_Replacement.empty() && Storable(p.m_Alias) &&
            Storable(p.m_Replacement))
            text += p.m_Alias + "|" + p.m_Replacement + "\n";
    if (isStorePt)
        text += "is_store_pt|" + std::to_string(*isStorePt) + "\n";
    if (f2fFiler && !f2fFiler->empty() && Storable(*f2fFiler))
        text += "f2f_filer|" + *f2fFiler + "\n";
    const std::string temporary = path + ".tmp";
    bool ok = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out)
        {
            out << text;
            out.flush();
            ok = static_cast<bool>(out);
        }
    }
    if (ok)
        ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
    {
        std::remove(temporary.c_str());
        return ErrorString(92, String(path.c_str()));
    }
    return ERR_OK;
}
