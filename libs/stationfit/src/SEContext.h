#pragma once

// The context of one station set-up: owns the station record, the
// observation store and the current station adjustment, runs the relative
// (set reductions) and absolute (station) adjustments, keeps their results in
// the caller's units and confidence levels, builds the two observation
// reports and records every failure as a message. Every wide text the library
// raises inside ends here.

#include "SEObservationStore.h"
#include "SESetModel.h"
#include "SEStationAdjustment.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

constexpr double kSENoValue = 98765432.1;
double clampNoValue(double value);
void errorEllipse(double sxx, double syy, double sxy, double& major, double& minor);

struct SERawRecord
{
    std::wstring name;
    // Per kind: face-1 value, face-2 value, face-1 variance, face-2 variance,
    // face-1 residual, face-2 residual, then the face difference (directions)
    // or face sum (zenith distances).
    std::array<double, 7> direction;
    std::array<double, 7> zenith;
    std::array<double, 6> distance;
    double targetHeight = kSENoValue;
    SERawRecord() { direction.fill(kSENoValue), zenith.fill(kSENoValue), distance.fill(kSENoValue); }
    void deliver(double* values) const;
};

struct SERawSet
{
    std::vector<SERawRecord> records;
};

struct SEAdjustedRecord
{
    std::wstring name;
    // Per kind (direction, zenith distance, slope distance): reduced value,
    // standard deviation, misclosure, normalised misclosure.
    std::array<std::array<double, 4>, 3> kinds;
    double targetHeight = kSENoValue;
    SEAdjustedRecord()
    {
        for (auto& k : kinds)
            k.fill(kSENoValue);
    }
    void deliver(double* values) const;
};

class SEMessageList
{
public:
    void addMessage(const wchar_t* text);
    // Copies the next message; false (and the list emptied) at the end.
    bool nextMessage(wchar_t* buffer, int capacity, bool clearAtEnd);
    void clearMessages();

private:
    std::vector<std::wstring> messages_;
    size_t cursor_ = SIZE_MAX;
};

class SEContext
{
public:
    SEContext();
    virtual ~SEContext() = default;

    void init(int unitsFlag, const double* d1, const double* d2, const double* d3);
    void initAdditional(int gon) { gonUnits_ = gon != 0; }
    void setOccupyData(const double* northing, const double* easting, const double* elevation, double height);
    void setOccupyCoordinate(int axis, double value); // 0 easting, 1 northing, 2 elevation
    void addTarget(const wchar_t* name, double height, const double* e, const double* n, const double* z);
    void addObservation(const wchar_t* name, uint32_t setNumber, double height, const double* direction,
                        const double* zenith, const double* distance, bool faceOne);
    void clear();

    bool relativeAdjustment(bool collimation, bool indexError);
    bool absoluteAdjustment(bool orientation, bool position, bool elevation, bool refraction);

    SEStationAdjustment& stationAdjustment();
    SEStation& station() { return station_; }
    SEObservationStore& store() { return store_; }
    double relativeResult(int i) const { return relativeResults_[i]; }
    double resultDetail(int i) const { return resultDetails_[i]; }
    SEMessageList& messages() { return messages_; }
    void addMessage(const wchar_t* text) { messages_.addMessage(text); }

    // Report cursors.
    bool startRawSets();
    bool nextRawSet();
    bool startRawRecords();
    const SERawRecord* nextRawRecord();
    bool startAdjusted();
    const SEAdjustedRecord* nextAdjusted();

private:
    void replaceStationAdjustment(unsigned unknownSet);
    void resetRelativeResults(bool freeReport);
    void resetAbsoluteResults(bool freeReport);
    void applyAprioriVariances();
    void buildRawReport();
    void fillRawRecord(SERawRecord& record, const SETarget& target, const SEObservationSet& set,
                       uint32_t setNumber);
    void buildAdjustedReport();
    void fillAdjustedRecord(SEAdjustedRecord& record, SEStationAdjustment& adjustment, const SETarget& target,
                            const SEQuantitySet& quantities);

    SEStation station_;
    SEObservationStore store_;
    std::unique_ptr<SEStationAdjustment> stationAdjustment_;
    uint32_t currentSetNumber = 0;
    SESetModel* models_[3] = {nullptr, nullptr, nullptr}; // direction, zenith, distance
    SEMessageList messages_;
    std::array<double, 4> relativeResults_;
    std::array<double, 5> resultDetails_;
    std::vector<SERawSet> rawReport_;
    size_t rawSetCursor_ = SIZE_MAX;
    size_t rawRecordCursor_ = SIZE_MAX;
    size_t rawRecordSet_ = SIZE_MAX;
    std::vector<SEAdjustedRecord> adjustedReport_;
    size_t adjustedCursor_ = SIZE_MAX;
    double aprioriDirectionVariance = kSENoValue;
    double aprioriZenithVariance = kSENoValue;
    double aprioriDistanceVariance = kSENoValue;
    bool unitsFlag_ = false;
    bool gonUnits_ = false;
};

class SEHandle
{
public:
    virtual ~SEHandle() = default;
    SEContext context;
};
