#pragma once

// The arithmetic of direct and reverse set reduction: a total station observes a target on both
// faces of the telescope; the reverse face reads 180° off horizontally and mirrors the vertical
// angle. Aligning the two faces and taking their means removes the collimation and index errors
// (the classic two-face method of surveying textbooks). Angles here are decimal degrees; the raw
// file's packed degrees-minutes-seconds are converted by the caller.

#include <vector>

class SetReduction
{
public:
    // Brings a reverse-face direction onto the direct face and gives their absolute difference
    // and their mean in [0, 360].
    static void AlignFaces(double direct, double reverse, double& difference, double& mean);

    // Vertical reduction of a face pair. type 1 "VA" or 2 "ZE" (values in degrees above the
    // horizon, as the reader leaves them) or 3 "CE" (lengths). difference is twice the index
    // error for angles, |D − R| for "CE"; reduced is the direct value corrected (with balance) or
    // left as it was.
    static void ReduceVerticalPair(int type, double direct, double reverse, bool balance, double& reduced,
                                   double& difference);

    // A turned angle (foresight − backsight) in [0, 360].
    static double TurnedAngle(double foresight, double backsight);

    // True when an angle difference in degrees is beyond a tolerance in arc seconds.
    static bool ExceedsAngleTolerance(double differenceDegrees, double toleranceSeconds)
    {
        return differenceDegrees * 3600.0 > toleranceSeconds;
    }

    struct Combined
    {
        double m_Horizontal = 0.0;
        double m_Vertical = 0.0;
        double m_Distance = 0.0;
        double m_HorizontalSD = 0.0;
        double m_VerticalSD = 0.0;
        double m_DistanceSD = 0.0;
    };
    // Means of several sets (horizontal per set; vertical and distance per set and then per
    // reciprocal pair, pair distances of 0 not counting). The horizontal mean follows the sets
    // across north; the vertical mean is the signed arithmetic mean, so angles either side of the
    // horizon average to what was observed. Standard deviations in population form.
    static Combined CombineSets(const std::vector<double>& horizontals, const std::vector<double>& verticals,
                                const std::vector<double>& distances);
};
