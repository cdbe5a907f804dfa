#pragma once

// The least-squares core shared by both generations of the blunder test: the
// repeated measurements are direct observations of one point, each with its
// own 3 x 3 covariance. Everything is carried in the scalar type of the
// generation (float or double); the matrices are packed lower triangles.

#include <cmath>
#include <vector>
#include <zyvantaid/PackedMatrix.h>

// Working state of one measurement.
template <class T> struct BlunderWork
{
    int status = 0; // 3 used in 3D, 2 horizontally only, 0 excluded
    double X[3] = {};
    T C[6] = {};      // covariance as used in the adjustment
    T P[6] = {};      // weight matrix C^-1
    T dx[3] = {};     // measurement minus the reference
    T v[3] = {};      // residual, mean minus measurement
    T Pv[3] = {};     // P v
    T M[6] = {};      // P Qvv P
    T recipM[3] = {}; // reciprocals of the diagonal of M
    bool mZero[3] = {};
    T e[3] = {}; // estimated gross error
    T test = 0;  // T = -(e' P v)
    T d[3] = {}; // discrepancy (dx - dX) - e
    T q[3] = {}; // diagonal of the leave-one-out cofactor matrix
    bool qValid = false;
};

// Result of the adjustment as a whole.
template <class T> struct BlunderAdjustment
{
    int n3D = 0;
    int nH = 0;
    int nX = 0;
    int u = 0;
    int r = 0;
    T Q[6] = {};
    T dX[3] = {};
    T omega = 0;
    double mean[3] = {};
};

// Element access and matrix-vector products over packed storage.
template <class T> inline T PackedAt(const T* packed, int i, int j)
{
    return packed[PackedIndex(i, j)];
}

template <class T> inline void PackedTimesVector(const T* packed, const T* x, T* y)
{
    for (int i = 0; i < 3; ++i)
    {
        T sum = 0;
        for (int j = 0; j < 3; ++j)
            sum += PackedAt(packed, i, j) * x[j];
        y[i] = sum;
    }
}

