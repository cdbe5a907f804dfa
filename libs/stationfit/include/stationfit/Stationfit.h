#pragma once

// Stationfit: least-squares set-up of a total station from the angle sets of
// one occupation, behind a flat C interface.
//
// The program opens the library by name ("Stationfit.dll", mapped by the
// platform loader) and looks up each entry point; these declarations give the
// signatures it binds them with (decltype(&SFIT_Init) and so on).
//
// One process-wide handle lives from SFIT_Init to SFIT_Destroy. Angles are
// radians, lengths metres, a-priori values variances (squares of the units).
// Every real result leaves as the value, or as the no-value marker 98765432.1
// for anything unknown or undefined. Failures never raise: they give 0
// results and texts read one by one with SFIT_getExceptionList.

#include <cwchar>

#if defined(STATIONFIT_BUILD)
#define SFIT_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define SFIT_EXPORT extern "C"
#endif

// Number of values in one record of the two observation reports.
#define SFIT_ADJUSTED_RECORD_VALUES 13
#define SFIT_RAW_RECORD_VALUES 21

SFIT_EXPORT int SFIT_Init(int unitsFlag, const double* directionVariance, const double* zenithVariance,
                          const double* distanceVariance);
SFIT_EXPORT void SFIT_InitAdditional(int gonUnits);
SFIT_EXPORT void SFIT_Destroy();
SFIT_EXPORT void SFIT_SetOccupyData(const wchar_t* name, const double* northing, const double* easting,
                                    const double* elevation, double instrumentHeight);
SFIT_EXPORT void SFIT_setOccupyEasting(double easting);
SFIT_EXPORT void SFIT_setOccupyNorthing(double northing);
SFIT_EXPORT void SFIT_setOccupyElevation(double elevation);
SFIT_EXPORT void SFIT_addTarget(const wchar_t* name, double height, const double* easting,
                                const double* northing, const double* elevation);
SFIT_EXPORT void SFIT_addObservation(const wchar_t* name, unsigned setNumber, double height,
                                     const double* direction, const double* zenithDistance,
                                     const double* slopeDistance, int faceOne);
SFIT_EXPORT void SFIT_clear();

SFIT_EXPORT int SFIT_adjustRelativeNoException(int collimation, int indexError);
SFIT_EXPORT int SFIT_adjustAbsoluteNoException(int orientation, int horizontalPosition, int elevation,
                                               int refraction);

SFIT_EXPORT double SFIT_getOrientationValue();
SFIT_EXPORT double SFIT_getOrientationStandardDeviation();
SFIT_EXPORT double SFIT_getXObsValue();
SFIT_EXPORT double SFIT_getYObsValue();
SFIT_EXPORT double SFIT_getZObsValue();
SFIT_EXPORT double SFIT_getXObsStandardDeviation();
SFIT_EXPORT double SFIT_getYObsStandardDeviation();
SFIT_EXPORT double SFIT_getZObsStandardDeviation();
SFIT_EXPORT double SFIT_getCollimationError();
SFIT_EXPORT double SFIT_getCollimationErrorStandardDeviation();
SFIT_EXPORT double SFIT_getIndexError();
SFIT_EXPORT double SFIT_getIndexErrorStandardDeviation();
SFIT_EXPORT double SFIT_getAtmosphericRefraction();
SFIT_EXPORT double SFIT_getAtmosphericRefractionStandardDeviation();
SFIT_EXPORT int SFIT_isTransitedDirection();
SFIT_EXPORT int SFIT_isTransitedZenithDistance();
SFIT_EXPORT int SFIT_isTransitedDistance();

SFIT_EXPORT void SFIT_getSolutionDetails(double* orientation, double* orientationDeviation95,
                                         double* minorAxis, double* majorAxis);
SFIT_EXPORT void SFIT_getSolutionInfo(unsigned* observations, unsigned* unknowns,
                                      double* unitWeightDeviation);
SFIT_EXPORT unsigned SFIT_getObservationsInfo(unsigned* directions, unsigned* zenithDistances,
                                              unsigned* slopeDistances);
SFIT_EXPORT int SFIT_getExceptionList(wchar_t* buffer, int capacity);

SFIT_EXPORT int SFIT_startAdjObservations();
SFIT_EXPORT int SFIT_GetNextAdjObservations(wchar_t* name, int nameCapacity, double* values,
                                            int valueCapacity);
SFIT_EXPORT int SFIT_startRawObservationsSets();
SFIT_EXPORT int SFIT_GetNextRawObservationsSets();
SFIT_EXPORT int SFIT_startRawObservations();
SFIT_EXPORT int SFIT_GetNextRawObservations(wchar_t* name, int nameCapacity, double* values,
                                            int valueCapacity);
