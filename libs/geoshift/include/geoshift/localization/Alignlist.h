#pragma once

// A site localization: pairs of points known both as grid coordinates of the
// transformation chain (raw) and as the site's own coordinates (local), or
// parameters that the user entered, and the solution computed from either.
//
// The horizontal solution is a two-dimensional similarity transformation
// (rotation, one scale, translation) found by least squares over the pairs,
// optionally refined by one Gauss-Newton step to a rigid fit without scale.
// The vertical solution is a plane of elevation differences over the local
// easting and northing, chosen among the planes through every three pairs and
// refined coordinate by coordinate to minimise the sum of absolute residuals
// (an L1 fit, robust against one bad elevation). One or two pairs are
// completed with made-up pairs so that a solution always exists.
//
// Coordinates: x easting, y northing, z elevation in the grid's length unit;
// latitude and longitude in radians. 98765432.1 marks a missing value.
//
// Files: an XML form for the extension "LOC" (any case), a comma-separated
// text form (DAT) for every other extension.
//
// Thread-safe: the operations that change or read the solution run under the
// list's re-entrant lock.

#include <basekit/Coord.h>
#include <basekit/CriticalSection.h>
#include <basekit/Errors.h>
#include <basekit/Matrix4x4.h>
#include <basekit/Point.h>
#include <basekit/String.h>
#include <cstdint>
#include <vector>

namespace Geoshift
{
class GeoshiftService;
class GeoidTransformer;

// The marker of a missing coordinate or elevation.
constexpr double LOCALIZATION_MISSING_VALUE = 98765432.1;

// How the horizontal solution is fitted: 1 without scale (rotation and
// translation only); any other value with scale.
enum LocalizationMethod : int32_t
{
    LOCALIZATION_METHOD_WITH_SCALE = 0,
    LOCALIZATION_METHOD_WITHOUT_SCALE = 1,
};

// One localization point pair.
class Alignitem
{
public:
    Alignitem();
    Alignitem(const Alignitem& other);
    Alignitem& operator=(const Alignitem& other);
    virtual ~Alignitem();

    // Adds d to the raw point.
    virtual void Adjust(const Point& d);
    // Steps the use flags (horizontal, vertical) through (Y, Y) -> (N, Y) ->
    // (Y, N) -> (N, N) -> (Y, Y); any flag other than 'N' reads as 'Y'.
    virtual void Toggle();

    double m_dLatitude;        // radians
    double m_dLongitude;       // radians
    double m_dEllipsoidHeight; // m
    double m_dGeoidSeparation; // m
    Point m_rawPoint;          // grid coordinates of the chain
    Point m_localPoint;        // the site's coordinates
    double m_dHRMS;            // residuals as the caller stores them
    double m_dVRMS;
    char m_cUseHorizontal; // 'N' leaves the pair out of the horizontal fit
    char m_cUseVertical;   // 'N' leaves the pair out of the vertical fit
    String m_name;
    String m_description;
    String m_geoidNote; // "GEOID=OFF" or empty
};

// Pairs are equal and ordered by their names alone.
bool operator==(const Alignitem& a, const Alignitem& b);
bool operator<(const Alignitem& a, const Alignitem& b);

class Alignlist
{
public:
    Alignlist();
    Alignlist(const Alignlist& other);
    Alignlist& operator=(const Alignlist& other);
    virtual ~Alignlist();

