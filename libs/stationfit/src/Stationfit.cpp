// The exported C interface: thin wrappers over the one process-wide context.
// Nothing raised inside crosses it; a missing handle gives the documented
// neutral result.

#include "stationfit/Stationfit.h"

#include "SEContext.h"

#include <cmath>
#include <new>

namespace
{
SEHandle* g_handle = nullptr;

SEContext* context()
{
    return g_handle ? &g_handle->context : nullptr;
}

// Runs f on the context; the fallback without a handle or when anything is
// raised that the context did not turn into a message (out of memory).
template <class R, class F> R guarded(R fallback, F f)
{
    SEContext* c = context();
    if (!c)
        return fallback;
    try
    {
        return f(*c);
    }
    catch (...)
    {
        return fallback;
    }
}

template <class F> void guardedVoid(F f)
{
    SEContext* c = context();
    if (!c)
        return;
    try
    {
        f(*c);
    }
    catch (...)
    {
    }
}

double value(double v)
{
    return clampNoValue(v);
}

void presetBuffers(wchar_t* name, int nameCapacity, double* values, int valueCapacity)
{
    if (name && nameCapacity > 0)
        std::wmemset(name, 0, static_cast<size_t>(nameCapacity));
    if (values && valueCapacity > 0)
    {
        for (int i = 0; i < valueCapacity; ++i)
            values[i] = kSENoValue;
    }
}

// Presets the buffers and tells whether a whole record fits: a record is
// never cut, so a value buffer shorter than the record is refused.
bool prepareBuffers(wchar_t* name, int nameCapacity, double* values, int valueCapacity, int recordSize)
{
    presetBuffers(name, nameCapacity, values, valueCapacity);
    return name && nameCapacity >= 1 && values && valueCapacity >= recordSize;
}

void copyName(wchar_t* buffer, int capacity, const std::wstring& name)
{
    const size_t n = std::min(name.size(), static_cast<size_t>(capacity - 1));
    std::wmemcpy(buffer, name.data(), n);
    buffer[n] = L'\0';
}
} // namespace

int SFIT_Init(int unitsFlag, const double* directionVariance, const double* zenithVariance,
              const double* distanceVariance)
{
    // One handle per process: a second start while one exists is refused
    // rather than leaking or silently replacing the first.
    if (g_handle)
        return 0;
    try
    {
        g_handle = new SEHandle();
        g_handle->context.init(unitsFlag, directionVariance, zenithVariance, distanceVariance);
        return 1;
    }
    catch (...)
    {
        delete g_handle;
        g_handle = nullptr;
        return 0;
    }
}

void SFIT_InitAdditional(int gonUnits)
{
    guardedVoid([&](SEContext& c) { c.initAdditional(gonUnits); });
}

void SFIT_Destroy()
{
    delete g_handle;
    g_handle = nullptr;
}

void SFIT_SetOccupyData(const wchar_t*, const double* northing, const double* easting,
                        const double* elevation, double instrumentHeight)
{
    guardedVoid([&](SEContext& c) { c.setOccupyData(northing, easting, elevation, instrumentHeight); });
}

void SFIT_setOccupyEasting(double easting)
{
    guardedVoid([&](SEContext& c) { c.setOccupyCoordinate(0, easting); });
}

void SFIT_setOccupyNorthing(double northing)
{
    guardedVoid([&](SEContext& c) { c.setOccupyCoordinate(1, northing); });
}

void SFIT_setOccupyElevation(double elevation)
{
    guardedVoid([&](SEContext& c) { c.setOccupyCoordinate(2, elevation); });
}

void SFIT_addTarget(const wchar_t* name, double height, const double* easting, const double* northing,
                    const double* elevation)
{
    guardedVoid([&](SEContext& c) { c.addTarget(name, height, easting, northing, elevation); });
}

