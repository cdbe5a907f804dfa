// The library's process-wide objects, built while the library is loaded so
// that no set-up call is needed: the block allocator, the ".grd" and ".bgrd"
// grid file types and the message translator. At unload the translator goes
// first (it was completed last); the file types last until the process ends.

#include <geoshift/lib3d/surface/GridFileType.h>
#include <geoshift/lib3d/utilities/StatusLog.h>
#include <geoshift/lib3d/utilities/VirtualBlockAllocator.h>

namespace Korvane::Lib3D::Surface
{

namespace
{

struct LibraryStartup
{
    LibraryStartup()
    {
        GetSmallBlockAllocator();
        grdFileTypeRegistered = RegisterGrdFileType();
        bgrdFileTypeRegistered = RegisterBgrdFileType();
        Utilities::GetMessageTranslator();
    }

    int grdFileTypeRegistered = 0;
    int bgrdFileTypeRegistered = 0;
};

const LibraryStartup libraryStartup;

} // namespace

} // namespace Korvane::Lib3D::Surface