// Runs the adjustment (reference, normal equations, mean, residuals, gross
// errors, test values, leave-one-out cofactors). The covariances and statuses
// of the measurements must be set. testFloor is the lower limit of the test
// value T (0 for none). Returns false when the normal equations are singular.
template <class T>
bool AdjustBlunderObservations(std::vector<BlunderWork<T>>& work, BlunderAdjustment<T>& adjustment,
                               T testFloor, bool useFloor)
{
    const int count = static_cast<int>(work.size());
    if (count == 0)
        return false;
    const double* X0 = work[0].X;

    T N[6] = {};
    T b[3] = {};
    for (auto& w : work)
    {
        for (int i = 0; i < 6; ++i)
            w.P[i] = w.C[i];
        if (!InvertPackedSymmetric(3, w.P))
        {
            // Cannot happen for a covariance that passed the condition check;
            // such a measurement carries no weight.
            w.status = 0;
            for (int i = 0; i < 6; ++i)
                w.C[i] = w.P[i] = 0;
            w.C[0] = w.C[2] = w.C[5] = static_cast<T>(1e20);
            w.P[0] = w.P[2] = w.P[5] = static_cast<T>(1e-20);
        }
        for (int i = 0; i < 3; ++i)
            w.dx[i] = static_cast<T>(w.X[i] - X0[i]);
        T Pdx[3];
        PackedTimesVector(w.P, w.dx, Pdx);
        for (int i = 0; i < 6; ++i)
            N[i] += w.P[i];
        for (int i = 0; i < 3; ++i)
            b[i] += Pdx[i];
        if (w.status == 3)
            ++adjustment.n3D;
        if (w.status == 2 || w.status == 3)
            ++adjustment.nH;
        if (w.status == 0)
            ++adjustment.nX;
    }
    adjustment.u = adjustment.n3D > 0 ? 3 : (adjustment.nH > 0 ? 2 : 0);
    adjustment.r = adjustment.n3D + 2 * adjustment.nH - adjustment.u;

    for (int i = 0; i < 6; ++i)
        adjustment.Q[i] = N[i];
    if (!InvertPackedSymmetric(3, adjustment.Q))
        return false;
    PackedTimesVector(adjustment.Q, b, adjustment.dX);

    adjustment.omega = 0;
    for (auto& w : work)
    {
        for (int i = 0; i < 3; ++i)
            w.v[i] = adjustment.dX[i] - w.dx[i];
        PackedTimesVector(w.P, w.v, w.Pv);
        T vPv = 0;
        for (int i = 0; i < 3; ++i)
            vPv += w.v[i] * w.Pv[i];
        adjustment.omega += vPv;

        // M = P Qvv P with Qvv = C - Q.
        T Qvv[3][3], PQ[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                Qvv[i][j] = PackedAt(w.C, i, j) - PackedAt(adjustment.Q, i, j);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
            {
                T sum = 0;
                for (int k = 0; k < 3; ++k)
                    sum += PackedAt(w.P, i, k) * Qvv[k][j];
                PQ[i][j] = sum;
            }
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j <= i; ++j)
            {
                T sum = 0;
                for (int k = 0; k < 3; ++k)
                    sum += PQ[i][k] * PackedAt(w.P, k, j);
                w.M[PackedIndex(i, j)] = sum;
            }
        for (int i = 0; i < 3; ++i)
        {
            const T diagonal = PackedAt(w.M, i, i);
            w.mZero[i] = diagonal == 0;
            w.recipM[i] = w.mZero[i] ? static_cast<T>(1e20) : T(1) / diagonal;
        }

        // A singular M (a measurement without redundancy) has no estimable
        // gross error.
        T Minv[6];
        for (int i = 0; i < 6; ++i)
            Minv[i] = w.M[i];
        if (InvertPackedSymmetric(3, Minv))
        {
            PackedTimesVector(Minv, w.Pv, w.e);
            for (int i = 0; i < 3; ++i)
                w.e[i] = -w.e[i];
        }
        else
            w.e[0] = w.e[1] = w.e[2] = 0;
        T ePv = 0;
        for (int i = 0; i < 3; ++i)
            ePv += w.e[i] * w.Pv[i];
        w.test = -ePv;
        if (useFloor && static_cast<double>(w.test) < static_cast<double>(testFloor))
            w.test = testFloor;
        for (int i = 0; i < 3; ++i)
            w.d[i] = (w.dx[i] - adjustment.dX[i]) - w.e[i];
    }

    for (int i = 0; i < 3; ++i)
        adjustment.mean[i] = X0[i] + static_cast<double>(adjustment.dX[i]);

    if (count > 1)
    {
        for (int i = 0; i < count; ++i)
        {
            T Ni[6] = {};
            Ni[0] = Ni[2] = Ni[5] = static_cast<T>(1e-20);
            for (int j = 0; j < count; ++j)
                if (j != i)
                    for (int k = 0; k < 6; ++k)
                        Ni[k] += work[j].P[k];
            work[i].qValid = InvertPackedSymmetric(3, Ni);
            if (work[i].qValid)
                for (int c = 0; c < 3; ++c)
                    work[i].q[c] = PackedAt(Ni, c, c);
        }
    }
    return true;
}

// External reliability of one component c over all measurements, with the
// width factor k_i = scale * sqrt(q_c). Returns false when a leave-one-out
// cofactor could not be formed.
template <class T>
bool ExternalReliability(const std::vector<BlunderWork<T>>& work, int c, double scale, T& reliability)
{
    double lowest = 0.0;
    double highest = 0.0;
    for (const auto& w : work)
    {
        if (!w.qValid)
            return false;
        const T k = static_cast<T>(scale * std::sqrt(static_cast<double>(w.q[c])));
        const T low = w.d[c] - k;
        const T high = w.d[c] + k;
        if (low < lowest)
            lowest = low;
        if (high > highest)
            highest = high;
    }
    reliability = static_cast<T>(std::fabs(lowest) > std::fabs(highest) ? lowest : highest);
    return true;
}

