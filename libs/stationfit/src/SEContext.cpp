#include "SEContext.h"

#include <cmath>
#include <cwchar>

double clampNoValue(double value)
{
    if (std::isnan(value))
        return kSENoValue;
    if (value >= kSENoValue)
        return kSENoValue;
    if (value > 0.0 && value < 1e-17)
        return 0.0;
    return value;
}

namespace
{
SETarget emptyStation()
{
    return SEMakeTarget(L"", 0.0, nullptr, nullptr, nullptr);
}

SEKeyedQuantity kindProbe(int32_t kind)
{
    return SEKeyedQuantity(SEQuantity(kind, kSENaN, 0.0), SEIdentifier(0));
}

constexpr int32_t kReportKinds[3] = {kSEKindDirection, kSEKindZenith, kSEKindSlopeDistance};
} // namespace

// --- records ---------------------------------------------------------------

void SERawRecord::deliver(double* v) const
{
    v[0] = direction[0];
    v[1] = direction[1];
    v[2] = direction[6];
    v[3] = zenith[0];
    v[4] = zenith[1];
    v[5] = zenith[6];
    v[6] = distance[0];
    v[7] = distance[1];
    v[8] = targetHeight;
    v[9] = direction[2];
    v[10] = direction[3];
    v[11] = zenith[2];
    v[12] = zenith[3];
    v[13] = distance[2];
    v[14] = distance[3];
    v[15] = direction[4];
    v[16] = direction[5];
    v[17] = zenith[4];
    v[18] = zenith[5];
    v[19] = distance[4];
    v[20] = distance[5];
}

void SEAdjustedRecord::deliver(double* v) const
{
    v[0] = kinds[0][0];
    v[1] = kinds[0][1];
    v[2] = kinds[1][0];
    v[3] = kinds[1][1];
    v[4] = kinds[2][0];
    v[5] = kinds[2][1];
    v[6] = targetHeight;
    v[7] = kinds[0][2];
    v[8] = kinds[0][3];
    v[9] = kinds[1][2];
    v[10] = kinds[1][3];
    v[11] = kinds[2][2];
    v[12] = kinds[2][3];
}

// --- messages --------------------------------------------------------------

void SEMessageList::addMessage(const wchar_t* text)
{
    if (!text || !*text)
        return;
    if (!messages_.empty() && messages_.back() == text)
        return;
    messages_.emplace_back(text);
}

bool SEMessageList::nextMessage(wchar_t* buffer, int capacity, bool clearAtEnd)
{
    std::wmemset(buffer, 0, static_cast<size_t>(capacity));
    if (cursor_ != SIZE_MAX)
    {
        if (cursor_ + 1 >= messages_.size())
        {
            if (clearAtEnd)
                clearMessages();
            return false;
        }
        ++cursor_;
    }
    else
    {
        if (messages_.empty())
            return false;
        cursor_ = 0;
    }
    const std::wstring& text = messages_[cursor_];
    const size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
    std::wmemcpy(buffer, text.data(), n);
    buffer[n] = L'\0';
    return true;
}

void SEMessageList::clearMessages()
{
    messages_.clear();
    cursor_ = SIZE_MAX;
}

// --- set-up ----------------------------------------------------------------

SEContext::SEContext() : station_(emptyStation(), SEQuantity(kSEKindDirection, 0.0, 0.0)), store_(&station_)
{
    relativeResults_.fill(kSENoValue);
    resultDetails_.fill(kSENoValue);
}

void SEContext::init(int unitsFlag, const double* d1, const double* d2, const double* d3)
{
    unitsFlag_ = unitsFlag != 0;
    // A variance that is not a positive finite number is as good as none.
    auto variance = [](const double* v) { return (v && std::isfinite(*v) && *v > 0.0) ? *v : kSENoValue; };
    aprioriDirectionVariance = variance(d1);
    aprioriZenithVariance = variance(d2);
    aprioriDistanceVariance = variance(d3);
}

void SEContext::setOccupyCoordinate(int axis, double value)
{
    SEQuantity q(kSEKindLength, std::isfinite(value) ? value : kSENaN, 0.0);
    if (axis == 0)
        station_.X = q;
    else if (axis == 1)
        station_.Y = q;
    else
        station_.Z = q;
}

void SEContext::setOccupyData(const double* northing, const double* easting, const double* elevation,
                              double height)
{
    if (northing)
        setOccupyCoordinate(1, *northing);
    if (easting)
        setOccupyCoordinate(0, *easting);
    if (elevation)
        setOccupyCoordinate(2, *elevation);
    station_.setHeight(SEQuantity(kSEKindLength, std::isfinite(height) ? height : 0.0, 0.0));
    station_.setOrientation(SEQuantity(kSEKindDirection, 0.0, 0.0));
}

