#pragma once
// The engine behind the simulated instruments: a position that moves, stands
// still or is played back from a raw data file, and the settings file
// "GPSSimulation.ini" that says where it starts and what it plays back.
//
// MovingPositionSimulation walks a point over the WGS 84 ellipsoid (direct
// and inverse geodesic problems of GeoTransform) at a speed and azimuth that
// the simulation commands change, and scatters each reading by a jitter of a
// few centimetres. PlaybackPositionSimulation reads the GPS record groups of a
// ".rw5" raw data file, one group per reading.
//
// The engine has no lock of its own: it is used by one simulated driver,
// under that driver's lock or on its worker thread. Its random numbers come
// from a generator of its own whose seed can be fixed, so that a run can be
// repeated exactly.

#include <basekit/Errors.h>
#include <basekit/SavedVariables.h>
#include <basekit/String.h>
#include <cstdint>
#include <cstdio>
#include <devcore/CommandType.h>
#include <devcore/GPSReading.h>
#include <devcore/OptionTextStore.h>
#include <devcore/drivers/IDriver.h>
#include <memory>

// Where a simulated position comes from.
enum PositionSimulationSource : int32_t
{
    SIMULATION_SOURCE_START_FROM_POSITION = 0, // "Start from this position"
    SIMULATION_SOURCE_ALWAYS_USE_POSITION = 1, // "Always use this position"
    SIMULATION_SOURCE_RW5 = 2,                 // "RW5 Simulator"
};

// How a moving simulated point reacts to the movement commands.
struct SimulationBehavior
{
    double m_min_speed = 0.001;    // m/s; first speed when speeding up, below it slowing down stops
    double m_max_speed = 10.0;     // m/s; upper bound of speeding up
    double m_speed_factor = 1.5;   // speeding up multiplies by it, slowing down divides
    double m_turn_step = 0.2;      // radians per turn command
    double m_height_step = 0.02;   // metres per move-up or move-down command
    double m_latlon_jitter = 0.02; // metres of horizontal scatter per reading
    double m_height_jitter = 0.04; // metres of vertical scatter per reading

    SimulationBehavior() = default;
    SimulationBehavior(double min_speed, double max_speed, double speed_factor, double turn_step,
                       double height_step, double latlon_jitter, double height_jitter)
        : m_min_speed(min_speed), m_max_speed(max_speed), m_speed_factor(speed_factor),
          m_turn_step(turn_step), m_height_step(height_step), m_latlon_jitter(latlon_jitter),
          m_height_jitter(height_jitter)
    {
    }
};

// A short saved variable that holds a small enumeration value and is written
// as the value's text from a map (read back by a case-blind match against the
// map's texts; a text that matches none leaves the value as it was). Without
// a map the value is written and read as a decimal number.
class SavedMappedShort : public SavedShortVariable
{
public:
    // Takes the map (may be null), which it owns from then on.
    SavedMappedShort(SavedVariables* owner, const char* name, int16_t initial, OptionStringMap* map);
    operator int16_t() const { return m_value; }
    // Marks the variable changed when the value differs.
    SavedMappedShort& operator=(int16_t value);
    void GetValueText(char* buf, unsigned int size) const override;
    bool SetValueText(const char* text) override;

private:
    int16_t m_value;
    std::unique_ptr<OptionStringMap> m_map;
};

// A saved double that takes only a finite number filling its text; any other
// text leaves the value as it was.
class SavedCheckedDouble : public SavedDouble
{
public:
    using SavedDouble::SavedDouble;
    using SavedDouble::operator=;
    bool SetValueText(const char* text) override;
};

// The saved start of a simulation: "GPSSimulation.ini" in the driver
// configuration folder.
class PositionSimulationSettings
{
public:
    // Registers the variables and sets the path; reads nothing.
    PositionSimulationSettings();
    PositionSimulationSettings(const PositionSimulationSettings&) = delete;
    PositionSimulationSettings& operator=(const PositionSimulationSettings&) = delete;

    // Reads the file when it exists. A value that is not a number, not
    // finite or out of its range (a latitude beyond the poles, a height
    // beyond 100 km) falls back to its default. A file of the wrong size is
    // still read line by line and its error (23, with the path) stays
    // recorded; the result is that of the read.
    ErrorID Read();

    // The folder's path followed by "GPSSimulation.ini".
    static String FilePath();

    SavedVariables m_variables;
    SavedCheckedDouble m_lat;         // radians
    SavedCheckedDouble m_lon;         // radians
    SavedCheckedDouble m_hgt;         // metres
    SavedMappedShort m_source;        // PositionSimulationSource
    SavedLongTString m_playback_file; // the raw data file to play back
};

class PositionSimulation
{
public:
    PositionSimulation();
    PositionSimulation(const PositionSimulation&) = delete;
    PositionSimulation& operator=(const PositionSimulation&) = delete;

