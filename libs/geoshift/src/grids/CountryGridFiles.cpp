#include "CountryXYGrids.h"

#include <geoshift/grids/CountryGridFiles.h>

namespace Geoshift
{
CountryGridFiles::CountryGridFiles(const CountryGridFiles& other) : m_count(other.m_count)
{
    for (int i = 0; i < m_count; ++i)
        m_paths[i] = other.m_paths[i];
    CountryXYGrids::Copy(m_grids, other.m_grids, m_count);
}

CountryGridFiles& CountryGridFiles::operator=(const CountryGridFiles& other)
{
    if (this == &other)
        return *this;
    Free();
    m_count = other.m_count;
    for (int i = 0; i < m_count; ++i)
        m_paths[i] = other.m_paths[i];
    CountryXYGrids::Copy(m_grids, other.m_grids, m_count);
    return *this;
}

CountryGridFiles::~CountryGridFiles()
{
    Free();
}

void CountryGridFiles::Free()
{
    CountryXYGrids::Free(m_grids, m_count);
}

ErrorID CountryGridFiles::Open(const char* folder, const char* const* names, Reader reader, bool pathsFirst)
{
    Free();
    if (pathsFirst)
        for (int i = 0; i < m_count; ++i)
            m_paths[i] = CountryXYGrids::PathOf(folder, names[i]);
    const CountryXYGrids::Kind kind =
        reader == Reader::Binary ? CountryXYGrids::Kind::Binary : CountryXYGrids::Kind::ByFile;
    ErrorID result = 0;
    for (int i = 0; i < m_count; ++i)
    {
        if (!pathsFirst)
            m_paths[i] = CountryXYGrids::PathOf(folder, names[i]);
        result = CountryXYGrids::OpenGrid(kind, m_paths[i], m_grids[i]);
        if (result != 0)
            return result;
    }
    return result;
}

void CountryGridFiles::AppendPaths(StringList& paths) const
{
    CountryXYGrids::AppendPaths(m_paths, m_count, paths);
}

bool CountryGridFiles::Loaded() const
{
    for (int i = 0; i < m_count; ++i)
        if (m_grids[i] == nullptr)
            return false;
    return true;
}
} // namespace Geoshift
