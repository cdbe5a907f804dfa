#pragma once

// Station set-up by point entry: the occupied and backsight points are named (and the occupied
// one stored with given coordinates), then the orientation is recorded in the raw file.

#include <functional>
#include <string>

class Job;
class CrdPoint;

struct StationSetupServices
{
    // The point id and description prompt (promptText 12510 occupied, 12511 backsight): id and
    // description enter with the proposals; false when cancelled.
    std::function<bool(int promptText, std::string& id, std::string& description)> m_Prompt;
    // Stores the point, asking before overwriting: 1 when stored.
    std::function<int(const CrdPoint& point)> m_Store;
    std::string m_NextPointId;        // the coordinate file's next point id
    std::string m_CurrentDescription; // the job's current point description
    std::string m_BacksightDefaultDescription = "Backsight";
};

struct StationSetupReading
{
    double m_Circle = 0.0;   // horizontal circle, decimal degrees
    double m_Vertical = 0.0; // vertical angle, decimal degrees
};

// Returns the number of points stored or set (0 to 2). coordinates all 0: none given. The
// orientation is recorded only when both points were set; an occupied point whose store failed
// counts as not set, so no orientation is written from a station that is not in the file.
int SetUpStationByPointEntry(Job& job, bool askOccupied, bool askBacksight,
                             const StationSetupServices& services, const double coordinates[3],
                             double instrumentHeight, const StationSetupReading& reading, double rodHeight,
                             int* occupiedSet, int* backsightSet);
