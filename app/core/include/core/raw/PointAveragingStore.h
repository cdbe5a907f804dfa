#pragma once

// Storing the result of a point averaging: the averaged point goes into the job's coordinate
// file under the id the user gave, and the raw file receives its store record and the notes that
// tell how it was averaged (count, the averaged point or points, standard deviations and, for
// repeated readings of one point, which readings took part).

#include <string>
#include <vector>

class Job;

struct AveragedPosition
{
    double m_MeanEast = 0.0, m_MeanNorth = 0.0, m_MeanElevation = 0.0;
    double m_StdDevEast = 0.0, m_StdDevNorth = 0.0, m_StdDevElevation = 0.0;
};

// The averaged points text in pieces of at most 80 characters, cut before the last comma of a
// piece when more text follows.
std::vector<std::string> SplitAveragedPointsText(const std::string& text);

// Stores the average under id with description and writes its raw records and notes: 1 stored,
// 0 when the coordinate file refused it (nothing is written to the raw file then). readingsMode:
// readings of one point (pointsText its id), else points (pointsText the list of their ids).
int StoreAveragedPoint(Job& job, const AveragedPosition& average, bool readingsMode, int itemCount,
                       const std::string& pointsText, const std::string& id, const std::string& description);
