#include "AnalysisError.h"
#include "BlunderAdjustment.h"
#include "ClampToInt32.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <zyvantaid/AnalysisTime.h>
#include <zyvantaid/BlunderTest2015.h>
#include <zyvantaid/DelayClassification.h>
#include <zyvantaid/PackedMatrix.h>

namespace
{
const char kVersion[] = "Analysis DLL 2016, ver 2.0, August 01";
static_assert(sizeof(kVersion) == 38);

constexpr float kNotAvailable = -999.0f;
constexpr float kVerticalCritical = 4.417173f;
constexpr float kHorizontalCritical = 23.02585f;
constexpr uint8_t kBaselineOption = 3;

// Flag words are addressed by bit number; a number at or beyond the width of
// the word selects no bit.
template <class W> bool TestBit(W word, unsigned bit)
{
    return bit < sizeof(W) * 8 && ((word >> bit) & 1u) != 0;
}
template <class W> void SetBit(W& word, unsigned bit)
{
    if (bit < sizeof(W) * 8)
        word = static_cast<W>(word | (W(1) << bit));
}
template <class W> void ClearBit(W& word, unsigned bit)
{
    if (bit < sizeof(W) * 8)
        word = static_cast<W>(word & ~(W(1) << bit));
}

enum SolutionType
{
    kFixed = 0,
    kFloat = 8,
    kAutonomous = 4,
    kOther = 12
};

int SolutionTypeOf(const BlunderObservation2015& observation)
{
    return observation.flags & 0x0C;
}

int StatusFromUsage(uint8_t flags)
{
    if (!TestBit(flags, 0))
        return 3;
    return TestBit(flags, 1) ? 2 : 0;
}

uint8_t UsageBits(int status)
{
    return status == 3 ? 0x00 : (status == 2 ? 0x03 : 0x01);
}

// Covariance of a pair (i, j) rebuilt after the variances changed from the sum
// S to S', keeping the sense of the correlation r.
float RebuiltCovariance(float r, float S, float Snew, float varianceI, float varianceJ)
{
    const float absR = std::fabs(r);
    float factor;
    if (1.0f - absR == 0.0f)
        factor = 1.0f; // full correlation stays full (the limit of u / (u + 1))
    else
    {
        const float u = absR * S / (1.0f - absR) / Snew;
        factor = u / (u + 1.0f);
    }
    const float c = std::sqrt(varianceI * varianceJ) * factor;
    return r < 0.0f ? -c : c;
}

} // namespace

void CovarianceFromSigmas(const BlunderObservation2015& o, bool baselineTerm, float C[6])
{
    const float nn = o.sigmaNorth * o.sigmaNorth;
    const float ee = o.sigmaEast * o.sigmaEast;
    const float hh = o.sigmaElevation * o.sigmaElevation;
    if (!baselineTerm)
    {
        C[0] = nn;
        C[2] = ee;
        C[5] = hh;
        C[1] = o.sigmaEast * o.sigmaNorth * o.corrNorthEast;
        C[3] = o.sigmaElevation * o.sigmaNorth * o.corrNorthElevation;
        C[4] = o.sigmaElevation * o.sigmaEast * o.corrEastElevation;
        return;
    }
    const float g = o.baselineLength * o.baselineLength * 2.5e-5f + 1e-4f;
    C[0] = nn + g;
    C[2] = ee + g;
    C[5] = hh;
    const float sumNE = ee + nn;
    const float sumNH = hh + nn;
    const float sumEH = hh + ee;
    C[1] = RebuiltCovariance(o.corrNorthEast, sumNE, sumNE + 2.0f * g, C[0], C[2]);
    C[3] = RebuiltCovariance(o.corrNorthElevation, sumNH, sumNH + g, C[0], C[5]);
    C[4] = RebuiltCovariance(o.corrEastElevation, sumEH, sumEH + g, C[2], C[5]);
}

float CovarianceConditionNumber(const BlunderObservation2015& observation, bool baselineTerm)
{
    float C[6];
    CovarianceFromSigmas(observation, baselineTerm, C);
    if (C[0] <= 0.0f || C[2] <= 0.0f || C[5] <= 0.0f)
        return -1e-5f;
    const float norm = LargestAbsRowSum(C);
    float inverse[6];
    std::memcpy(inverse, C, sizeof inverse);
    // A singular covariance has an unbounded condition number.
    if (!InvertPackedSymmetric(3, inverse))
        return 1e10f;
    double k = static_cast<double>(norm) * static_cast<double>(LargestAbsRowSum(inverse));
    if (k > 1e20)
        k = 1e10;
    else if (k < -1e20)
        k = -1e10;
    if (inverse[0] <= 0.0f || inverse[2] <= 0.0f || inverse[5] <= 0.0f)
        k = -k;
    return static_cast<float>(k);
}

extern "C" const char* RVQANALYSIS_fnGetVersion_2015()
{
    return kVersion;
}

