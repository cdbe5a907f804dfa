#pragma once

// Coordinates from a processing list of raw records (store points, heights, backsights and
// observations, each observation already an elevation angle and a slope distance), the closure
// of the traverse that leads from the start point to the closing point, and its adjustment by
// the transit, compass or Crandall rule with the elevation misclosure spread by distance.
// Directions θ are degrees counter-clockwise from grid east; easting = E + H·cos θ,
// northing = N + H·sin θ.

#include <basekit/Errors.h>
#include <core/raw/RawRecord.h>
#include <core/raw/TraverseAdjustment.h>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// Errors of the computation, by the record that stopped it.
constexpr ErrorID kErrRawStore = 9967;
constexpr ErrorID kErrRawOccupiedMissing = 9968;
constexpr ErrorID kErrRawBacksightSame = 9969;
constexpr ErrorID kErrRawBacksightMissing = 9970;
constexpr ErrorID kErrRawStationMissing = 9971;
constexpr ErrorID kErrRawNoBacksight = 9972;
constexpr ErrorID kErrRawNotOccupied = 9973;
constexpr ErrorID kErrRawNoClosure = 9974;

struct TraverseClosure
{
    double m_EastError = 0.0; // computed − known
    double m_NorthError = 0.0;
    double m_ElevationError = 0.0;
    double m_Horizontal = 0.0;       // √(ΔE² + ΔN²)
    double m_HorizontalLength = 0.0; // Σ slope distance · cos(vertical angle) over the chain
    double m_SlopeLength = 0.0;
    int m_Legs = 0;
};

class TraverseComputation
{
public:
    std::function<bool(const std::string& id, double& east, double& north, double& elevation)> m_LookUpPoint;
    std::function<bool(const std::string& id, double east, double north, double elevation)> m_StorePoint;
    bool m_VerticalAll = true; // elevations from every observation (else side shots only)
    double m_ScaleFactor = 1.0;
    // Traverse stations already in the coordinate file are kept, not computed again: the side
    // shots are recomputed from the adjusted stations.
    bool m_KeepStations = false;
    // When set, a record that cannot be computed is handed to it and passed over instead of
    // stopping the walk (a point that cannot be stored still stops it).
    std::function<void(ErrorID code, const std::string& name)> m_PassOver;
    // Degrees added to the direction an observation gives (angle balance).
    std::unordered_map<const RawObservation*, double> m_DirectionCorrections;

    // Walks the records in file order; stops at the first record that cannot be computed.
    ErrorID ComputeForward(const RawRecord* list);
    // The point name and the record's row where the last forward computation stopped.
    std::string m_StoppedAt;
    int32_t m_StoppedRow = 0;
    std::string m_StoppedOccupied; // the occupied point when an angle came from another

    // The traverse from startPoint to the last computation of closingPoint, compared with the
    // known closing coordinates.
    ErrorID ComputeClosure(const std::string& startPoint, const std::string& closingPoint, double knownEast,
                           double knownNorth, double knownElevation, TraverseClosure& closure);

    // Adjusts the closing chain found by ComputeClosure and stores the adjusted points (the
    // elevation misclosure spread by distance when adjustVertical). The shifted points come back.
    ErrorID Adjust(TraverseRule rule, const TraverseClosure& closure, bool adjustVertical,
                   std::vector<AdjustedTraversePoint>& points);

private:
    bool PassOver(ErrorID code, const std::string& name);
    ErrorID Stop(ErrorID code, const std::string& name, const RawRecord* record);
    struct Leg
    {
        std::string m_From;
        std::string m_To;
        bool m_SideShot = true;
        bool m_AngleBalance = false;
        double m_SlopeDistance = 0.0;
        double m_Vertical = 0.0;
    };
    std::vector<Leg> m_Legs;          // computed observations in file order
    std::vector<std::size_t> m_Chain; // closing chain, start to closing point
};
