#pragma once

// Import of checked NGS control stations into the job: each station the user agrees to is
// transformed to local coordinates and stored under the next point id, with a note and its
// store record in the raw file. The screen supplies the questions, the datasheet, the
// transformation and the store as services, so the flow itself does not depend on the UI.

#include <basekit/Errors.h>
#include <core/entry/PointRecords.h>
#include <core/raw/NgsDatasheet.h>
#include <functional>
#include <string>
#include <vector>

class Job;

struct NgsImportServices
{
    // Latitude and longitude in degrees; false when outside the zone (the user has been told).
    std::function<bool(double latitude, double longitude)> m_InsideZone;
    // The question for the station: true for Yes (or OK when it has no published height).
    std::function<bool(const NgsStation& station, bool publishedHeight)> m_Ask;
    // The station's ellipsoid height (metres); found enters set and is cleared when none was read.
    std::function<void(const NgsStation& station, double& height, bool& found)> m_FetchHeight;
    // Tells the user that no height could be read for the station.
    std::function<void(const NgsStation& station)> m_NoHeight;
    // Geodetic (radians, metres) to local easting, northing, elevation in metres; false on failure.
    std::function<bool(double latitude, double longitude, double height, double& east, double& north,
                       double& elevation)>
        m_Transform;
    // Tells the user that the station could not be transformed.
    std::function<void(const NgsStation& station)> m_TransformFailed;
    // Checks the next point id (the user has been told when it is refused).
    std::function<bool(const std::string& id)> m_ValidateId;
    // Stores the point: 1 stored, -55 the coordinate file could not be written, else not stored.
    std::function<int(CrdPoint& point)> m_Store;
    // Writes the raw note and store record of a stored point.
    std::function<void(const CrdPoint& point)> m_WriteRaw;
    // The point id after the given one (the coordinate file's name step).
    std::function<std::string(const std::string& id)> m_NextId;
    std::function<void(int processed)> m_Progress;
};

enum class NgsImportEnd
{
    NothingChecked, // the screen stays open and says so
    StayOpen,       // ended early by the zone or the point id; the screen stays open
    Close,          // the screen closes
};

struct NgsImportState
{
    std::vector<std::string> m_StationLines;
    std::vector<bool> m_Checked;
    std::string m_NextPointId;
    std::string m_PublishedMarker; // the station list's text for a published height
    int m_DistanceUnit = 1;        // 0 US survey feet, 2 international feet, else metres
    bool m_PointsAdded = false;
};

NgsImportEnd ImportSelectedNgsStations(NgsImportState& state, const NgsImportServices& services);

// The raw note and store record of an imported point.
ErrorID WriteNgsImportRecords(Job& job, const CrdPoint& point);

// Downloads the station's NGS datasheet into the file. The download service of the cloud services
// is not in this build: the answer is an error saying so.
ErrorID DownloadNgsDatasheet(const std::string& pid, const std::string& path);

// The station's ellipsoid height (metres) from its datasheet, downloaded beside the station list.
// found enters set and is cleared when no height could be read; useExisting asks whether an
// earlier datasheet file may serve when the download failed (true: yes).
void FetchNgsStationHeight(const std::string& stationListPath, const std::string& pid, double& height,
                           bool& found, const std::function<bool()>& useExisting);

// Gives the point its coordinates (marked set); nothing for a missing point.
void SetCrdPointCoordinates(CrdPoint* point, double east, double north, double elevation);
