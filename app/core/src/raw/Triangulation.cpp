// Triangulation of angle-only side shots from the raw file.

#include <algorithm>
#include <basekit/DebugLog.h>
#include <basekit/Format.h>
#include <basekit/String.h>
#include <cmath>
#include <core/data/Data.h>
#include <core/data/PlaneGeometry.h>
#include <core/raw/RawDataProcessor.h>
#include <core/raw/RawRecord.h>
#include <core/raw/RawRecordBuffer.h>
#include <core/raw/Triangulation.h>
#include <core/util/Conversions.h>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr ErrorID kErrTriangulationStore = 93;

std::string EntryId(const std::string& entry)
{
    return entry.substr(0, entry.find(' '));
}

bool SameId(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The station is listed when, after ": ", an occurrence of it stands after a blank and before
// "," or the end of the entry.
bool StationListed(const std::string& entry, const std::string& station)
{
    const std::size_t colon = entry.find(": ");
    if (colon == std::string::npos || station.empty())
        return false;
    std::size_t at = entry.find(station, colon + 1);
    while (at != std::string::npos)
    {
        const std::size_t end = at + station.size();
        if (entry[at - 1] == ' ' && (end == entry.size() || entry[end] == ','))
            return true;
        at = entry.find(station, at + 1);
    }
    return false;
}

double Reduce360(double degrees)
{
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

bool IsShotKind(int kind)
{
    return kind == kRawFD || kind == kRawFR || kind == kRawSS;
}

// Reads the raw file for processing; the processor keeps the list alive.
const RawRecord* ReadForProcessing(RawDataProcessor& processor, const std::string& rawFile)
{
    processor.SetRawFile(rawFile);
    processor.ProcessRawFile(12, false, true, nullptr);
    return processor.ProcessingList();
}
} // namespace

int BuildTriangulationList(const RawRecord* head, std::vector<std::string>& list)
{
    list.clear();
    for (const RawRecord* r = head; r; r = r->m_Next)
    {
        if (RawRecord::GetKind(r) != kRawSS || !r->m_Observation || r->m_Observation->m_Distance != 0.0)
            continue;
        const std::string& point = r->m_Observation->m_ToId;
        const std::string& station = r->m_Observation->m_FromId;
        std::string* entry = nullptr;
        for (std::string& e : list)
            if (EntryId(e) == point)
            {
                entry = &e;
                break;
            }
        if (!entry)
            list.push_back(point + " (From: " + station);
        else if (!StationListed(*entry, station))
            *entry += ", " + station;
    }
    std::vector<std::string> kept;
    for (std::string& e : list)
        if (e.find(',') != std::string::npos)
            kept.push_back(e + ")");
    list.swap(kept);
    return static_cast<int>(list.size());
}

int BuildTriangulationList(const std::string& rawFile, std::vector<std::string>& list)
{
    RawDataProcessor processor;
    return BuildTriangulationList(ReadForProcessing(processor, rawFile), list);
}

void PrepareTriangulationData(TriangulationData& data, const std::string& entry, int elevationFlag)
{
    data.m_ScaleFactor = 1.0;
    data.m_Count = 0;
    data.m_Elevation = elevationFlag;
    for (int i = 0; i < TriangulationData::N; ++i)
    {
        data.m_Backsights[i] = CrdPoint{};
        data.m_Stations[i] = CrdPoint{};
        data.m_InstrumentHeights[i] = 0.0;
        data.m_RodHeights[i] = 0.0;
        data.m_Distances[i] = kTriangulationNoValue;
        data.m_Directions[i] = kTriangulationNoValue;
        data.m_Zeniths[i] = kTriangulationNoValue;
        data.m_InstrumentErrors[i] = 0.005;
        data.m_TargetErrors[i] = 0.005;
        data.m_DistanceErrors[i] = 0.01;
        data.m_AngleErrors[i] = 5.0;
        data.m_AngularResiduals[i] = 0.0;
        data.m_DistanceResiduals[i] = 0.0;
        data.m_ElevationResiduals[i] = 0.0;
        data.m_Exclusions[0][i] = 0;
        data.m_Exclusions[1][i] = 0;
    }
    data.m_AngularRms = data.m_DistanceRms = data.m_ElevationRms = 0.0;
    data.m_StdDevEast = data.m_StdDevNorth = 0.0;
    data.m_Target = CrdPoint{};
    data.m_Target.SetNameChars(EntryId(entry).c_str());
}

int CollectTriangulationObservations(const RawRecord* head, TriangulationData& data, double projectScaleTS,
                                     const TriangulationErrors& errors,
                                     const TriangulationPointLookup& lookup,
                                     const TriangulationSolver& solver)
{
    const double angleError = std::sqrt(errors.m_AnglePointing * errors.m_AnglePointing +
                                        errors.m_AngleReading * errors.m_AngleReading);
    data.m_ScaleFactor = projectScaleTS;
    data.m_Count = 0;
    const std::string target = data.m_Target.GetNameChars();

    std::string occupied;
    std::string backsight;
    double circle = 0.0;
    double backsightAzimuth = 0.0;
    bool firstBacksight = true;
    int setups = 0;
    const RawRecord* lastBD = nullptr;
    const RawRecord* lastBR = nullptr;
    bool pair = false;
    bool afterBD = false;

    for (const RawRecord* r = head; r; r = r->m_Next)
    {
        const int kind = RawRecord::GetKind(r);
        if (kind == kRawBacksight && r->m_Backsight)
        {
            const RawBacksight& b = *r->m_Backsight;
            if (firstBacksight || !SameId(b.m_OccupiedId, occupied) || !SameId(b.m_BacksightId, backsight))
                ++setups;
            if (firstBacksight)
                backsightAzimuth = b.m_Azimuth == kRawMissingValue ? 0.0 : b.m_Azimuth;
            firstBacksight = false;
            occupied = b.m_OccupiedId;
            backsight = b.m_BacksightId;
            circle = b.m_Circle;
            lastBD = lastBR = nullptr;
            pair = afterBD = false;
            continue;
        }
        if (kind == kRawBD)
        {
            lastBD = r;
            afterBD = true;
            continue;
        }
        if (kind == kRawBR)
        {
            if (afterBD)
                pair = true;
            lastBR = r;
            afterBD = false;
            continue;
        }
        if (!IsShotKind(kind) || !r->m_Observation)
            continue;
        afterBD = false;
        const RawObservation& o = *r->m_Observation;
        if (!SameId(o.m_ToId, target))
            continue;
        if (data.m_Count >= TriangulationData::N)
            break;
        if (!o.m_Description.empty())
            data.m_Target.SetDescChars(o.m_Description.c_str());

        const double h = DMSToDecimalDegrees(o.m_Horizontal);
        double z = DMSToDecimalDegrees(o.m_VerticalAsRead);
        double reading = 0.0;
        if (z > 180.0)
        {
            z = 360.0 - z;
            const RawRecord* br = pair ? lastBR : nullptr;
            if (!br)
                for (const RawRecord* n = r->m_Next; n && RawRecord::GetKind(n) != kRawBacksight;
                     n = n->m_Next)
                    if (RawRecord::GetKind(n) == kRawBR)
                    {
                        br = n;
                        break;
                    }
            if (!br || !br->m_Observation)
                continue;
            reading = DMSToDecimalDegrees(br->m_Observation->m_Horizontal);
        }
        else
            reading = lastBD && lastBD->m_Observation
                          ? DMSToDecimalDegrees(lastBD->m_Observation->m_Horizontal)
                          : DMSToDecimalDegrees(circle);

        const int i = data.m_Count;
        CrdPoint station;
        if (!lookup(o.m_FromId, station))
            continue;
        CrdPoint back;
        if (!lookup(backsight, back))
        {
            if (setups != 1)
                continue;
            const double azimuth = DMSToDecimalDegrees(backsightAzimuth) * M_PI / 180.0;
            back = CrdPoint{};
            back.SetNameChars(backsight.c_str());
            back.SetCoordinates(station.GetEast() + 1000.0 * std::sin(azimuth),
                                station.GetNorth() + 1000.0 * std::cos(azimuth), 0.0);
        }
        data.m_InstrumentHeights[i] = r->m_CarriedInstrumentHeight;
        data.m_RodHeights[i] = r->m_CarriedRodHeight;
        data.m_Distances[i] = o.m_Distance;
        data.m_Directions[i] = Reduce360(h - reading);
        data.m_Zeniths[i] = z;
        data.m_Stations[i] = station;
        data.m_Backsights[i] = back;
        data.m_InstrumentErrors[i] = errors.m_InstrumentCentring;
        data.m_TargetErrors[i] = errors.m_TargetCentring;
        data.m_DistanceErrors[i] = errors.m_DistanceConstant + errors.m_DistancePpm * 0.000001 * o.m_Distance;
        data.m_AngleErrors[i] = angleError;
        ++data.m_Count;
    }
    if (data.m_Count < 2)
        return kTriangulationTooFewObservations;
    return solver ? solver(data) : kTriangulationTooFewObservations;
}

int CollectTriangulationObservations(const std::string& rawFile, TriangulationData& data,
                                     double projectScaleTS, const TriangulationErrors& errors,
                                     const TriangulationPointLookup& lookup,
                                     const TriangulationSolver& solver)
{
    RawDataProcessor processor;
    return CollectTriangulationObservations(ReadForProcessing(processor, rawFile), data, projectScaleTS,
                                            errors, lookup, solver);
}

namespace
{
std::string Label(unsigned id, const char* fallback)
{
    const String text = String::FromResource(id);
    return text.IsEmpty() ? std::string(fallback) : std::string(text.c_char_str());
}

std::string Distance(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}
} // namespace

std::vector<std::string> TriangulationReportLines(const TriangulationData& d)
{
    std::vector<std::string> lines;
    lines.push_back(Label(14816, "Computed Point"));
    lines.push_back("\t" + Label(3539, "Value") + "\t" + Label(14815, "Std. Dev."));
    lines.push_back("X\t" + Distance(d.m_Target.GetEast()) + "\t" + Distance(d.m_StdDevEast));
    lines.push_back("Y\t" + Distance(d.m_Target.GetNorth()) + "\t" + Distance(d.m_StdDevNorth));
    lines.push_back("Z\t" + Distance(d.m_Target.GetElevation()) + "\t");
    lines.push_back("");
    lines.push_back(Label(10994, "RMS"));
    const std::string angle = Label(508, "Angle");
    const std::string distance = Label(509, "Distance");
    const std::string elevation = Label(526, "Elevation");
    lines.push_back("\t" + angle + "\t" + distance + "\t" + elevation);
    char rms[64];
    std::snprintf(rms, sizeof rms, "\t%.4f\"", d.m_AngularRms);
    lines.push_back(rms + ("\t" + Distance(d.m_DistanceRms)) + "\t" + Distance(d.m_ElevationRms));
    lines.push_back("");
    lines.push_back(Label(14817, "Residuals"));
    lines.push_back("\t" + Label(5414, "Station") + "\t" + Label(5268, "Backsight") + "\t" + angle + "\t" +
                    distance + "\t" + elevation);
    const int count = std::clamp<int>(d.m_Count, 0, TriangulationData::N);
    for (int i = 0; i < count; ++i)
        lines.push_back("\t" + std::string(d.m_Stations[i].GetNameChars()) + "\t" +
                        d.m_Backsights[i].GetNameChars() + "\t" +
                        Format::gv2s(d.m_AngularResiduals[i], String(L"\""), 1).c_char_str() + "\t" +
                        Distance(d.m_DistanceResiduals[i]) + "\t" + Distance(d.m_ElevationResiduals[i]));
    return lines;
}

std::string TriangulationPendingFilePath(const std::string& coordinateFile, const std::string& dataFolder)
{
    std::string path = coordinateFile;
    RawDataProcessor::ToForwardSlashes(path);
    const std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? dataFolder : path.substr(0, slash + 1);
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + "triangulation_$append.txt";
}

std::string FormatTriangulatedPoint(const CrdPoint& point)
{
    const std::string id = RawFieldText(point.GetNameChars());
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, ",N %.4f,E %.4f,EL%.4f,--", point.GetNorth(), point.GetEast(),
                  point.GetElevation());
    return "\n--Triangulation: Point " + id + "\nSP,PN" + id + numbers + RawNoteText(point.GetDescChars());
}

