#pragma once

// The geoid step: turns ellipsoidal heights into heights above a geoid model
// and back, with the separation N (ellipsoidal height = orthometric height +
// N) interpolated from one grid file whose x axis is east longitude and y
// axis latitude, both in degrees. Longitudes are taken into the grid's range
// (0..360 and beyond): after Init the grid's western bound is never negative.

#include <basekit/StringList.h>
#include <geoshift/engine/PositionTransformer.h>
#include <geoshift/grids/GridFile.h>
#include <string>

namespace Geoshift
{
class GeoidTransformer : public GeodeticToGeodeticTransformer
{
public:
    GeoidTransformer();
    GeoidTransformer(const GeoidTransformer& other);
    GeoidTransformer& operator=(const GeoidTransformer& other);
    ~GeoidTransformer() override;

    // Height out = height - N; the orthometric flag is set. 0, or the
    // lookup's error (the height passing through), or the init status when
    // no grid is held (436 before any Init).
    ErrorID Transform(double latitude, double longitude, double height, bool& orthometric,
                      double& outLatitude, double& outLongitude, double& outHeight,
                      IntermediateValues* values) override;
    // Height out = height + N; otherwise as Transform.
    ErrorID InverseTransform(double latitude, double longitude, double height, bool& orthometric,
                             double& outLatitude, double& outLongitude, double& outHeight,
                             IntermediateValues* values) override;
    GeodeticToGeodeticTransformer* Clone() const override;
    // Appends the geoid path when it is not empty.
    virtual void GetGridFilePaths(StringList& paths) const;

    // Opens the geoid grid (not again when the same path is open): 0; 20 for
    // a null path; 25 when no grid object fits the file; or what the grid's
    // Open gives.
    ErrorID Init(const char* path, GridInterpMethod method);
    // Frees the grid; the path stays.
    void Cleanup();
    bool IsInited() const { return m_grid != nullptr; }
    std::string GetGeoidPath() const { return m_geoid_path; }
    // The grid's bounds in radians (west, east, south, north): 0, or 20 with
    // all four 0 when no grid is held.
    ErrorID GetBounds(double& west, double& east, double& south, double& north) const;
    // N at a position in radians; values (may be null) receives where the
    // grid was read, N and the grid's bounds.
    ErrorID GetGeoidSeparation(double latitude, double longitude, double& separation,
                               IntermediateValues* values);

private:
    GridInterpMethod m_method = GIM_BILINEAR;
    std::string m_geoid_path;
    GridFile* m_grid = nullptr;
    ErrorID m_init_status = 436;
};
} // namespace Geoshift
