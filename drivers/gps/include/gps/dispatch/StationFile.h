#pragma once
// Station files written beside a receiver's raw log, so that post-processing
// knows which station the antenna stood on, when, and how high it was.
//
// StationFile writes the "NewSta" text format (".sta"): a header record when
// a log opens and a site record when an occupation starts and ends.
// StationWaypointTxtFile writes the tab-separated waypoint list (".txt"):
// one line per occupation with its start and end GPS times. No file is kept
// open between calls. Text that the user typed cannot break a record: quotes
// and backslashes inside a quoted value are escaped, and line ends (and, in
// the tab-separated list, tabs) become blanks.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <cstdint>
#include <cstdio>
#include <devcore/GPSOptionTexts.h>
#include <devcore/RawPoint.h>

enum WaypointRecordType : int32_t
{
    WAYPOINT_HEADER = 1,
    WAYPOINT_STATION = 2,
    WAYPOINT_MARK = 4,
    WAYPOINT_GIS = 8,
    WAYPOINT_NO_HEAD = 16
};

// One record to be written; zeroed before it is filled.
struct newsta_rec_type
{
    int32_t kind;
    char name[64];
    char description[64];
    char remark[64];
    char value[64];
    int32_t gis_geometry;  // 0 point, 1 line, 2 polygon
    int32_t gis_node;      // 1 start, 2 end, 3 node
    int32_t gis_direction; // 1 clockwise, 2 counter-clockwise
    int32_t time_kind;     // 0 none, 1 GPS, 2 UTC, 3 local
    double time;           // seconds (of the week for GPS time)
    int32_t week;          // negative: not written
    int32_t height_kind;   // 0 none, 1 vertical, 2 slant
    double antenna_height;
    char antenna_name[32];
    double antenna_value1;
    double antenna_value2;
    int32_t mode;             // 0 none, 1 SP, 2 DGPS, 3 RTK, 4 RTK float, 5 RTK fixed, 6 fixed
    double position[3];       // longitude, latitude (degrees), height (m)
    int32_t height_reference; // 1 ellipsoid, 2 orthometric
    int32_t age_present;
    double age;
    int32_t deviations_present;
    double deviations[3];
    int32_t dop_present;
    double dops[3];
    int32_t rms_present;
    double rms[2];
    int32_t sats_present;
    int32_t sats[3];
    int32_t velocity_present;
    double velocity[3];
    int32_t offset_kind; // 1 line, 2 range, 3 bearing
    double offset[3];
    int32_t attitude_present;
    double attitude[3];
    int32_t enable_present;
    int32_t enable;
};

class StationFile
{
public:
    explicit StationFile(const String& folder);
    virtual ~StationFile();

    virtual void SetStationFileName(const String& name);
    virtual ErrorID StartStaFile(const char* id, const GPSRawPoint& point, double antenna_height,
                                 bool append);
    virtual ErrorID StartSiteRecord(const char* id, const GPSRawPoint& point, double antenna_height);
    virtual ErrorID EndSiteRecord(const char* id, const GPSRawPoint& point, double antenna_height,
                                  char* description);
    virtual ErrorID WriteSiteRecord(WaypointRecordType kind, const char* id, const GPSRawPoint& point,
                                    double antenna_height, bool begin);
    virtual ErrorID WriteNewStaRecord(FILE* file, const newsta_rec_type* record);
    virtual ErrorID WriteNewStaRecord(const newsta_rec_type* record);
    virtual ErrorID SetStation(newsta_rec_type* record, const GPSRawPoint& point, const char* id,
                               double antenna_height);

    void GetStationFileName(String& out) const { out = m_file_name; }
    void SetPath(const String& folder) { m_folder = folder; }

protected:
    String m_file_name;
    String m_folder;
    String m_extension;
};

class StationWaypointTxtFile : public StationFile
{
public:
    explicit StationWaypointTxtFile(const String& folder);
    ~StationWaypointTxtFile() override;

    ErrorID StartStaFile(const char* id, const GPSRawPoint& point, double antenna_height,
                         bool append) override;
    virtual ErrorID SetStartSiteTime(unsigned long gps_time);
    virtual ErrorID EndSiteRecordTime(const char* id, unsigned long end_time, char* description);

protected:
    uint32_t m_start_time = 0;
};
