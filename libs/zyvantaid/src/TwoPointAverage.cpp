#include "AnalysisError.h"

#include <vector>
#include <zyvantaid/BlunderTest.h>
#include <zyvantaid/TwoPointAverage.h>

extern "C" int RVQANALYSIS_fn2PtAverage(const BlunderInput* input, TwoPointAverageOutput* output)
{
    if (input == nullptr || output == nullptr)
    {
        RecordAnalysisError(L"RVQANALYSIS_fn2PtAverage no input or output record");
        return -1;
    }
    const int count = input->count;
    if (count > 2)
        return -1;
    // An average of nothing is not a number.
    if (count == 0 || input->observations == nullptr)
    {
        RecordAnalysisError(L"RVQANALYSIS_fn2PtAverage no observations");
        return -1;
    }

    output->span = 0;
    double north = 0.0, east = 0.0, elevation = 0.0, pdop = 0.0;
    std::vector<BlunderObservationState> states(count);
    for (int i = 0; i < count; ++i)
    {
        const BlunderObservation& o = input->observations[i];
        north += o.north;
        east += o.east;
        elevation += o.elevation;
        pdop += o.pdop;
        ReadObservationState(o, states[i]);
        states[i].usage = 3;
    }
    output->span = ObservationSpanSeconds(states);
    const double f = 1.0 / count;
    output->meanNorth = north * f;
    output->meanEast = east * f;
    output->meanElevation = elevation * f;
    output->meanPdop = pdop * f;
    return 0;
}
