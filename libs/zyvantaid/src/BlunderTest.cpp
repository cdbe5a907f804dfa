#include "AnalysisError.h"
#include "BlunderAdjustment.h"
#include "ClampToInt32.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <zyvantaid/AnalysisTime.h>
#include <zyvantaid/BlunderTest.h>
#include <zyvantaid/PackedMatrix.h>

namespace
{
constexpr double kNotAvailable = -999.0;

// Copies a text field that should end with a zero byte, never reading past it.
template <std::size_t N> std::string FieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

template <std::size_t N> void CopyText(char (&target)[N], const char* text)
{
    std::strncpy(target, text, N - 1);
    target[N - 1] = '\0';
}

bool SameWord(const char* word, const char* a, const char* b)
{
    return std::strcmp(word, a) == 0 || std::strcmp(word, b) == 0;
}

} // namespace

void ReadObservationState(const BlunderObservation& observation, BlunderObservationState& state)
{
    const std::string solution = FieldText(observation.solution);
    CopyText(state.solution, solution.c_str());
    std::string text = FieldText(observation.date) + " " + FieldText(observation.time);
    for (char& c : text)
        if (c == '.' || c == '/' || c == ':')
            c = ' ';

    int* numbers[6] = {&state.year, &state.month, &state.day, &state.hour, &state.minute, &state.second};
    for (int* number : numbers)
        *number = 0;
    const char* p = text.c_str();
    for (int* number : numbers)
    {
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(p, &end, 10);
        if (end == p)
            break;
        *number = static_cast<int>(value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : value));
        p = end;
    }
    state.pdop = observation.pdop;
}

int32_t ObservationSpanSeconds(const std::vector<BlunderObservationState>& observations)
{
    const BlunderObservationState* first = nullptr;
    const BlunderObservationState* last = nullptr;
    for (const auto& o : observations)
        if (o.usage > 0)
        {
            if (first == nullptr)
                first = &o;
            last = &o;
        }
    if (first == nullptr)
        return -1;
    int64_t span =
        SecondsIntoYear(last->year, last->month, last->day, last->hour, last->minute, last->second) -
        SecondsIntoYear(first->year, first->month, first->day, first->hour, first->minute, first->second);
    if (span < 0)
        span += SecondsInYears(first->year, last->year);
    return ClampToInt32(span);
}

const char* SolutionTypeText(const std::vector<BlunderObservationState>& observations, int estimated)
{
    if (estimated == 0)
        return "-";
    int fixed = 0, floating = 0, autonomous = 0;
    for (const auto& o : observations)
    {
        if (o.usage <= 0)
            continue;
        if (SameWord(o.solution, "fix", "Fix"))
            ++fixed;
        else if (SameWord(o.solution, "float", "Float"))
            ++floating;
        else if (SameWord(o.solution, "auto", "Auto"))
            ++autonomous;
    }
    if (fixed > 0)
        return "Fix";
    if (floating > 0)
        return "Float";
    if (autonomous > 0)
        return "Auto";
    return "Udef";
}

const char* QualityClassText(const std::vector<BlunderObservationState>& observations, int nH, int estimated,
                             double reliabilityNorth, double reliabilityEast, int a, double& meanPdop)
{
    double weighted = 0.0, weights = 0.0;
    for (const auto& o : observations)
        if (o.usage > 0 && o.pdop > 0.01)
        {
            const double square = o.pdop * o.pdop;
            weighted += o.pdop / square;
            weights += 1.0 / square;
        }
    meanPdop = weights > 0.0 ? weighted / weights : 1000.0;
    const double pdop = meanPdop;

    std::string cls = "-";
    if (reliabilityNorth != kNotAvailable && estimated != 0 && nH >= 2)
    {
        const double h = std::sqrt(reliabilityNorth * reliabilityNorth + reliabilityEast * reliabilityEast);
        if (h < 0.1)
        {
            cls = (nH > 3 && a > 9) ? "1" : (a < 3 ? "3a" : "2");
            if (pdop < 2.0 && nH > 3)
            {
                if (cls == "2")
                    cls = "1";
                else if (cls == "3a")
                    cls = "2";
            }
        }
        else if (h < 0.2)
            cls = (nH > 3 && (a > 9 || pdop < 2.0)) ? "2" : "3a";
        else if (h < 0.5)
            cls = (nH < 3 || a <= 5) ? "3b" : "3a";
        else if (h < 2.0)
            cls = (nH < 3 || a < 6) ? "4" : "3b";
        else if (h >= 5.0)
            cls = "x";
        else
            cls = nH < 3 ? "-" : "4";
        if ((cls == "1" || cls == "2") && nH < 3)
            cls = "3a";
    }

    if (cls == "2")
        cls = "3a";
    if (cls == "4")
        cls = "-";
    if (cls.size() > 1 && cls[1] == 'b')
        cls = "-";
    if (!cls.empty() && cls[0] == '3')
        cls = "3b";
    if (a < 3)
        cls = "x";

    if (cls == "1")
        return "1";
    if (cls == "3b")
        return "3b";
    if (cls == "x")
        return "x";
    return "-";
}

