#include <geoshift/lib3d/surface/BgrdFile.h>
#include <geoshift/lib3d/surface/GrdFile.h>
#include <geoshift/lib3d/surface/GridFileType.h>

namespace Korvane::Lib3D::Surface
{

namespace
{
// Filled while the library loads, before other threads can use them.
GridFileType* grdFileType = nullptr;
GridFileType* bgrdFileType = nullptr;
} // namespace

GridFileTypeMap& GridFileTypeTable()
{
    static GridFileTypeMap* table = new GridFileTypeMap;
    return *table;
}

GridFileType* FindGridFileType(const FilePath& path)
{
    GridFileTypeMap& table = GridFileTypeTable();
    const auto found = table.find(path.GetComponents(FilePath::Extension));
    return found == table.end() ? nullptr : found->second;
}

ExtensionFileType::ExtensionFileType(const WideText& extensionIn) : extension(extensionIn)
{
    GridFileTypeMap& table = GridFileTypeTable();
    // A key that differs only in letter case is the same key; the newer type
    // takes its place under the newer spelling.
    table.erase(extension);
    table[extension] = this;
}

bool ExtensionFileType::Handles(const FilePath& path) const
{
    return path.GetComponents(FilePath::Extension).EqualsNoCase(extension);
}

GrdFileType::GrdFileType() : ExtensionFileType(WideText(".grd")) {}

std::unique_ptr<GridSurface> GrdFileType::Read(FilePath& path, StatusLog& log)
{
    return NewGridFromGrdFile(path, log);
}

int GrdFileType::Write(FilePath& path, GridSurface& grid, StatusLog& log)
{
    return WriteGrdFile(path, grid, log) ? 1 : 0;
}

BgrdFileType::BgrdFileType() : ExtensionFileType(WideText(".bgrd")) {}

std::unique_ptr<GridSurface> BgrdFileType::Read(FilePath& path, StatusLog& log)
{
    return NewGridFromBgrdFile(path, log);
}

int BgrdFileType::Write(FilePath& path, GridSurface& grid, StatusLog& log)
{
    WriteBgrdFile(path, grid, log);
    return 1;
}

int RegisterGrdFileType()
{
    if (grdFileType != nullptr)
        return 0;
    grdFileType = new GrdFileType;
    return 1;
}

int RegisterBgrdFileType()
{
    if (bgrdFileType != nullptr)
        return 0;
    bgrdFileType = new BgrdFileType;
    return 1;
}

} // namespace Korvane::Lib3D::Surface