void SFIT_addObservation(const wchar_t* name, unsigned setNumber, double height, const double* direction,
                         const double* zenithDistance, const double* slopeDistance, int faceOne)
{
    guardedVoid(
        [&](SEContext& c) {
            c.addObservation(name, setNumber, height, direction, zenithDistance, slopeDistance, faceOne != 0);
        });
}

void SFIT_clear()
{
    guardedVoid([](SEContext& c) { c.clear(); });
}

int SFIT_adjustRelativeNoException(int collimation, int indexError)
{
    return guarded(0, [&](SEContext& c)
                   { return c.relativeAdjustment(collimation != 0, indexError != 0) ? 1 : 0; });
}

int SFIT_adjustAbsoluteNoException(int orientation, int horizontalPosition, int elevation, int refraction)
{
    return guarded(0,
                   [&](SEContext& c)
                   {
                       return c.absoluteAdjustment(orientation != 0, horizontalPosition != 0, elevation != 0,
                                                   refraction != 0)
                                  ? 1
                                  : 0;
                   });
}

double SFIT_getOrientationValue()
{
    return guarded(kSENoValue, [](SEContext& c) { return value(c.station().orientation().value()); });
}

double SFIT_getOrientationStandardDeviation()
{
    return guarded(kSENoValue,
                   [](SEContext& c) { return value(c.station().orientation().standardDeviation()); });
}

double SFIT_getXObsValue()
{
    return guarded(kSENoValue, [](SEContext& c) { return value(c.station().X.value()); });
}

double SFIT_getYObsValue()
{
    return guarded(kSENoValue, [](SEContext& c) { return value(c.station().Y.value()); });
}

double SFIT_getZObsValue()
{
    return guarded(kSENoValue, [](SEContext& c) { return value(c.station().Z.value()); });
}

double SFIT_getXObsStandardDeviation()
{
    return guarded(kSENoValue, [](SEContext& c) { return value(c.station().X.standardDeviation()); });
}

double SFIT_getYObsStandardDeviation()
{
    return guarded(kSENoValue, [](SEContext& c) { return value(c.station().Y.standardDeviation()); });
}

double SFIT_getZObsStandardDeviation()
{
    return guarded(kSENoValue, [](SEContext& c) { return value(c.resultDetail(4)); });
}

double SFIT_getCollimationError()
{
    return guarded(kSENoValue, [](SEContext& c) { return value(c.relativeResult(0)); });
}

double SFIT_getCollimationErrorStandardDeviation()
{
    return guarded(kSENoValue, [](SEContext& c) { return value(c.relativeResult(1)); });
}

double SFIT_getIndexError()
{
    return guarded(kSENoValue, [](SEContext& c) { return value(c.relativeResult(2)); });
}

double SFIT_getIndexErrorStandardDeviation()
{
    return guarded(kSENoValue, [](SEContext& c) { return value(c.relativeResult(3)); });
}

double SFIT_getAtmosphericRefraction()
{
    return guarded(kSENoValue,
                   [](SEContext& c) { return value(c.stationAdjustment().refractionCoefficient().value()); });
}

double SFIT_getAtmosphericRefractionStandardDeviation()
{
    return guarded(kSENoValue, [](SEContext& c)
                   { return value(c.stationAdjustment().refractionCoefficient().standardDeviation()); });
}

int SFIT_isTransitedDirection()
{
    return guarded(-1, [](SEContext& c) { return isTransited(c.store(), kSEKindDirection, true) ? 1 : 0; });
}

int SFIT_isTransitedZenithDistance()
{
    return guarded(-1, [](SEContext& c) { return isTransited(c.store(), kSEKindZenith, true) ? 1 : 0; });
}

int SFIT_isTransitedDistance()
{
    return guarded(-1,
                   [](SEContext& c) { return isTransited(c.store(), kSEKindSlopeDistance, true) ? 1 : 0; });
}