ErrorID StoreTriangulatedPoint(const std::string& pendingFile, const CrdPoint& point,
                               const std::function<bool(const CrdPoint&)>& store)
{
    const std::string text = FormatTriangulatedPoint(point);
    const int fd = ::open(pendingFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return ErrorString(
            kErrTriangulationStore,
            L"StoreTriangulatedPoint: the pending raw file cannot be opened; the point is not stored");
    struct stat before
    {
    };
    const off_t size = ::fstat(fd, &before) == 0 ? before.st_size : 0;
    std::size_t written = 0;
    bool ok = true;
    while (ok && written < text.size())
    {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        ok = n > 0;
        if (ok)
            written += static_cast<std::size_t>(n);
    }
    if (ok)
        ok = ::fsync(fd) == 0;
    if (!ok)
    {
        (void)::ftruncate(fd, size);
        ::close(fd);
        return ErrorString(
            kErrTriangulationStore,
            L"StoreTriangulatedPoint: the pending raw file cannot be written; the point is not stored");
    }
    if (!store(point))
    {
        const bool restored = ::ftruncate(fd, size) == 0;
        ::close(fd);
        LogAndOutputDebugString(restored
                                    ? "StoreTriangulatedPoint: the point could not be stored"
                                    : "StoreTriangulatedPoint: the point could not be stored; its raw text "
                                      "could not be taken back");
        return ErrorString(kErrTriangulationStore, L"StoreTriangulatedPoint: the point could not be stored");
    }
    ::close(fd);
    return ERR_OK;
}

int RunTriangulation(const std::vector<std::string>& entries, const std::vector<bool>& selected, bool all,
                     const std::string& pendingFile, const TriangulationRunServices& s)
{
    int stored = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        if (!all && (i >= selected.size() || !selected[i]))
            continue;
        TriangulationData data;
        PrepareTriangulationData(data, entries[i], 1);
        const int result = s.m_Collect(data);
        if (result != 0)
        {
            const std::string reason = result == 519   ? Label(14812, "Too few observations")
                                       : result == 520 ? Label(14813, "The observations do not intersect")
                                       : result == 521 ? Label(14814, "The solution did not converge")
                                                       : Label(2304, "The point could not be computed");
            s.m_Message(entries[i] + ": " + reason);
            continue;
        }
        if (!s.m_ShowReport(entries[i], TriangulationReportLines(data)))
            continue;
        if (StoreTriangulatedPoint(pendingFile, data.m_Target, s.m_Store) == ERR_OK)
            ++stored;
        else
            s.m_Message(entries[i] + ": " + Label(2304, "The point could not be stored"));
    }
    return stored;
}