    // No pairs and no entered parameters.
    virtual bool IsEmpty() const;
    virtual bool HasEnteredParameters() const;
    virtual bool HasPoints() const;
    // Entering parameters removes every pair and clears the solution; the
    // next ComputeBestFitPlane computes from the parameters. Rotation in
    // radians, clockwise positive; slopes as ratios.
    virtual void SetEnteredHorizontalParameters(double originNorth, double originEast,
                                                double translationNorth, double translationEast,
                                                double rotation, double scale);
    virtual void SetEnteredVerticalParameters(double originNorth, double originEast, double slopeNorth,
                                              double slopeEast, double translation);
    virtual void GetEnteredHorizontalParameters(double& originNorth, double& originEast,
                                                double& translationNorth, double& translationEast,
                                                double& rotation, double& scale) const;
    virtual void GetEnteredVerticalParameters(double& originNorth, double& originEast, double& slopeNorth,
                                              double& slopeEast, double& translation) const;
    // The identity solution; pairs and entered parameters stay. Returns 0.
    virtual ErrorID ClearBestFitPlane();
    // Back to a new list. Returns 0.
    virtual ErrorID Clear();
    // Adds d to the raw point of every pair; the solution is not recomputed.
    virtual ErrorID AdjustProjection(const Point& d);
    // Computes the solution from the entered parameters or from the pairs.
    // service is the chain that produced the raw coordinates (consulted only
    // for one pair oriented to geodetic north); datumName may be null.
    // 0; 20 for a null service; 85 (with its text) when the pairs cannot
    // define a solution: all horizontal pairs at one plan position, or three
    // vertical pairs on one line in plan. The pairs are never changed.
    virtual ErrorID ComputeBestFitPlane(GeoshiftService* service, const char* datumName);
    // The first pair's local easting and northing, or else the entered
    // horizontal origin (easting, northing); false with c unchanged when the
    // list has neither.
    virtual bool GetScalePoint(Coord& c) const;
    // The rotation the horizontal solution applies, radians in [-pi, pi),
    // counterclockwise positive.
    virtual double ComputeProjectBias() const;
    // Apply the solution; a missing elevation stays missing. An empty list
    // returns p unchanged.
    virtual Point RawToLocal(const Point& p) const;
    virtual Point LocalToRaw(const Point& p) const;
    virtual void Append(const Alignitem& item);
    // Index at or beyond the end: nothing happens.
    virtual void Toggle(size_t index);
    virtual void Delete(size_t index);

    std::vector<Alignitem> m_points;
    mutable CriticalSection m_lock;

    // The solution.
    double m_dFitRotation;     // radians, fit without scale
    double m_dFitTranslationX; // tx
    double m_dFitTranslationY; // ty
    double m_dFitA;            // k cos(theta)
    double m_dFitB;            // k sin(theta)
    // The vertical plane nx x + ny y + nz z + d = 0 over local easting and
    // northing; the elevation correction is -(nx x + ny y + d) / nz.
    double m_dPlaneNX;
    double m_dPlaneNY;
    double m_dPlaneNZ;
    double m_dPlaneD;
    Matrix4x4 m_rawToLocal;
    Matrix4x4 m_localToRaw;

    // The entered parameters.
    bool m_bEnteredParameters;
    double m_dHorzOriginNorth;
    double m_dHorzOriginEast;
    double m_dHorzTranslationNorth;
    double m_dHorzTranslationEast;
    double m_dHorzRotation; // radians, clockwise positive
    double m_dHorzScale;
    double m_dVertOriginNorth;
    double m_dVertOriginEast;
    double m_dVertSlopeNorth; // m per m
    double m_dVertSlopeEast;
    double m_dVertTranslation;

    LocalizationMethod m_method;
    // One pair is oriented to geodetic north instead of grid north.
    bool m_bOnePointGeodeticNorth;
    // Two pairs are fitted with scale 1.
    bool m_bTwoPointFixedScale;

protected:
    // The solution from the entered parameters; does nothing without them.
    // Returns 0.
    virtual ErrorID ComputeBestFitPlaneFromParameters();

private:
    void CopySolution(const Alignlist& other);
};

// Clears list, stores the method and the two switches, reads path (XML for
// the extension "LOC" in any case, DAT otherwise) and computes the solution.
// 0, or the code of the read or of the computation.
ErrorID LoadFromFile(Alignlist& list, const String& path, GeoshiftService* service, GeoidTransformer* geoid,
                     LocalizationMethod method, bool onePointGeodeticNorth, const char* datumName,
                     bool twoPointFixedScale);
// Writes XML for the extension "LOC" (any case), DAT otherwise.
ErrorID SaveToFile(const Alignlist& list, const String& path);

// The XML form. Pairs are appended; their raw points come from the
// geodetic values through service, with the separation from geoid when that
// holds a grid. 0; 20 without a service; 23 for a missing or malformed file.
ErrorID LoadXML(Alignlist& list, const String& path, GeoshiftService* service, GeoidTransformer* geoid);
// Replaces the pair and adjustment records of path and keeps every other
// record the file held (the coordinate system). 0, or 24 when the file
// cannot be written.
ErrorID SaveXML(const Alignlist& list, const String& path);

// The DAT form. Replaces the pairs by the file's; the geodetic values come
// from the raw points through service when it is given. Reading stops at the
// first line that is not a pair. 0, or 86 when the file cannot be opened.
ErrorID LoadDAT(Alignlist& list, const String& path, GeoshiftService* service);
// 0, or 87 when the file cannot be written.
ErrorID SaveDAT(const Alignlist& list, const String& path);
} // namespace Geoshift
