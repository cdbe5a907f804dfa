#pragma once

// Points measured more than once while raw data is processed: every computed measurement is
// pushed on a list; the newest can be reduced against the earlier ones (keep it, take the first
// measurement's coordinates, or average them all, by coordinates or by line distance and
// height difference), and at the end the groups of repeated measurements are reported with
// their means, population standard deviations, extremes and residuals, and their averaged
// coordinates stored. Measurements are indexed by point id, so each reduction and the final
// grouping visit only the measurements of the points concerned.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

struct ComputedPosition
{
    std::string m_ToId;
    std::string m_FromId;
    std::string m_LineFromId;
    std::string m_LineToId;
    double m_FromEast = 0.0;
    double m_FromNorth = 0.0;
    double m_FromElevation = 0.0;
    double m_HorizontalDistance = 0.0;
    double m_VerticalDifference = 0.0;
    double m_Direction = 0.0; // degrees, counter-clockwise from grid east
    long m_RawLine = 0;
    int m_Used = 0;
    int m_BacksightReciprocal = 0;
    double m_East = 0.0;
    double m_North = 0.0;
    double m_Elevation = 0.0;
};

enum MultipleMeasurementMethod
{
    MMM_USE_FIRST = 0,
    MMM_USE_LAST = 1,
    MMM_AVERAGE = 2,
};

enum BacksightReciprocalType
{
    BRT_NONE = 0,
    BRT_AVG_ELEV = 1,
    BRT_AVG_ELEV_DIST = 2,
};

class RepeatedMeasurements
{
public:
    // Point look-up and store of the job's coordinate file.
    std::function<bool(const std::string& id, double& east, double& north, double& elevation)> m_LookUpPoint;
    std::function<bool(const std::string& id, double east, double north, double elevation)> m_StorePoint;
    int m_BacksightReciprocalType = BRT_NONE;

    void Push(const ComputedPosition& position);
    std::size_t Count() const { return m_Entries.size(); }
    const ComputedPosition& Head() const { return m_Entries.back(); }
    void Clear();

    // Reduces the newest measurement; the coordinates hold the caller's on entry and the ones to
    // store on return. 1: store them; 0: a reciprocal result was stored here.
    int ReduceRepeatedMeasurement(double& east, double& north, double& elevation, int method,
                                  bool coordinateMode);

    // Appends the "Multiple Measurements" section to report (when given), stores averaged
    // coordinates (coordinate mode) and empties the list.
    void WriteMultipleMeasurements(std::string* report, int method, bool coordinateMode,
                                   double horizontalTolerance, double verticalTolerance, bool northFirst);

private:
    // Indices into m_Entries (oldest first) of the measurements of each point, oldest first.
    std::vector<ComputedPosition> m_Entries;
    std::unordered_map<std::string, std::vector<std::size_t>> m_ByToId;
};