double SigmaConditionNumber(double sN, double sE, double sH, double rNE, double rNH, double rEH)
{
    double C[6] = {sN * sN, sN * sE * rNE, sE * sE, sN * sH * rNH, sE * sH * rEH, sH * sH};
    const double norm = LargestAbsRowSum(C);
    // A singular covariance has an unbounded condition number.
    if (!InvertPackedSymmetric(3, C))
        return std::numeric_limits<double>::infinity();
    double k = norm * LargestAbsRowSum(C);
    if (C[0] <= 0.0 || C[2] <= 0.0 || C[5] <= 0.0)
        k = -k;
    return k;
}

extern "C" void RVQANALYSIS_fnFreeOutput(BlunderOutput* output)
{
    if (output != nullptr && output->results != nullptr)
        std::free(output->results);
}

extern "C" int RVQANALYSIS_fnTestBlunder(const BlunderInput* input, BlunderOutput* output)
{
    if (input == nullptr || output == nullptr)
    {
        RecordAnalysisError(L"RVQANALYSIS_fnTestBlunder no input or output record");
        return -1;
    }
    const int count = input->count;
    const double s0 = input->sigma0;
    if (count > 0 && input->observations == nullptr)
    {
        RecordAnalysisError(L"RVQANALYSIS_fnTestBlunder no observations");
        return -1;
    }

    // Initialise the output.
    output->maxVerticalTest = output->maxHorizontalTest = 0.0;
    output->horizontalGrossError = output->verticalGrossError = 0.0;
    output->maxVerticalIndex = output->maxHorizontalIndex = 0;
    output->span = 0;
    output->meanPdop = 0.0;
    output->reliabilityNorth = output->reliabilityEast = output->reliabilityElevation = kNotAvailable;
    output->results = nullptr;
    if (count == 0)
    {
        RecordAnalysisError(L"RVQANALYSIS_fnTestBlunder no observations");
        return -1;
    }
    // The tests divide by the a-priori variance of unit weight.
    if (!(s0 > 0.0) || !std::isfinite(s0))
    {
        RecordAnalysisError(
            String::Format(L"RVQANALYSIS_fnTestBlunder a-priori standard deviation %g is not positive", s0));
        return -1;
    }
    output->results =
        static_cast<BlunderObservationResult*>(std::calloc(count, sizeof(BlunderObservationResult)));
    if (output->results == nullptr)
    {
        RecordAnalysisError(L"RVQANALYSIS_fnTestBlunder out of memory");
        return -1;
    }
    BlunderObservationResult* results = output->results;
    const BlunderObservation* observations = input->observations;

    // Status and covariance of every measurement.
    std::vector<BlunderWork<double>> work(count);
    for (int i = 0; i < count; ++i)
    {
        const BlunderObservation& o = observations[i];
        BlunderWork<double>& w = work[i];
        w.status = (o.usage == 3 || o.usage == 2) ? o.usage : 0;
        const double k = SigmaConditionNumber(o.sigmaNorth, o.sigmaEast, o.sigmaElevation, o.corrNorthEast,
                                              o.corrNorthElevation, o.corrEastElevation);
        results[i].conditionNumber = k;
        // A condition number that is not a number counts as not positive.
        if (!(k > 0.0))
        {
            results[i].notPositive = 1;
            w.status = 0;
        }
        else if (std::fabs(k) > 2000.0)
            w.status = 0;

        double* C = w.C;
        if (input->options != 0)
        {
            const double g = (0.005 * o.baselineLength) * (0.005 * o.baselineLength) + 1e-4;
            C[0] = o.sigmaNorth * o.sigmaNorth + g;
            C[2] = o.sigmaEast * o.sigmaEast + g;
            C[1] = o.corrNorthEast * std::sqrt(C[0] * C[2]);
        }
        else
        {
            C[0] = o.sigmaNorth * o.sigmaNorth;
            C[2] = o.sigmaEast * o.sigmaEast;
            C[1] = o.corrNorthEast * o.sigmaEast * o.sigmaNorth;
        }
        if (w.status == 3)
        {
            C[3] = o.corrNorthElevation * o.sigmaElevation * o.sigmaNorth;
            C[4] = o.corrEastElevation * o.sigmaElevation * o.sigmaEast;
            C[5] = o.sigmaElevation * o.sigmaElevation;
        }
        else if (w.status == 2)
        {
            C[3] = C[4] = 0.0;
            C[5] = 1e20;
        }
        else
        {
            C[0] = C[2] = C[5] = 1e20;
            C[1] = C[3] = C[4] = 0.0;
        }
        w.X[0] = o.north;
        w.X[1] = o.east;
        w.X[2] = o.elevation;
    }

    BlunderAdjustment<double> adjustment;
    if (!AdjustBlunderObservations(work, adjustment, 0.0, false))
    {
        RecordAnalysisError(L"RVQANALYSIS_fnTestBlunder singular normal equations");
        return -1;
    }
    const int nH = adjustment.nH;
    const int r = adjustment.r;

    // Tests.
    bool blunder = false;
    const double variance0 = s0 * s0;
    std::vector<double> verticalTest(count, 0.0), horizontalTest(count, 0.0);
    std::vector<char> verticalBlunder(count, 0), horizontalBlunder(count, 0);
    double maxVertical = 0.0;
    double maxHorizontal = 0.0;
    if (count > 1)
    {
        for (int i = 0; i < count; ++i)
        {
            BlunderWork<double>& w = work[i];
            double Tz = 0.0;
            // A zero diagonal of M leaves the elevation of this measurement
            // without redundancy: its vertical gross error is not estimable.
            if (!w.mZero[2])
            {
                const double ez = -w.recipM[2] * w.Pv[2];
                Tz = ez * ez / w.recipM[2];
            }
            if (Tz <= 0.0)
                Tz = 1e-20;
            if (r > 0)
            {
                verticalTest[i] = std::sqrt(Tz / variance0);
                horizontalTest[i] = (w.test - Tz) / variance0;
            }
            verticalBlunder[i] = verticalTest[i] > input->criticalVertical;
            horizontalBlunder[i] = horizontalTest[i] > input->criticalHorizontal;
            if (verticalBlunder[i] || horizontalBlunder[i])
                blunder = true;
            KeepLargestTests(w, i, adjustment, verticalTest[i], horizontalTest[i], maxVertical, maxHorizontal,
                             *output);
        }
    }
    output->maxVerticalTest = maxVertical;
    output->maxHorizontalTest = maxHorizontal;

    // Which maximum dominates, the horizontal one brought to the scale of the
    // vertical test.
    const double z = std::sqrt(maxHorizontal - 1.01016887 * std::log(maxHorizontal) - 0.37386);
    output->horizontalDominant = z < maxVertical ? 0 : 1;

    // Standard deviations of the mean and external reliability; reliability needs three
    // measurements of its kind.
    const double unitWeight = r > 0 ? std::sqrt(adjustment.omega / r) : s0;
    const double scale = blunder ? unitWeight : s0;
    StoreMeanAndPrecision(work, adjustment, scale, blunder, 2.57583 * s0, 3, kNotAvailable, *output);

    std::vector<BlunderObservationState> states(count);
    for (int i = 0; i < count; ++i)
    {
        ReadObservationState(observations[i], states[i]);
        states[i].usage = work[i].status;
    }
    output->span = ObservationSpanSeconds(states);
    output->blunder = blunder ? 1 : 0;

    for (int i = 0; i < count; ++i)
    {
        const BlunderWork<double>& w = work[i];
        BlunderObservationResult& result = results[i];
        result.usage = static_cast<uint8_t>(w.status);
        result.horizontalTest = horizontalTest[i];
        result.verticalTest = verticalTest[i];
        StoreResidualsAndGrossErrors(w, result);
        if (w.status != 0)
        {
            result.verticalBlunder = verticalBlunder[i] ? 1 : 0;
            result.horizontalBlunder = horizontalBlunder[i] ? 1 : 0;
        }
    }

    CopyText(output->solution, SolutionTypeText(states, adjustment.u));
    double meanPdop = 1000.0;
    CopyText(output->qualityClass, QualityClassText(states, nH, adjustment.u, output->reliabilityNorth,
                                                    output->reliabilityEast, output->span / 60, meanPdop));
    output->meanPdop = meanPdop;
    return 0;
}
