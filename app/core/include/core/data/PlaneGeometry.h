#pragma once
// The plane coordinate-geometry kernel of the position solvers (triangulation
// of a target, resection of an occupied station): azimuths, distances, angle
// derivatives and closed-form start positions. Pure functions of their
// arguments.
//
// A plane point is (northing, easting) unless an operation says it takes the
// easting first. Azimuths are radians in [0, 2π) clockwise from north; angle
// derivatives are in seconds of arc. Result codes: 0 success, 1 no solution.

struct PlanePoint
{
    double north = 0.0;
    double east = 0.0;
};

// One station of a triangulation: the station and its backsight, the mean
// turned angle (radians, backsight to target) and mean horizontal distance to
// the target, with their standard errors. A missing angle or distance is
// TRIANGULATION_MISSING. The residuals are results.
constexpr double TRIANGULATION_MISSING = -99999999.0;

struct TriangulationGroup
{
    double stationN = 0, stationE = 0;
    double backsightN = 0, backsightE = 0;
    double angle = TRIANGULATION_MISSING;
    double distance = TRIANGULATION_MISSING;
    double angleSE = 0;    // seconds of arc
    double distanceSE = 0; // combined with the centring errors
    double instrumentCentring = 0, backsightCentring = 0, targetCentring = 0;
    double distanceResidual = 0, angleResidual = 0;
};

// One known point of a resection: its coordinates, the mean circle direction
// to it (radians) and mean horizontal distance (TRIANGULATION_MISSING when
// not measured), with their standard errors. The residuals are results.
struct ResectionGroup
{
    double northing = 0, easting = 0;
    double direction = TRIANGULATION_MISSING;
    double distance = TRIANGULATION_MISSING;
    double directionSE = 0; // seconds of arc
    double distanceSE = 0;  // combined with the centring errors
    double instrumentCentring = 0, targetCentring = 0;
    double distanceResidual = 0, angleResidual = 0;
};

struct ResectionAdjustment
{
    double northing = 0, easting = 0;
    double sigmaEasting = 0, sigmaNorthing = 0;
    double closure = 0;
};

class Data
{
public:
    // Radians to seconds of arc.
    static constexpr double kRho = 206264.80624709636;

    static double PlaneAzimuth(const PlanePoint& a, const PlanePoint& b);
    static double PlaneDistance(const PlanePoint& a, const PlanePoint& b);
    static void PlaneInverse(const PlanePoint& a, const PlanePoint& b, double& azimuth, double& distance);
    // Derivative of the angle at v from p1 to p2 (points easting first, as
    // PlanePoint{east, north}) by one coordinate, kind 0 to 5; 0 otherwise.
    static double AnglePartial(const PlanePoint& p1, const PlanePoint& v, const PlanePoint& p2, int kind);
    // Tienstra's three-point resection from the angles A to B and B to C.
    static int TienstraResection(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c, double alpha,
                                 double beta, PlanePoint& occupied);
    // The intersection of two circles left of the line p1 to p2.
    static int IntersectDistances(const PlanePoint& p1, const PlanePoint& p2, double r1, double r2,
                                  PlanePoint& out);
    static int IntersectAzimuths(const PlanePoint& p1, double alpha1, const PlanePoint& p2, double alpha2,
                                 PlanePoint& out);
    static int ResectAngleTwoDistances(const PlanePoint& p1, const PlanePoint& p2, double theta, double d1,
                                       double d2, PlanePoint& occupied);
    // Known points easting first ({east, north}) with their distances.
    static int ResectThreeDistances(const PlanePoint& u, double du, const PlanePoint& s, double ds,
                                    const PlanePoint& v, double dv, PlanePoint& occupied);
    // Least-squares position of a target seen from k stations (at most 50).
    // 0, or 519 too few observations, 520 the start rays are parallel, 521
    // no convergence.
    static int AdjustTriangulation(int k, TriangulationGroup* groups, double& northing, double& easting,
                                   double& sigmaEasting, double& sigmaNorthing);
    // Least-squares position of an occupied station from n known points (at
    // most 10). 1 on success, 0 when there are too few observations, no start
    // position or no convergence.
    static int AdjustResection(ResectionAdjustment& result, bool moveSecondPoint, int n,
                               ResectionGroup* groups);
    // Asks which of two equally possible start positions is meant; true for
    // the second. The screens install the question; without one the first is
    // taken.
    static bool ChooseResectionSolution(const PlanePoint& first, const PlanePoint& second);
    static void SetResectionSolutionChooser(bool (*chooser)(const PlanePoint&, const PlanePoint&));
    static int SolveAngleDistanceTriangle(const PlanePoint& p1, const PlanePoint& p2, double d, double theta,
                                          int i, int j, bool second, PlanePoint& occupied);
};
