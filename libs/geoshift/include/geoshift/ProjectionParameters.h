#pragma once

// The complete description of a coordinate system for the transformation
// engine: the local datum with its ellipsoid, the seven- or ten-parameter
// shift from that datum to WGS84, the map projection with all of its
// parameters, the vertical datum, a residual-grid adjustment and the EPSG
// code; plus the projection types with their names.
//
// The job's settings file stores each member under its own name as the key,
// so the member names are part of that file format. Angles are in degrees,
// lengths in metres, the shift's rotations in arc-seconds (coordinate-frame
// convention, the sense of the WKT TOWGS84 values) and its scale in ppm.

#include <geoshift/GridParameters.h>

namespace Projections
{
// The projection of a coordinate system; -1 means none is set.
enum ProjectionType : int
{
    NoProjection = -1,
    Lambert_Conformal_Conic_2SP = 0,
    Transverse_Mercator = 1,
    Oblique_Stereographic = 2,
    Lambert_Conformal_Conic_1SP = 3,
    Oblique_Mercator_83 = 4,
    Stereographic = 5,
    Transverse_Mercator_OSTN02 = 6,
    Oblique_Stereographic_RD2000 = 7,
    Oblique_Mercator_27 = 8,
    Transverse_Mercator_27 = 9,
    Lambert_Conformal_Conic_27 = 10,
    Transverse_Mercator_Alaska_27 = 11,
    Transverse_Mercator_34 = 12,
    Cassini_Soldner = 13,
    Oblique_Mercator = 14,
    Oblique_Mercator_EOV = 15,
    Oblique_Stereographic_RD2004 = 16,
    Hotine_Oblique_Mercator = 17,
    Transverse_Mercator_GGRS87 = 18,
    Krovak_Oblique_Conic_Conformal = 19,
    Gauss_Kruger = 20,
    Transverse_Mercator_OSTN15 = 21,
    Transverse_Mercator_South_Orientated = 22,
    Albers = 23,
    Hotine_Oblique_Mercator_Azimuth_Center = 24,
};
} // namespace Projections

// The name of a projection type ("Transverse_Mercator", ...); the empty text
// for -1 and every value outside the table.
const char* GetProjectionName(Projections::ProjectionType type);

// The type whose name equals the text exactly (case-sensitive); the oblique
// stereographic type is also found as "Oblique_Stereographic (Double)" and
// "Double_Stereographic". Stores the type and returns true on a match, stores
// -1 and returns false otherwise (a null text included).
bool GetProjectionType(const char* name, Projections::ProjectionType& type);

class ProjectionParameters
{
public:
    static constexpr int NAME_LENGTH = 100; // characters of a name, without the terminator

    char m_szDatumName[NAME_LENGTH + 1];
    char m_szEllipsoidName[NAME_LENGTH + 1];
    int m_EllipsInt; // ellipsoid number kept for the main program
    double m_dA;     // semi-major axis, m
    double m_dF;     // flattening (not its inverse)
    // The shift from the local datum to WGS84.
    double m_dK; // scale difference, ppm
    double m_dDX;
    double m_dDY;
    double m_dDZ;
    double m_dRX; // arc-seconds
    double m_dRY;
    double m_dRZ;
    double m_dRotPtX; // rotation point of a Molodensky-Badekas shift, geocentric m
    double m_dRotPtY;
    double m_dRotPtZ;
    Projections::ProjectionType m_ProjInt;
    double m_dFalseEastings;
    double m_dFalseNorthings;
    double m_dCentralMeridian;
    double m_dCentralOrNorthLatitude; // first (northern) standard parallel
    double m_dScaleOrRefLatitude;     // latitude of origin
    double m_dSkewOrSouthLatitude;    // second (southern) standard parallel, or oblique azimuth
    double m_zone_width;
    double m_projection_scale; // scale factor at the origin
    double m_latOrigin;        // centre of the oblique and Krovak projections
    double m_lonOrigin;
    // Constants of the NAD27 state plane projections.
    double m_T1;
    double m_T2;
    double m_T3;
    double m_T4;
    double m_T5;
    double m_T6;
    double m_T7;
    double m_T8;
    double m_T9;
    double m_T10;
    double m_T11;
    int m_bWGS84geoid; // 1: geoid separations relative to WGS84, else to the local datum
    char m_szVertDatumName[NAME_LENGTH + 1]; // empty: ellipsoidal heights
    int m_denmark_area;
    double m_rectified_grid_angle;
    int m_south_oriented;
    int m_west_oriented;
    int m_MGRS_row_advance;
    int m_system_id;
    int m_trans_method; // datum-shift formula: -1 not set, 0 to 3
    // Area of validity: origin latitude and longitude, north-south and
    // east-west extent.
    double m_lat_origin_aov;
    double m_lon_origin_aov;
    double m_north_south_aov;
    double m_east_west_aov;
    GridParameters m_grid_params;
    int m_epsg_code; // -1 none

    ProjectionParameters();
    ProjectionParameters(const ProjectionParameters& other);
    ProjectionParameters& operator=(const ProjectionParameters& other);
    virtual ~ProjectionParameters();

    // Every member back to its default, the grid adjustment excepted.
    void Init();
    // Copies every member of other.
    void GetCopy(const ProjectionParameters& other);

    // Equal when the whole numbers are equal, the doubles differ by less than
    // 1e-8, the grid adjustments compare equal and the names match exactly.
    bool operator==(const ProjectionParameters& other) const;
    bool operator!=(const ProjectionParameters& other) const { return !(*this == other); }

    // Sets the projection type from its name; false (and type -1) when the
    // name is unknown.
    bool SetProjectionType(const char* name);
    const char* GetProjectionName() const;

    // Make this a Transverse Mercator or Lambert 2SP projection with these
    // values. Only values that differ from the stored ones by more than 1e-6
    // are written; true when the type or any value changed.
    bool SetProjection_TransverseMercator(double latOrigin, double centralMeridian, double scale,
                                          double zoneWidth, double falseNorthing, double falseEasting);
    bool SetProjection_LambertConformalConic2SP(double latOrigin, double centralMeridian,
                                                double firstParallel, double secondParallel,
                                                double falseNorthing, double falseEasting);
};
