#pragma once

// Traverse closure maths of raw data processing: the direction each horizontal angle kind
// gives, and the distribution of a traverse's position misclosure by the transit, compass and
// Crandall rules and of its elevation misclosure by distance.
//
// Directions θ are in degrees counted counter-clockwise from grid east (θ = 90° − azimuth).
// The compass (Bowditch) rule corrects each leg in proportion to its length, the transit rule
// in proportion to the absolute easting and northing differences, and Crandall's rule keeps
// every leg's direction and corrects lengths only, by least squares on the two closure
// conditions (the formulas of surveying textbooks, e.g. Ghilani & Wolf, Elementary Surveying,
// traverse adjustment chapter). Each rule distributes by the legs' lengths as computed from
// the reduced coordinates, so the adjusted traverse closes exactly whatever the scale factor
// and heights that went into them; degenerate traverses give an error, never NaN coordinates.

#include <basekit/Errors.h>
#include <string>
#include <vector>

struct TraverseLeg
{
    std::string m_FromId;
    std::string m_ToId;
    double m_DeltaEast = 0.0; // foresight − occupied
    double m_DeltaNorth = 0.0;
};

struct AdjustedTraversePoint
{
    std::string m_Name;
    double m_UnadjustedEast = 0.0;
    double m_UnadjustedNorth = 0.0;
    double m_AdjustedEast = 0.0;
    double m_AdjustedNorth = 0.0;
    double m_Shift = 0.0;
    double m_ShiftAzimuth = 0.0; // radians, from the unadjusted to the adjusted position
};

enum class TraverseRule
{
    Transit,
    Compass,
    Crandall,
};

class TraverseAdjustment
{
public:
    // θ of an observation by horizontal kind (1..10), its value b in decimal degrees (gons for
    // kind 10), circle offset c, direction β to the backsight and β' from it; 180 added for
    // "BD"/"BR" observations. -1 result for an unknown kind (theta unchanged).
    static int DirectionOfKind(int kind, double b, double c, double beta, double betaPrime, bool reverse,
                               double& theta);

    // Adjusts the legs from the start position; the easting and northing errors are
    // computed − known. Points come out in leg order. Fewer than two legs, or a traverse the
    // rule cannot distribute over (zero total length, no easting or northing extent for the
    // transit rule, zero-length or all-collinear legs for Crandall's rule) give an error and
    // leave points empty.
    static ErrorID Adjust(TraverseRule rule, const std::vector<TraverseLeg>& legs, double startEast,
                          double startNorth, double eastError, double northError,
                          std::vector<AdjustedTraversePoint>& points);

    // The amount each leg's foresight elevation is lowered, distributing the elevation
    // misclosure by the running length from the start. Empty corrections (all zero) when the
    // total length is zero.
    static std::vector<double> DistributeElevation(const std::vector<TraverseLeg>& legs,
                                                   double elevationError);

    // True when the largest shift should be questioned: above 1.1 × the horizontal
    // misclosure (taken as at least 0.2) or above 10.0.
    static bool IsShiftSuspicious(double maxShift, double horizontalMisclosure);
};

// Error codes of the adjustment.
constexpr ErrorID kErrTraverseTooShort = 15523;
constexpr ErrorID kErrTraverseDegenerate = 9980;