void SEContext::addTarget(const wchar_t* name, double height, const double* e, const double* n,
                          const double* z)
{
    if (!std::isfinite(height))
    {
        addMessage(L"Target height is not a number");
        return;
    }
    store_.addTarget(SEMakeTarget(name, height, e, n, z));
}

void SEContext::addObservation(const wchar_t* name, uint32_t setNumber, double height,
                               const double* direction, const double* zenith, const double* distance,
                               bool faceOne)
{
    if (!std::isfinite(height))
    {
        addMessage(L"Target height is not a number");
        return;
    }
    try
    {
        const SETarget key = SEMakeTarget(name, height, nullptr, nullptr, nullptr);
        const int32_t face = faceOne ? 0 : 1;
        const struct
        {
            int32_t kind;
            const double* value;
            double apriori;
        } parts[3] = {{kSEKindDirection, direction, aprioriDirectionVariance},
                      {kSEKindZenith, zenith, aprioriZenithVariance},
                      {kSEKindSlopeDistance, distance, aprioriDistanceVariance}};
        SEObservationSet pointing;
        for (const auto& part : parts)
        {
            // A reading that is not a finite number counts as not observed.
            const double value = (part.value && std::isfinite(*part.value)) ? *part.value : kSENaN;
            SEQuantity q(part.kind, value, 0.0);
            if (part.apriori != kSENoValue)
                q.setVariance(part.apriori);
            if (!q.isUndefined())
                pointing.replaceOrInsert(SEKeyedObservation(SEObservation(q, face), SEIdentifier(0)));
        }
        currentSetNumber = setNumber;
        try
        {
            store_.addObservation(key, setNumber, pointing);
        }
        catch (const wchar_t* text)
        {
            addMessage(text);
            store_.addObservation(key, setNumber, pointing);
        }
    }
    catch (const wchar_t* text)
    {
        addMessage(text);
    }
}

void SEContext::clear()
{
    store_.clear();
    currentSetNumber = 0;
}

SEStationAdjustment& SEContext::stationAdjustment()
{
    if (!stationAdjustment_)
        throw L"No absolute adjustment available";
    return *stationAdjustment_;
}

void SEContext::replaceStationAdjustment(unsigned unknownSet)
{
    stationAdjustment_.reset();
    if (unknownSet == 0)
        return;
    stationAdjustment_ = std::make_unique<SEStationAdjustment>(unknownSet, station_,
                                                               store_.targetQuantities(), 20, 1e-06, true);
}

void SEContext::resetRelativeResults(bool freeReport)
{
    relativeResults_.fill(kSENoValue);
    if (freeReport)
        rawReport_.clear();
    rawSetCursor_ = rawRecordCursor_ = rawRecordSet_ = SIZE_MAX;
}

void SEContext::resetAbsoluteResults(bool freeReport)
{
    resultDetails_.fill(kSENoValue);
    if (freeReport)
        adjustedReport_.clear();
    adjustedCursor_ = SIZE_MAX;
}

// --- relative adjustment ---------------------------------------------------

bool SEContext::relativeAdjustment(bool collimation, bool indexError)
{
    resetRelativeResults(true);
    std::unique_ptr<SESetModel> owned[3];
    auto release = [this, &owned]
    {
        for (int i = 0; i < 3; ++i)
        {
            models_[i] = nullptr;
            owned[i].reset();
        }
    };
    try
    {
        unsigned count = 0;
        SETargetQuantityMap& quantities = store_.collectTargetQuantities(count);
        if (count == 0)
            return false;
        static const wchar_t* const singular[3] = {
            L"Singularity in row %d attempting relative adjustment of directions",
            L"Singularity in row %d attempting relative adjustment of zenith distances",
            L"Singularity in row %d attempting relative adjustment of distances"};
        unsigned n[3] = {};
        for (int i = 0; i < 3; ++i)
        {
            n[i] = countObservations(store_, kReportKinds[i], 2, 0);
            if (i == 0)
                owned[i] = std::make_unique<SEDirectionSetModel>(store_, quantities, collimation);
            else if (i == 1)
                owned[i] = std::make_unique<SEZenithSetModel>(store_, quantities, indexError);
            else
                owned[i] = std::make_unique<SEDistanceSetModel>(store_, quantities);
            if (n[i] == 0)
                continue;
            try
            {
                owned[i]->solve().storeSolution();
            }
            catch (unsigned long row)
            {
                wchar_t text[160];
                std::swprintf(text, 160, singular[i], static_cast<int>(row));
                addMessage(text);
                release();
                return false;
            }
            models_[i] = owned[i].get();
        }
        if (n[0] > 0 && collimation)
        {
            try
            {
                const SEQuantity c = static_cast<SEDirectionSetModel*>(owned[0].get())->collimationError();
                relativeResults_[0] = clampNoValue(c.value());
                relativeResults_[1] = clampNoValue(c.standardDeviation());
            }
            catch (const wchar_t*)
            {
            }
        }
        if (n[1] > 0 && indexError)
        {
            try
            {
                const SEQuantity i = static_cast<SEZenithSetModel*>(owned[1].get())->indexError();
                relativeResults_[2] = clampNoValue(i.value());
                relativeResults_[3] = clampNoValue(i.standardDeviation());
            }
            catch (const wchar_t*)
            {
            }
        }
        if (n[0] + n[1] + n[2] > 0)
            buildRawReport();
        release();
        return true;
    }
    catch (const wchar_t* text)
    {
        addMessage(text);
        release();
        return false;
    }
}