int SolveTriangulation(TriangulationData& data)
{
    const int count = std::min<int>(data.m_Count, TriangulationData::N);
    std::vector<TriangulationGroup> groups(static_cast<std::size_t>(count));
    const auto has = [](double value) { return value > kTriangulationNoValue; };
    for (int i = 0; i < count; ++i)
    {
        TriangulationGroup& g = groups[static_cast<std::size_t>(i)];
        g.stationN = data.m_Stations[i].GetNorth();
        g.stationE = data.m_Stations[i].GetEast();
        g.backsightN = data.m_Backsights[i].GetNorth();
        g.backsightE = data.m_Backsights[i].GetEast();
        if (has(data.m_Directions[i]))
            g.angle = data.m_Directions[i] * M_PI / 180.0;
        // A slope distance is reduced to the horizontal and to the grid.
        if (has(data.m_Distances[i]) && data.m_Distances[i] > 0.0 && has(data.m_Zeniths[i]))
            g.distance =
                data.m_Distances[i] * std::sin(data.m_Zeniths[i] * M_PI / 180.0) * data.m_ScaleFactor;
        g.angleSE = data.m_AngleErrors[i];
        g.distanceSE = data.m_DistanceErrors[i];
        g.instrumentCentring = data.m_InstrumentErrors[i];
        g.backsightCentring = data.m_TargetErrors[i];
        g.targetCentring = data.m_TargetErrors[i];
    }
    double north = 0.0;
    double east = 0.0;
    double sigmaEast = 0.0;
    double sigmaNorth = 0.0;
    const int result =
        count > 0 ? Data::AdjustTriangulation(count, groups.data(), north, east, sigmaEast, sigmaNorth)
                  : kTriangulationTooFewObservations;
    if (result != 0)
        return result;
    if (!std::isfinite(north) || !std::isfinite(east))
        return 521;

    double angleSquares = 0.0;
    double distanceSquares = 0.0;
    int angles = 0;
    int distances = 0;
    std::vector<double> elevations(static_cast<std::size_t>(count), kTriangulationNoValue);
    double elevationSum = 0.0;
    int elevationCount = 0;
    for (int i = 0; i < count; ++i)
    {
        const TriangulationGroup& g = groups[static_cast<std::size_t>(i)];
        data.m_AngularResiduals[i] = has(g.angle) ? g.angleResidual : 0.0;
        data.m_DistanceResiduals[i] = has(g.distance) ? g.distanceResidual : 0.0;
        if (has(g.angle))
        {
            angleSquares += g.angleResidual * g.angleResidual;
            ++angles;
        }
        if (has(g.distance))
        {
            distanceSquares += g.distanceResidual * g.distanceResidual;
            ++distances;
        }
        // The trigonometric height from the station over the adjusted horizontal distance.
        const double zenith = data.m_Zeniths[i];
        if (data.m_Elevation && has(zenith) && zenith > 0.0 && zenith < 180.0)
        {
            const double horizontal = std::hypot(east - g.stationE, north - g.stationN);
            const double elevation = data.m_Stations[i].GetElevation() + data.m_InstrumentHeights[i] +
                                     horizontal / std::tan(zenith * M_PI / 180.0) - data.m_RodHeights[i];
            elevations[static_cast<std::size_t>(i)] = elevation;
            elevationSum += elevation;
            ++elevationCount;
        }
    }
    double elevation = data.m_Target.GetElevation();
    double elevationSquares = 0.0;
    if (elevationCount > 0)
    {
        elevation = elevationSum / elevationCount;
        for (int i = 0; i < count; ++i)
        {
            const double e = elevations[static_cast<std::size_t>(i)];
            data.m_ElevationResiduals[i] = has(e) ? e - elevation : 0.0;
            if (has(e))
                elevationSquares += (e - elevation) * (e - elevation);
        }
    }
    data.m_Target.SetCoordinates(east, north, elevation);
    data.m_StdDevEast = sigmaEast;
    data.m_StdDevNorth = sigmaNorth;
    data.m_AngularRms = angles > 0 ? std::sqrt(angleSquares / angles) : 0.0;
    data.m_DistanceRms = distances > 0 ? std::sqrt(distanceSquares / distances) : 0.0;
    data.m_ElevationRms = elevationCount > 0 ? std::sqrt(elevationSquares / elevationCount) : 0.0;
    return 0;
}
