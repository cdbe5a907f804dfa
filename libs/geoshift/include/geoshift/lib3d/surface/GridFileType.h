#pragma once

// Grid file formats by file extension: each format is a file type object that
// reads a grid file into a new GridSurface and writes one back, and all types
// stand in one process-wide table keyed by extension (letter case ignored).
// The ".grd" (text grid) and ".bgrd" (binary grid) types are registered when
// the library is loaded and last until the process ends.

#include <cstdint>
#include <geoshift/lib3d/surface/GridSurface.h>
#include <geoshift/lib3d/utilities/FilePath.h>
#include <geoshift/lib3d/utilities/StatusLog.h>
#include <geoshift/lib3d/utilities/WideText.h>
#include <map>
#include <memory>

namespace Korvane::Lib3D::Surface
{

using Utilities::StatusLog;

class GridFileType
{
public:
    virtual ~GridFileType() = default;
    // A new grid read from the file; throws as the format's reader does.
    virtual std::unique_ptr<GridSurface> Read(FilePath& path, StatusLog& log) = 0;
    // Nonzero on success; throws as the format's writer does.
    virtual int Write(FilePath& path, GridSurface& grid, StatusLog& log) = 0;
    // Whether the path names a file of this type.
    virtual bool Handles(const FilePath& path) const = 0;
};

// A type chosen by the path's extension. Constructing one enters it in the
// table, in place of an earlier type of the same extension.
class ExtensionFileType : public GridFileType
{
public:
    // The extension with its leading '.'.
    explicit ExtensionFileType(const WideText& extension);
    bool Handles(const FilePath& path) const override;
    const WideText& GetExtension() const noexcept { return extension; }

protected:
    WideText extension;
};

class GrdFileType : public ExtensionFileType
{
public:
    GrdFileType();
    std::unique_ptr<GridSurface> Read(FilePath& path, StatusLog& log) override;
    int Write(FilePath& path, GridSurface& grid, StatusLog& log) override;
};

class BgrdFileType : public ExtensionFileType
{
public:
    BgrdFileType();
    std::unique_ptr<GridSurface> Read(FilePath& path, StatusLog& log) override;
    int Write(FilePath& path, GridSurface& grid, StatusLog& log) override;
};

using GridFileTypeMap = std::map<WideText, GridFileType*, Utilities::WideTextKeyLess>;

// The process-wide table of types by extension (it does not own them).
GridFileTypeMap& GridFileTypeTable();
// The type registered for the path's extension, or null.
GridFileType* FindGridFileType(const FilePath& path);

// 1 when this call created and registered the type, 0 when it existed.
int RegisterGrdFileType();
int RegisterBgrdFileType();

} // namespace Korvane::Lib3D::Surface