void SEContext::buildRawReport()
{
    const unsigned n = maxSetCount(store_, kSEKindAny);
    for (uint32_t t = 0; t < n; ++t)
    {
        SERawSet set;
        for (auto& [target, sets] : store_.map())
        {
            if (target.name.empty())
                continue;
            SERawRecord record;
            record.name = target.name;
            auto it = sets.map().find(t);
            if (it != sets.map().end())
            {
                fillRawRecord(record, target, it->second, t);
                record.targetHeight = clampNoValue(target.height().value());
            }
            set.records.push_back(std::move(record));
        }
        rawReport_.push_back(std::move(set));
    }
}

void SEContext::fillRawRecord(SERawRecord& record, const SETarget& target, const SEObservationSet& set,
                              uint32_t setNumber)
{
    double* blocks[3] = {record.direction.data(), record.zenith.data(), record.distance.data()};
    for (int i = 0; i < 3; ++i)
    {
        double* block = blocks[i];
        SESetModel* model = models_[i];
        for (int32_t face = 0; face <= 1; ++face)
        {
            auto it = set.set().find(SEKeyedObservation::probe(kReportKinds[i], face));
            if (it == set.set().end())
                continue;
            block[face] = clampNoValue(SEFromRadians(*it, 0).value());
            block[2 + face] = clampNoValue(it->variance());
            if (model)
            {
                try
                {
                    // The residual belongs to the target's own unknown in the
                    // model, whichever other targets this set lacks.
                    block[4 + face] =
                        clampNoValue(model->residual(*it, model->unknownIndexOf(target), setNumber));
                }
                catch (const wchar_t*)
                {
                }
            }
        }
        if (i == 0 && block[0] != kSENoValue && block[1] != kSENoValue)
            block[6] = clampNoValue(SENormalise((block[1] - kSEPi) - block[0]));
        if (i == 1 && block[0] != kSENoValue && block[1] != kSENoValue)
            block[6] = clampNoValue(SENormalise(block[0] + block[1] - 2.0 * kSEPi));
    }
}

// --- absolute adjustment ---------------------------------------------------

void SEContext::applyAprioriVariances()
{
    const double variances[3] = {aprioriDirectionVariance, aprioriZenithVariance, aprioriDistanceVariance};
    for (auto& [target, quantities] : store_.targetQuantities().map())
    {
        (void)target;
        // Each kind on its own: a target without a reduced value of one kind
        // still takes the a-priori variances of the others.
        for (int i = 0; i < 3; ++i)
        {
            if (variances[i] == kSENoValue)
                continue;
            auto it = quantities.set().find(kindProbe(kReportKinds[i]));
            if (it == quantities.set().end())
                continue;
            SEKeyedQuantity q(*it);
            q.setVariance(variances[i]);
            quantities.replaceOrInsert(q);
        }
    }
}

// Semi-axes of the standard error ellipse of a horizontal position from its
// variances and covariance.
void errorEllipse(double sxx, double syy, double sxy, double& major, double& minor)
{
    const double t = 0.5 * std::atan2(2.0 * sxy, sxx - syy);
    const double c = std::cos(t);
    const double s = std::sin(t);
    major = std::sqrt(sxx * c * c + syy * s * s + 2.0 * sxy * s * c);
    minor = std::sqrt(syy * c * c - 2.0 * sxy * s * c + sxx * s * s);
}

