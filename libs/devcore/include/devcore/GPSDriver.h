#pragma once
// The base of every GNSS receiver driver.
//
// All GNSS drivers of the process share one antenna database, loaded on first
// need from "antinfo.xml" in the driver configuration folder. The database
// stays while any GNSS driver exists; when the last driver is destroyed it is
// freed, and the next lookup loads the file anew.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <devcore/GPSAntennaInfo.h>
#include <devcore/GPSAntennas.h>

class GPSDriver
{
public:
    GPSDriver();
    GPSDriver(const GPSDriver&) = delete;
    GPSDriver& operator=(const GPSDriver&) = delete;
    virtual ~GPSDriver();

    // Looks the antenna up in the shared database, loading the database first
    // when it is empty; out is changed only on success.
    static ErrorID FindAntenna(const wchar_t* manufacturer, const wchar_t* model, GPSAntennaInfo& out);
    // The shared antenna database, created empty on first use.
    static GPSAntennas* GetGPSAntennas();

    // Takes the antenna model name that a reference station announced in its
    // corrections. When the name or the offset type differs from the last
    // call, the antenna is looked up in the shared database and its L1
    // phase-centre offset of that type remembered. Returns the remembered
    // offset, in metres, which lifts the station's reference point to its
    // phase centre (0 until an antenna was found).
    double ReferenceStationAntenna(const String& model, AntennaOffsetType current_type);

    static autocreate_ptr<GPSAntennas> m_antennas;

private:
    // Creates the shared database when needed and loads it when it is empty.
    // The caller holds the antenna lock.
    static GPSAntennas* LoadedAntennas();
};
