#pragma once

// The Finnish YKJ grid correction: easting and northing corrections from
// "YKJN_dEast.grd" and "YKJN_dNorth.grd" (the south grids "YKJS_...") turn
// projected coordinates into the uniform coordinate system YKJ (KKJ zone 3);
// when the coordinate system names another KKJ zone (the last character of
// its datum name, 0 to 5), the YKJ result is re-projected into that zone.
// The way back converts into YKJ and removes the corrections found by one
// fixed-point step; outside the grids it removes nothing and reports no
// failure.
//
// The KKJ zones are Gauss-Krüger projections of the International 1924
// ellipsoid (a 6378388, f 1/297) with scale 1 on central meridians 18, 21,
// ..., 33 degrees and false eastings z x 1000000 + 500000, computed by
// Krüger's series to the fourth power of the third flattening (well under a
// millimetre within a zone).

#include <basekit/String.h>
#include <geoshift/grids/GridFileXYGridAdjustmentTransformer.h>
#include <string>

namespace Geoshift
{
class FinnishXYGridAdjustmentTransformer : public GridFileXYGridAdjustmentTransformer
{
public:
    FinnishXYGridAdjustmentTransformer() = default;
    // zoneName: the coordinate system's datum name; northGrids false selects
    // the south grids.
    FinnishXYGridAdjustmentTransformer(const String& zoneName, bool northGrids);
    FinnishXYGridAdjustmentTransformer(const FinnishXYGridAdjustmentTransformer& other);
    FinnishXYGridAdjustmentTransformer& operator=(const FinnishXYGridAdjustmentTransformer& other);
    ~FinnishXYGridAdjustmentTransformer() override;

    GridToGridTransformer* Clone() const override;
    // The grids' result: 0; 65 outside a grid (that coordinate uncorrected,
    // its flag raised); 20 without grids; 30 for a position that is not finite.
    ErrorID Transform(double x, double y, double z, bool orthometric, double& outX, double& outY,
                      double& outZ, IntermediateValues* values) override;
    // 0, or 30 for a position that is not finite.
    ErrorID InverseTransform(double x, double y, double z, bool orthometric, double& outX, double& outY,
                             double& outZ, IntermediateValues* values) override;
    String GetGridName() const override;
    void GetGridFilePaths(StringList& paths) const override;

    // The grids in folder (followed directly by the file names). The first
    // failing Open result, else 0.
    ErrorID Init(const char* folder);
    // Frees the grids; the paths stay.
    void Cleanup();

    // Central meridian (radians) and false easting of KKJ zone z.
    static void KkjZoneConstants(int zone, double& centralMeridian, double& falseEasting);
    static void KkjGeodeticToGrid(double latitude, double longitude, int zone, double& northing,
                                  double& easting);
    // iterations is held to 1 .. 5.
    static void KkjGridToGeodetic(double northing, double easting, int zone, int iterations, double& latitude,
                                  double& longitude);

    String m_zoneName;
    bool m_northGrids = true;

private:
    int setKkjZone() const;
    void CopyGrids(const FinnishXYGridAdjustmentTransformer& other);

    std::string m_eastPath;
    std::string m_northPath;
    GridFile* m_eastGrid = nullptr;
    GridFile* m_northGrid = nullptr;
};
} // namespace Geoshift
