#pragma once

// Failure of a grid surface or of a text grid file's content.

#include <cstdint>
#include <geoshift/lib3d/utilities/ApplicationException.h>

namespace Korvane::Lib3D::Surface
{

class SurfaceException : public Utilities::Exception::ApplicationException
{
public:
    // 1: grid set-up with a zero scale, or a grid without cells; 2: text grid
    // file too short.
    SurfaceException(const Utilities::WideText& message, int32_t surfaceCode)
        : ApplicationException(message, 1), surfaceCode(surfaceCode)
    {
    }
    ~SurfaceException() override = default;

    int32_t GetSurfaceCode() const noexcept { return surfaceCode; }

private:
    int32_t surfaceCode;
};

} // namespace Korvane::Lib3D::Surface