void SFIT_getSolutionDetails(double* orientation, double* orientationDeviation95, double* minorAxis,
                             double* majorAxis)
{
    double* outputs[4] = {orientation, orientationDeviation95, minorAxis, majorAxis};
    for (double* out : outputs)
    {
        if (out)
            *out = kSENoValue;
    }
    guardedVoid(
        [&](SEContext& c)
        {
            for (int i = 0; i < 4; ++i)
            {
                if (outputs[i])
                    *outputs[i] = value(c.resultDetail(i));
            }
        });
}

void SFIT_getSolutionInfo(unsigned* observations, unsigned* unknowns, double* unitWeightDeviation)
{
    if (observations)
        *observations = 0;
    if (unknowns)
        *unknowns = 0;
    if (unitWeightDeviation)
        *unitWeightDeviation = kSENoValue;
    guardedVoid(
        [&](SEContext& c)
        {
            SEStationAdjustment& a = c.stationAdjustment();
            if (observations)
                *observations = a.observationCount();
            if (unknowns)
                *unknowns = a.unknownCount();
            if (unitWeightDeviation && a.observationCount() > a.unknownCount())
                *unitWeightDeviation = value(std::sqrt(a.varianceOfUnitWeight()));
        });
}

unsigned SFIT_getObservationsInfo(unsigned* directions, unsigned* zenithDistances, unsigned* slopeDistances)
{
    unsigned* outputs[3] = {directions, zenithDistances, slopeDistances};
    for (unsigned* out : outputs)
    {
        if (out)
            *out = 0;
    }
    return guarded(0u,
                   [&](SEContext& c)
                   {
                       const int32_t kinds[3] = {kSEKindDirection, kSEKindZenith, kSEKindSlopeDistance};
                       unsigned counts[3] = {};
                       for (int i = 0; i < 3; ++i)
                       {
                           counts[i] = countObservations(c.store(), kinds[i], 2, 0);
                           if (outputs[i])
                               *outputs[i] = counts[i];
                       }
                       return counts[2];
                   });
}

int SFIT_getExceptionList(wchar_t* buffer, int capacity)
{
    return guarded(0,
                   [&](SEContext& c)
                   {
                       if (!buffer || capacity < 1)
                       {
                           c.messages().clearMessages();
                           return 0;
                       }
                       return c.messages().nextMessage(buffer, capacity, true) ? 1 : 0;
                   });
}

int SFIT_startAdjObservations()
{
    return guarded(0, [](SEContext& c) { return c.startAdjusted() ? 1 : 0; });
}

int SFIT_GetNextAdjObservations(wchar_t* name, int nameCapacity, double* values, int valueCapacity)
{
    return guarded(
        0,
        [&](SEContext& c)
        {
            if (!prepareBuffers(name, nameCapacity, values, valueCapacity, SFIT_ADJUSTED_RECORD_VALUES))
                return 0;
            const SEAdjustedRecord* record = c.nextAdjusted();
            if (!record)
                return 0;
            copyName(name, nameCapacity, record->name);
            record->deliver(values);
            return 1;
        });
}

int SFIT_startRawObservationsSets()
{
    return guarded(0, [](SEContext& c) { return c.startRawSets() ? 1 : 0; });
}

int SFIT_GetNextRawObservationsSets()
{
    return guarded(0, [](SEContext& c) { return c.nextRawSet() ? 1 : 0; });
}

int SFIT_startRawObservations()
{
    return guarded(0, [](SEContext& c) { return c.startRawRecords() ? 1 : 0; });
}

int SFIT_GetNextRawObservations(wchar_t* name, int nameCapacity, double* values, int valueCapacity)
{
    return guarded(0,
                   [&](SEContext& c)
                   {
                       if (!prepareBuffers(name, nameCapacity, values, valueCapacity, SFIT_RAW_RECORD_VALUES))
                           return 0;
                       const SERawRecord* record = c.nextRawRecord();
                       if (!record)
                           return 0;
                       copyName(name, nameCapacity, record->name);
                       record->deliver(values);
                       return 1;
                   });
}