    virtual ~PositionSimulation();
    // The saved start and source and, when file is not null, the playback
    // path (at most file_chars characters with the terminator); 20 when one
    // of the first four pointers is null.
    virtual ErrorID GetSettings(double* lat, double* lon, double* hgt, PositionSimulationSource* source,
                                wchar_t* file, unsigned int file_chars);
    virtual ErrorID Restart() = 0;
    // Horizontal angle, zenith angle and slope distance from the station to
    // the simulated point.
    virtual ErrorID UpdateMeasurement(double measurement[3]) = 0;
    virtual ErrorID GetReading(GPSReading* reading) = 0;
    // Takes the station by latitude, longitude and height; other commands
    // answer 29.
    virtual ErrorID ProcessCommand(CommandType type, const CommandArgument* args);
    virtual bool AcceptsCommand(CommandType type) const;
    virtual ErrorID SetStationValues(double first, double second, double third, double fourth);

    // Whether this engine plays back a raw data file.
    virtual bool IsPlayback() const = 0;

    // Restarts the random numbers from the seed.
    void SetRandomSeed(uint32_t seed) { m_random_state = seed; }
    // The tilt status that belongs to the last reading: 0 when the reading
    // carries simulated tilt, 4 when not.
    int32_t GetTiltStatus() const { return m_tilt_status; }

    PositionSimulationSettings m_settings;
    double m_station_values[4] = {};
    // The station; a latitude of exactly 0 means none was given.
    double m_station_lat = 0.0;
    double m_station_lon = 0.0;
    double m_station_hgt = 0.0;

protected:
    // A number in [a, b].
    double Uniform(double a, double b);
    // One of -5 ... 4 units.
    double NoiseStep(double unit);
    // 0 ... 32767.
    int NextRandom();

    int32_t m_tilt_status = 4;

private:
    uint32_t m_random_state = 1;
};

// A point that starts at the saved position and walks, turns and steps under
// the simulation commands (sources 0 and 1).
class MovingPositionSimulation : public PositionSimulation
{
public:
    // Reads the settings file and starts at the saved position.
    MovingPositionSimulation();

    ErrorID Restart() override;
    ErrorID UpdateMeasurement(double measurement[3]) override;
    ErrorID GetReading(GPSReading* reading) override;
    ErrorID ProcessCommand(CommandType type, const CommandArgument* args) override;
    bool AcceptsCommand(CommandType type) const override;
    bool IsPlayback() const override { return false; }

    // Moves the point north, east and up by the metres given.
    void Displace(double north, double east, double up);
    // Places the point; the next reading does not advance it.
    void SetPosition(double lat, double lon, double hgt);

    double m_lat = 0.0; // radians
    double m_lon = 0.0; // radians
    double m_hgt = 0.0; // metres
    // Tick of the last update; 0 when the point was not yet updated or was
    // just moved by a command.
    uint32_t m_last_update_tick = 0;
    SimulationBehavior m_behavior;
    double m_azimuth = 0.0; // radians from north, clockwise
    double m_meters_per_second = 0.0;
    bool m_paused = false;

private:
    // Moves the point along its azimuth for the time since the last update.
    void Advance();
    void Step(double step, double direction, const char* name);
    void ApplyJitter(GPSReading& reading, double j, double v);
};

// A playback of the GPS record groups of a raw data file (source 2). A
// reading moves on to the next group only after CMD_POSITION_USED.
class PlaybackPositionSimulation : public PositionSimulation
{
public:
    // Reads the settings file and makes the saved source 2.
    PlaybackPositionSimulation();
    ~PlaybackPositionSimulation() override;

    // Opens the file, or rewinds it when open; 25 with the path when the path
    // is empty or the file does not open.
    ErrorID Restart() override;
    ErrorID UpdateMeasurement(double measurement[3]) override;
    // The next record group; 482 at the end of the file.
    ErrorID GetReading(GPSReading* reading) override;
    ErrorID ProcessCommand(CommandType type, const CommandArgument* args) override;
    bool AcceptsCommand(CommandType type) const override;
    bool IsPlayback() const override { return true; }

    void CloseFile();

    static constexpr unsigned int LINE_SIZE = 512;

private:
    bool ReadLine();
    void ParseGPS(GPSReading& reading, bool& taken);
    void ParseStatusLine(GPSReading& reading);

    FILE* m_file = nullptr;
    char m_line[LINE_SIZE] = {};
    bool m_next_record = false;
};

// Creates the engine that the saved source asks for when pointer is null; 0.
ErrorID CreatePositionSimulation(PositionSimulation*& pointer);

// Saves a new start and source (and playback file), replacing the engine
// when the source asks for the other kind; the result of writing the file.
ErrorID SetPositionSimulationSettings(PositionSimulation*& pointer, double lat, double lon, double hgt,
                                      PositionSimulationSource source, const wchar_t* file);