// Largest absolute row sum (the infinity norm) of a packed symmetric 3 x 3 matrix.
template <class T> T LargestAbsRowSum(const T* packed)
{
    T largest = 0;
    for (int i = 0; i < 3; ++i)
    {
        T sum = 0;
        for (int j = 0; j < 3; ++j)
            sum += std::fabs(packed[PackedIndex(i, j)]);
        if (i == 0 || sum > largest)
            largest = sum;
    }
    return largest;
}

// After measurement i is tested: drops the gross errors that a single measurement of
// its kind cannot show, and keeps the largest tests with their gross errors in output.
template <class T, class Output>
void KeepLargestTests(BlunderWork<T>& w, int i, const BlunderAdjustment<T>& adjustment, T verticalTest,
                      T horizontalTest, T& maxVertical, T& maxHorizontal, Output& output)
{
    if (adjustment.n3D == 1 && w.status == 3)
        w.e[2] = 0;
    if (adjustment.nH == 1 && (w.status == 2 || w.status == 3))
        w.e[0] = w.e[1] = 0;
    if (verticalTest > maxVertical)
    {
        maxVertical = verticalTest;
        output.verticalGrossError = w.e[2];
        output.maxVerticalIndex = static_cast<uint8_t>(i);
    }
    if (horizontalTest > maxHorizontal)
    {
        maxHorizontal = horizontalTest;
        output.horizontalGrossError = std::sqrt(w.e[0] * w.e[0] + w.e[1] * w.e[1]);
        output.maxHorizontalIndex = static_cast<uint8_t>(i);
    }
}

// Standard deviations of the mean (scaled by scale) and external reliability (width
// factor reliabilityScale), with notAvailable where they cannot be estimated: reliability
// needs minimumCount measurements of its kind and no blunder. Stores them with the mean.
template <class T, class Output>
void StoreMeanAndPrecision(const std::vector<BlunderWork<T>>& work, const BlunderAdjustment<T>& adjustment,
                           T scale, bool blunder, double reliabilityScale, int minimumCount, T notAvailable,
                           Output& output)
{
    const int count = static_cast<int>(work.size());
    T sigma[3];
    for (int c = 0; c < 3; ++c)
        sigma[c] = std::sqrt(adjustment.Q[PackedIndex(c, c)]) * scale;

    T reliability[3] = {notAvailable, notAvailable, notAvailable};
    if (count > 1 && !blunder)
        for (int c = 0; c < 3; ++c)
            if (!ExternalReliability(work, c, reliabilityScale, reliability[c]))
                reliability[c] = notAvailable;

    if (adjustment.nH < minimumCount)
        reliability[0] = reliability[1] = notAvailable;
    if (adjustment.n3D < minimumCount)
        reliability[2] = notAvailable;
    if (blunder)
        reliability[0] = reliability[1] = reliability[2] = notAvailable;
    if (adjustment.n3D == 0)
        sigma[2] = notAvailable;
    if (adjustment.nH == 0)
        sigma[0] = sigma[1] = notAvailable;
    double meanElevation = adjustment.mean[2];
    if (adjustment.n3D == 0 && adjustment.nX != count)
        meanElevation = notAvailable;

    output.meanNorth = adjustment.mean[0];
    output.meanEast = adjustment.mean[1];
    output.meanElevation = meanElevation;
    output.sigmaNorth = sigma[0];
    output.sigmaEast = sigma[1];
    output.sigmaElevation = sigma[2];
    output.reliabilityNorth = reliability[0];
    output.reliabilityEast = reliability[1];
    output.reliabilityElevation = reliability[2];
}

template <class T, class Result> void StoreResidualsAndGrossErrors(const BlunderWork<T>& w, Result& result)
{
    result.residualNorth = w.v[0];
    result.residualEast = w.v[1];
    result.residualElevation = w.v[2];
    result.grossErrorNorth = w.e[0];
    result.grossErrorEast = w.e[1];
    result.grossErrorElevation = w.e[2];
}
