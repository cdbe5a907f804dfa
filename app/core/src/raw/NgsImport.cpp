// Import of NGS control stations.

#include <basekit/DebugLog.h>
#include <core/job/Job.h>
#include <core/raw/NgsImport.h>
#include <core/raw/RawRecordBuffer.h>
#include <core/util/Conversions.h>
#include <fstream>

namespace
{
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr int kStoreWriteFailed = -55;
} // namespace

NgsImportEnd ImportSelectedNgsStations(NgsImportState& state, const NgsImportServices& s)
{
    int visited = 0;
    int processed = 0;
    int lastStore = 1;
    for (std::size_t index = 0; index < state.m_Checked.size() && lastStore == 1; ++index)
    {
        if (!state.m_Checked[index] || index >= state.m_StationLines.size())
            continue;
        ++visited;
        NgsStation station;
        if (!ParseNgsStationLine(state.m_StationLines[index], state.m_PublishedMarker, station))
            continue;
        if (!s.m_InsideZone(station.m_Latitude * kDegreesPerRadian, station.m_Longitude * kDegreesPerRadian))
            return NgsImportEnd::StayOpen;
        bool hasHeight = station.m_HasPublishedHeight;
        if (!s.m_Ask(station, hasHeight))
            continue;

        // Each station starts without a height: one that has none must not take the height of
        // the station before it.
        double height = 0.0;
        if (hasHeight)
        {
            bool found = true;
            s.m_FetchHeight(station, height, found);
            if (!found)
            {
                s.m_NoHeight(station);
                hasHeight = false;
                height = 0.0;
            }
        }

        double east = 0.0;
        double north = 0.0;
        double elevation = 0.0;
        if (!s.m_Transform(station.m_Latitude, station.m_Longitude, height, east, north, elevation))
        {
            // A point at the false origin would look valid; leave the station out instead.
            LogAndOutputDebugString("ImportSelectedNgsStations: the station could not be transformed");
            s.m_TransformFailed(station);
            continue;
        }
        east = MetersToFeet(east, state.m_DistanceUnit);
        north = MetersToFeet(north, state.m_DistanceUnit);
        if (hasHeight)
            height = MetersToFeet(elevation, state.m_DistanceUnit);

        if (!s.m_ValidateId(state.m_NextPointId))
            return NgsImportEnd::StayOpen;

        CrdPoint point;
        point.SetNameChars(state.m_NextPointId.c_str());
        point.SetDescChars(station.m_Designation.substr(0, 255).c_str());
        point.SetCoordinates(east, north, height);
        lastStore = s.m_Store(point);
        if (lastStore == 1)
        {
            state.m_PointsAdded = true;
            s.m_WriteRaw(point);
        }
        if (lastStore == kStoreWriteFailed)
            break;
        state.m_NextPointId = s.m_NextId(state.m_NextPointId);
        ++processed;
        if (s.m_Progress)
            s.m_Progress(processed);
    }
    return visited > 0 ? NgsImportEnd::Close : NgsImportEnd::NothingChecked;
}

ErrorID WriteNgsImportRecords(Job& job, const CrdPoint& point)
{
    RawRecordBuffer() = "\n--Point Added by NGS Datasheet Import";
    const ErrorID note = job.WriteRawRecord(0);
    const ErrorID record = job.WriteStorePointRecord(&point);
    return note != ERR_OK ? note : record;
}

ErrorID DownloadNgsDatasheet(const std::string& /*pid*/, const std::string& /*path*/)
{
    return ErrorString(30, L"Downloading NGS datasheets is not in this build");
}

void FetchNgsStationHeight(const std::string& stationListPath, const std::string& pid, double& height,
                           bool& found, const std::function<bool()>& useExisting)
{
    const std::string path = stationListPath.empty() ? std::string() : NgsDatasheetPath(stationListPath, pid);
    if (path.empty())
    {
        found = false;
        return;
    }
    const bool existed = std::ifstream(path).good();
    bool ready = DownloadNgsDatasheet(pid, path) == ERR_OK;
    if (!ready && existed && useExisting)
        ready = useExisting();
    if (!ready)
    {
        found = false;
        return;
    }
    ReadNgsDatasheetHeight(path, pid, height, found);
}

void SetCrdPointCoordinates(CrdPoint* point, double east, double north, double elevation)
{
    if (point)
        point->SetCoordinates(east, north, elevation);
}
