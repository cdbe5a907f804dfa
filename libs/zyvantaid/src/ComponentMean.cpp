#include "AnalysisError.h"

#include <cmath>
#include <zyvantaid/ComponentMean.h>
#include <zyvantaid/PackedMatrix.h>

namespace
{
bool Selected(int kind, uint8_t code)
{
    return kind == COMPONENT_VERTICAL ? code == 3 : code != 0;
}

// Copies the selected rows and columns of the full covariance into the packed
// work matrix and the selected differences (when given) into the work vector;
// sums the reciprocal variances of the selection.
bool BuildReducedSystem(const wchar_t* function, int kind, int excluded,
                        const std::vector<uint8_t>& usageCodes, const std::vector<double>& covariance,
                        const std::vector<double>* differences, std::vector<double>& workMatrix,
                        std::vector<double>* workVector, double& reciprocalVarianceSum, bool allowEmpty)
{
    reciprocalVarianceSum = 0.0;
    const std::size_t m = usageCodes.size();
    if (covariance.size() != m * (m + 1) / 2 || (differences != nullptr && differences->size() < m))
    {
        RecordAnalysisError(
            String::Format(L"%s: %d usage codes for a covariance of %d elements and %d differences", function,
                           static_cast<int>(m), static_cast<int>(covariance.size()),
                           differences != nullptr ? static_cast<int>(differences->size()) : 0));
        return false;
    }

    std::vector<int> reduced(m, -1);
    int k = 0;
    for (std::size_t u = 0; u < m; ++u)
        if (Selected(kind, usageCodes[u]) && static_cast<int>(u) != excluded)
            reduced[u] = k++;
    if (k == 0 && !allowEmpty)
    {
        RecordAnalysisError(String::Format(L"%s: no observation selected", function));
        return false;
    }

    const std::size_t size = static_cast<std::size_t>(k);
    workMatrix.resize(size * (size + 1) / 2);
    if (workVector != nullptr)
        workVector->resize(size);

    std::vector<double> column;
    for (std::size_t u = 0; u < m; ++u)
    {
        if (reduced[u] < 0)
            continue;
        PackedColumn(column, static_cast<int>(u), covariance);
        for (std::size_t w = u; w < m; ++w)
        {
            if (reduced[w] < 0)
                continue;
            workMatrix[PackedIndex(reduced[w], reduced[u])] = column[w];
        }
        // A variance of 0 makes the covariance singular: no weight can be
        // given to such an observation.
        if (!(column[u] > 0.0))
        {
            RecordAnalysisError(String::Format(L"%s: observation %d has a variance of %g", function,
                                               static_cast<int>(u), column[u]));
            return false;
        }
        reciprocalVarianceSum += 1.0 / column[u];
        if (workVector != nullptr)
            (*workVector)[reduced[u]] = (*differences)[u];
    }
    return true;
}

// x, W and Omega from the sums; false when they are not finite numbers.
bool FinishSolution(const wchar_t* function, double A, double B, double W, ComponentSolution& solution)
{
    solution.weightTotal = W;
    if (W == 0.0)
    {
        RecordAnalysisError(String::Format(L"%s: the weight total is 0", function));
        return false;
    }
    solution.x = B / W;
    solution.omega = A - solution.x * B;
    if (!std::isfinite(solution.x) || !std::isfinite(W) || !std::isfinite(solution.omega) ||
        !std::isfinite(solution.reciprocalVarianceSum))
    {
        RecordAnalysisError(String::Format(L"%s: the solution is not a finite number", function));
        return false;
    }
    return true;
}

double LargestRowAbsSum(const std::vector<double>& packed)
{
    double largest = 0.0;
    const int n = PackedDimension(packed.size());
    for (int i = 0; i < n; ++i)
    {
        const double sum = PackedRowAbsSum(i, packed);
        if (sum > largest)
            largest = sum;
    }
    return largest;
}
} // namespace

bool AdjustComponentMean(int kind, int excluded, const std::vector<uint8_t>& usageCodes,
                         const std::vector<double>& covariance, const std::vector<double>& differences,
                         std::vector<double>& workMatrix, std::vector<double>& workVector,
                         ComponentSolution& solution)
{
    solution = ComponentSolution();
    if (!BuildReducedSystem(L"AdjustComponentMean", kind, excluded, usageCodes, covariance, &differences,
                            workMatrix, &workVector, solution.reciprocalVarianceSum, false))
        return false;
    if (!InvertPackedSymmetricArray(workMatrix))
        return false;

    double A = 0.0, B = 0.0, W = 0.0;
    const int k = static_cast<int>(workVector.size());
    for (int i = 0; i < k; ++i)
    {
        double p = 0.0, s = 0.0;
        for (int j = 0; j < k; ++j)
        {
            const double element = workMatrix[PackedIndex(i, j)];
            p += element * workVector[j];
            s += element;
        }
        A += workVector[i] * p;
        B += workVector[i] * s;
        W += s;
    }
    return FinishSolution(L"AdjustComponentMean", A, B, W, solution);
}