extern "C" void RVQANALYSIS_fnFreeOutput_2015(BlunderOutput2015* output)
{
    if (output != nullptr && output->results != nullptr)
        std::free(output->results);
}

extern "C" int RVQANALYSIS_fnTestBlunder_2015(const BlunderInput2015* input, BlunderOutput2015* output)
{
    if (input == nullptr || output == nullptr)
    {
        RecordAnalysisError(L"RVQANALYSIS_fnTestBlunder_2015 no input or output record");
        return -1;
    }
    const int count = input->count;
    if (count > 0 && input->observations == nullptr)
    {
        RecordAnalysisError(L"RVQANALYSIS_fnTestBlunder_2015 no observations");
        return -1;
    }

    // 1. Initialise the output.
    std::memcpy(output->version, kVersion, sizeof kVersion);
    output->status = 0xFCC0;
    output->reliabilityNorth = output->reliabilityEast = output->reliabilityElevation = kNotAvailable;
    output->span = 0;
    output->meanPdop = 1000.0f;
    output->delayThreshold1 = output->delayThreshold2 = 0;
    output->requiredDelay1 = output->requiredDelay2 = 0;
    output->significance1 = output->significance2 = 0;
    output->maxVerticalTest = output->maxHorizontalTest = 0.0f;
    output->horizontalGrossError = output->verticalGrossError = 0.0f;
    output->firstTime = output->lastTime = 0;
    output->maxVerticalIndex = output->maxHorizontalIndex = 0;
    output->results = nullptr;
    if (count == 0)
    {
        RecordAnalysisError(L"RVQANALYSIS_fnTestBlunder_2015 no observations");
        return -1;
    }
    output->results =
        static_cast<BlunderObservationResult2015*>(std::calloc(count, sizeof(BlunderObservationResult2015)));
    if (output->results == nullptr)
    {
        RecordAnalysisError(L"RVQANALYSIS_fnTestBlunder_2015 out of memory");
        return -1;
    }
    BlunderObservationResult2015* results = output->results;
    const BlunderObservation2015* observations = input->observations;
    const bool baselineTerm = TestBit(input->options, kBaselineOption);

    // 2. Status and covariance of every measurement.
    std::vector<BlunderWork<float>> work(count);
    for (int i = 0; i < count; ++i)
    {
        const BlunderObservation2015& o = observations[i];
        BlunderWork<float>& w = work[i];
        w.status = StatusFromUsage(o.flags);
        CovarianceFromSigmas(o, baselineTerm, w.C);
        const float k = CovarianceConditionNumber(o, baselineTerm);
        // A condition number that is not a number (a sigma that is not one)
        // counts as not positive.
        if (!(k > 0.0f))
        {
            w.status = 0;
            SetBit(results[i].flags, 2);
        }
        if (std::fabs(static_cast<double>(k)) > 2000.0)
        {
            w.status = 0;
            SetBit(results[i].flags, 3);
        }
        if (w.status == 0)
        {
            w.C[0] = w.C[2] = w.C[5] = 1e20f;
            w.C[1] = w.C[3] = w.C[4] = 0.0f;
        }
        else if (w.status == 2)
        {
            w.C[5] = 1e20f;
            w.C[3] = w.C[4] = 0.0f;
        }
        w.X[0] = o.north;
        w.X[1] = o.east;
        w.X[2] = o.elevation;
    }

    // 3-8. The adjustment.
    BlunderAdjustment<float> adjustment;
    if (!AdjustBlunderObservations(work, adjustment, 1e-9f, true))
    {
        RecordAnalysisError(L"RVQANALYSIS_fnTestBlunder_2015 singular normal equations");
        return -1;
    }
    const int n3D = adjustment.n3D;
    const int nH = adjustment.nH;
    const int r = adjustment.r;

    // 9. Tests.
    bool blunder = false;
    std::vector<float> verticalTest(count, 0.0f), horizontalTest(count, 0.0f);
    std::vector<char> verticalBlunder(count, 0), horizontalBlunder(count, 0);
    float maxVertical = 0.0f;
    float maxHorizontal = 0.0f;
    if (count > 1)
    {
        for (int i = 0; i < count; ++i)
        {
            BlunderWork<float>& w = work[i];
            float ez = -w.recipM[2] * w.Pv[2];
            float Tz = static_cast<float>(static_cast<double>(ez) * ez / w.recipM[2]);
            if (Tz <= 0.0f)
                Tz = 1e-20f;
            if (r > 0)
            {
                verticalTest[i] = std::sqrt(Tz);
                horizontalTest[i] = w.test - Tz;
            }
            verticalBlunder[i] = verticalTest[i] > kVerticalCritical;
            horizontalBlunder[i] = horizontalTest[i] > kHorizontalCritical;
            if (verticalBlunder[i] || horizontalBlunder[i])
                blunder = true;
            KeepLargestTests(w, i, adjustment, verticalTest[i], horizontalTest[i], maxVertical, maxHorizontal,
                             *output);
        }
    }
    output->maxVerticalTest = maxVertical;
    output->maxHorizontalTest = maxHorizontal;

    // 10. Which maximum dominates, the horizontal one brought to the scale of
    // the vertical test.
    const double H = maxHorizontal;
    const double z = std::sqrt(H - 1.0101689100265503 * std::log(H) - 0.3738600015640259);
    if (z < maxVertical)
        ClearBit(output->status, 5);
    else
        SetBit(output->status, 5);
    if (nH == 2 && n3D == 1 && TestBit(output->status, 5))
        for (int i = 0; i < count; ++i)
            if (work[i].status == 2)
            {
                output->maxHorizontalIndex = static_cast<uint8_t>(i);
                break;
            }

    // 11-14. Standard deviations of the mean and external reliability (which needs two
    // measurements of its kind), stored with the mean.
    const float s0 = r > 0 ? std::sqrt(adjustment.omega / static_cast<float>(r)) : 1.0f;
    const float scale = blunder ? s0 : 1.0f;
    StoreMeanAndPrecision(work, adjustment, scale, blunder, 2.57583, 2, kNotAvailable, *output);
    if (blunder)
        SetBit(output->status, 4);
    else
        ClearBit(output->status, 4);

    // 15. Results per measurement and the times of the used fixed ones.
    float pdopSum = 0.0f;
    int pdopCount = 0;
    int fixed = 0, floating = 0, autonomous = 0;
    output->meanPdop = 0.0f;
    output->firstTime = output->lastTime = -1;
    int fixedCount = nH;
    int64_t previousTime = 0;
    for (int i = 0; i < count; ++i)
    {
        const BlunderObservation2015& o = observations[i];
        const BlunderWork<float>& w = work[i];
        BlunderObservationResult2015& result = results[i];
        result.flags = static_cast<uint8_t>((result.flags & ~0x33) | UsageBits(w.status));
        result.horizontalTest = horizontalTest[i];
        result.verticalTest = verticalTest[i];
        if (w.status != 0)
        {
            if (verticalBlunder[i])
                SetBit(result.flags, 5);
            if (horizontalBlunder[i])
                SetBit(result.flags, 4);
        }
        StoreResidualsAndGrossErrors(w, result);
        const int64_t time = SecondsSince2000TwoDigitYear(o.year, o.month, o.day, o.hour, o.minute, o.second);
        result.time = ClampToInt32(time);
        result.delay = -1;
        const int type = SolutionTypeOf(o);
        if (type != kFixed)
        {
            SetBit(result.flags, 6);
            if (w.status != 0)
                --fixedCount;
        }
        else if (w.status != 0)
        {
            if (output->firstTime < 0)
            {
                output->firstTime = result.time;
                previousTime = result.time;
            }
            output->lastTime = result.time;
            result.delay = ClampToInt32(result.time - previousTime);
            previousTime = result.time;
        }
        if (w.status != 0)
        {
            if (type == kFixed)
            {
                ++fixed;
                if (static_cast<double>(o.pdop) > 0.01)
                {
                    pdopSum += o.pdop;
                    ++pdopCount;
                }
            }
            else if (type == kFloat)
                ++floating;
            else if (type == kAutonomous)
                ++autonomous;
        }
    }
    output->fixedCount = static_cast<uint8_t>(fixedCount);

    // 16. Mean PDOP, best solution type, span.
    output->meanPdop = pdopCount > 0 ? pdopSum / static_cast<float>(pdopCount) : 1000.0f;
    output->status = static_cast<uint16_t>(output->status & ~0x0C);
    if (fixed > 0)
    {
        // 00: fixed
    }
    else if (floating > 0)
        SetBit(output->status, 3);
    else if (autonomous > 0)
        SetBit(output->status, 2);
    else
        output->status |= 0x0C;
    output->span = ClampToInt32(static_cast<int64_t>(output->lastTime) - output->firstTime);

    // 17. Classification.
    output->horizontalCount = static_cast<uint8_t>(nH);
    output->redundancy = static_cast<int16_t>(r);
    int quality = (blunder || pdopCount == 0) ? 2 : ClassifyDelayAndSignificance(*output, count);

    // 18. A single measurement.
    if (count == 1)
    {
        output->horizontalCount = 1;
        if (SolutionTypeOf(observations[0]) != kFixed)
        {
            output->fixedCount = 0;
            output->meanPdop = 1000.0f;
            quality = 2;
        }
        else
        {
            output->fixedCount = 1;
            output->meanPdop = observations[0].pdop;
            quality = ClassifyDelayAndSignificance(*output, 1);
        }
    }

    // 19. Quality code.
    static constexpr uint16_t kQualityCode[4] = {3, 0, 1, 2};
    output->status = static_cast<uint16_t>((output->status & ~0x03) | kQualityCode[quality & 3]);
    return 0;
}
