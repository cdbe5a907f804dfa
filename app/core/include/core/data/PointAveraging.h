#pragma once
// Arithmetic of averaging a list of points or observations: means and
// population standard deviations of the horizontal coordinates and the
// elevation over the entries the user keeps, each entry's residual against
// the final mean, and the running residuals against the average of the
// entries before it.

#include <cstddef>

constexpr double AVERAGING_MISSING = -98765432.1;

struct AveragingUse
{
    bool horizontal = true;
    bool vertical = true;
    double horizontalResidual = 0;
    double verticalResidual = 0;
};

struct RunningResidual
{
    double horizontal = AVERAGING_MISSING;
    double vertical = AVERAGING_MISSING;
};

// One entry: the job point's coordinates and, for a measurement, its own
// coordinates; which are used is chosen per call.
struct AveragingEntry
{
    bool hasPoint = true;
    double first = 0, second = 0, elevation = 0;          // the point
    double ownFirst = 0, ownSecond = 0, ownElevation = 0; // the measurement's own
    RunningResidual* running = nullptr;
    AveragingUse use;
};

struct AveragingResult
{
    double first = AVERAGING_MISSING, second = AVERAGING_MISSING, elevation = AVERAGING_MISSING;
    double sdFirst = AVERAGING_MISSING, sdSecond = AVERAGING_MISSING, sdElevation = AVERAGING_MISSING;
};

// sqrt(sum((x - mean)^2) / n); 0 when n is not above 0.
double PopulationStdDev(const double* values, double mean, int n);
void AverageEntries(AveragingEntry* entries, int count, AveragingResult& result, bool storedCoordinates,
                    bool runningResiduals);
// Appends when the whole stays below 499 characters; otherwise the text is
// left as it is. The buffer holds at least 500 characters.
void AppendNoteText(char* text, const char* addition);