bool AdjustComponentMeanFinal(int kind, int excluded, const std::vector<uint8_t>& usageCodes,
                              const std::vector<double>& covariance, std::vector<double>& differences,
                              std::vector<double>& workMatrix, std::vector<double>& workVector,
                              ComponentSolution& solution, ComponentFinal& finalSolution)
{
    const wchar_t* function = L"AdjustComponentMeanFinal";
    solution = ComponentSolution();
    finalSolution = ComponentFinal();
    if (!BuildReducedSystem(function, kind, excluded, usageCodes, covariance, &differences, workMatrix,
                            &workVector, solution.reciprocalVarianceSum, false))
        return false;
    finalSolution.covarianceNorm = LargestRowAbsSum(workMatrix);
    if (!InvertPackedSymmetricArray(workMatrix))
        return false;
    finalSolution.weightNorm = LargestRowAbsSum(workMatrix);

    double A = 0.0, B = 0.0, W = 0.0;
    const int k = static_cast<int>(workVector.size());
    finalSolution.rowSums.resize(k);
    finalSolution.diagonals.resize(k);
    for (int i = 0; i < k; ++i)
    {
        const double p = PackedRowDot(workVector, i, workMatrix);
        const double s = PackedRowSum(i, finalSolution.diagonals[i], workMatrix);
        finalSolution.rowSums[i] = s;
        A += workVector[i] * p;
        B += workVector[i] * s;
        W += s;
    }
    if (!FinishSolution(function, A, B, W, solution))
        return false;

    std::vector<double> v(k);
    for (int i = 0; i < k; ++i)
        v[i] = workVector[i] - solution.x;
    double vPv = 0.0;
    for (int i = 0; i < k; ++i)
    {
        const double Pv = PackedRowDot(v, i, workMatrix);
        differences[i] = Pv;
        vPv += v[i] * Pv;
    }
    finalSolution.vPv = vPv;
    if (!std::isfinite(vPv))
    {
        RecordAnalysisError(String::Format(L"%s: the solution is not a finite number", function));
        return false;
    }
    return true;
}

bool WeightTotalWithout(int kind, int excluded, const std::vector<uint8_t>& usageCodes,
                        const std::vector<double>& covariance, std::vector<double>& workMatrix,
                        double& weightTotal)
{
    weightTotal = 0.0;
    double reciprocalVarianceSum = 0.0;
    if (!BuildReducedSystem(L"WeightTotalWithout", kind, excluded, usageCodes, covariance, nullptr,
                            workMatrix, nullptr, reciprocalVarianceSum, true))
        return false;
    if (!InvertPackedSymmetricArray(workMatrix))
        return false;
    weightTotal = PackedMatrixSum(workMatrix);
    if (!std::isfinite(weightTotal))
    {
        RecordAnalysisError(String(L"WeightTotalWithout: the weight total is not a finite number"));
        return false;
    }
    return true;
}

bool InvertPackedSymmetricArray(std::vector<double>& packed)
{
    const std::size_t length = packed.size();
    const int n = PackedDimension(length);
    if (static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2 != length)
    {
        RecordAnalysisError(String::Format(L"InvertPackedSymmetricArray: %d elements are no packed matrix",
                                           static_cast<int>(length)));
        return false;
    }

    std::vector<double> lastRow(n);
    for (int step = 0; step < n; ++step)
    {
        const double p = packed[length - 1];
        // A zero pivot means a singular matrix; going on would only give
        // finite numbers without meaning.
        if (p == 0.0)
        {
            RecordAnalysisError(String::Format(
                L"InvertPackedSymmetricArray: zero pivot in step %d of %d, the matrix is singular", step + 1,
                n));
            return false;
        }
        if (!std::isfinite(p))
        {
            RecordAnalysisError(String::Format(
                L"InvertPackedSymmetricArray: pivot %g in step %d of %d is not a finite number", p, step + 1,
                n));
            return false;
        }
        const double d = -1.0 / p;
        for (int j = 0; j < n - 1; ++j)
            lastRow[j] = packed[PackedIndex(n - 1, j)];

        // The pivoted variable becomes variable 0 and variable i becomes
        // i + 1. Each element is built from one at a lower position, so the
        // rows are rebuilt from the last element back to the first.
        for (int r = n - 1; r >= 1; --r)
        {
            for (int j = r; j >= 1; --j)
                packed[PackedIndex(r, j)] =
                    packed[PackedIndex(r - 1, j - 1)] + lastRow[j - 1] * (lastRow[r - 1] * d);
            packed[PackedIndex(r, 0)] = -(lastRow[r - 1] * d);
        }
        packed[0] = d;
    }

    // The sweep leaves the negated inverse.
    for (double& element : packed)
        element *= -1.0;
    return true;
}

void PackedColumn(std::vector<double>& column, int c, const std::vector<double>& packed)
{
    const int n = PackedDimension(packed.size());
    if (c < 0 || c >= n)
    {
        RecordAnalysisError(String::Format(L"PackedColumn: column %d outside a %d x %d matrix", c, n, n));
        column.clear();
        return;
    }
    column.resize(n);
    for (int j = 0; j < n; ++j)
        column[j] = packed[PackedIndex(c, j)];
}