bool SEContext::absoluteAdjustment(bool orientation, bool position, bool elevation, bool refraction)
{
    resetAbsoluteResults(true);
    try
    {
        const unsigned unknowns = (orientation ? unsigned(kSEUnknownOrientation) : 0u) |
                                  (position ? unsigned(kSEUnknownPosition) : 0u) |
                                  (elevation ? unsigned(kSEUnknownElevation) : 0u) |
                                  (refraction ? unsigned(kSEUnknownRefraction) : 0u);
        replaceStationAdjustment(unknowns);
        applyAprioriVariances();
        try
        {
            stationAdjustment().solve();
        }
        catch (const wchar_t* first)
        {
            addMessage(L"Exception thrown attempting to solve for all parameters:");
            addMessage(first);
            try
            {
                stationAdjustment().solve();
            }
            catch (const wchar_t* second)
            {
                addMessage(L"Exception thrown attempting to solve for subset of parameters:");
                addMessage(second);
                return false;
            }
        }
        SEStationAdjustment& adjustment = stationAdjustment();
        adjustment.storeResults();
        const unsigned U = adjustment.unknownSet();
        if (U & kSEUnknownPosition)
        {
            double major = 0.0, minor = 0.0;
            errorEllipse(station_.X.variance(), station_.Y.variance(), station_.covXY, major, minor);
            resultDetails_[2] = clampNoValue(2.447 * minor);
            resultDetails_[3] = clampNoValue(2.447 * major);
        }
        if (U & kSEUnknownElevation)
            resultDetails_[4] = clampNoValue(1.96 * station_.Z.standardDeviation());
        if (U & kSEUnknownOrientation)
        {
            const SEQuantity& o = adjustment.orientation();
            const SEQuantity angle(o.kind(), o.value() + kSEPi / 2.0, o.standardDeviation());
            resultDetails_[0] = clampNoValue(angle.value());
            const SEObservation converted = SEFromRadians(angle, gonUnits_ ? 1 : 2);
            resultDetails_[1] = clampNoValue(1.96 * converted.standardDeviation());
        }
        buildAdjustedReport();
        return true;
    }
    catch (const wchar_t* text)
    {
        addMessage(L"Exception thrown attempting absolute adjustment:");
        addMessage(text);
        return false;
    }
}

void SEContext::buildAdjustedReport()
{
    SEStationAdjustment& adjustment = stationAdjustment();
    for (auto& [target, quantities] : store_.targetQuantities().map())
    {
        if (target.name.empty())
            continue;
        SEAdjustedRecord record;
        record.name = target.name;
        fillAdjustedRecord(record, adjustment, target, quantities);
        record.targetHeight = clampNoValue(target.height().value());
        adjustedReport_.push_back(std::move(record));
    }
}

void SEContext::fillAdjustedRecord(SEAdjustedRecord& record, SEStationAdjustment& adjustment,
                                   const SETarget& target, const SEQuantitySet& quantities)
{
    for (int i = 0; i < 3; ++i)
    {
        auto it = quantities.set().find(kindProbe(kReportKinds[i]));
        if (it == quantities.set().end())
            continue;
        double deviation = 0.0;
        const double w = adjustment.misclosure(target, quantities, *it, &deviation);
        auto& k = record.kinds[i];
        k[0] = clampNoValue(SEFromRadians(*it, 0).value());
        k[1] = clampNoValue(it->standardDeviation());
        k[2] = clampNoValue(w);
        k[3] = clampNoValue(w / deviation);
    }
}

// --- report cursors --------------------------------------------------------

bool SEContext::startRawSets()
{
    rawSetCursor_ = rawReport_.empty() ? SIZE_MAX : 0;
    return true;
}

bool SEContext::nextRawSet()
{
    if (rawSetCursor_ == SIZE_MAX)
        return false;
    ++rawSetCursor_;
    if (rawSetCursor_ >= rawReport_.size())
        rawSetCursor_ = SIZE_MAX;
    return true;
}

bool SEContext::startRawRecords()
{
    rawRecordSet_ = rawSetCursor_;
    rawRecordCursor_ =
        (rawRecordSet_ != SIZE_MAX && !rawReport_[rawRecordSet_].records.empty()) ? 0 : SIZE_MAX;
    return true;
}

const SERawRecord* SEContext::nextRawRecord()
{
    if (rawRecordCursor_ == SIZE_MAX || rawRecordSet_ >= rawReport_.size())
        return nullptr;
    const auto& records = rawReport_[rawRecordSet_].records;
    const SERawRecord* record = &records[rawRecordCursor_];
    ++rawRecordCursor_;
    if (rawRecordCursor_ >= records.size())
        rawRecordCursor_ = SIZE_MAX;
    return record;
}

bool SEContext::startAdjusted()
{
    adjustedCursor_ = adjustedReport_.empty() ? SIZE_MAX : 0;
    return true;
}

const SEAdjustedRecord* SEContext::nextAdjusted()
{
    if (adjustedCursor_ == SIZE_MAX)
        return nullptr;
    const SEAdjustedRecord* record = &adjustedReport_[adjustedCursor_];
    ++adjustedCursor_;
    if (adjustedCursor_ >= adjustedReport_.size())
        adjustedCursor_ = SIZE_MAX;
    return record;
}
