#pragma once
// The selected instrument: which GNSS receiver and which total station are in
// use, and in which role. One process-wide record remembers, for every role,
// the make code and model index last chosen for it, so that switching between
// rover, base and total-station work returns to the instrument chosen before.
//
// Make codes run from 0 to 95; each has an instrument group name (the base of
// the settings groups and configuration files of that make) and a kind.

#include <basekit/String.h>
#include <cstdint>

// Kind flags of a make code.
enum InstrumentKindFlags : int32_t
{
    INSTRUMENT_KIND_TOTAL_STATION = 1,
    INSTRUMENT_KIND_GNSS = 2,
    INSTRUMENT_KIND_ROBOTIC = 4, // always together with INSTRUMENT_KIND_TOTAL_STATION
    INSTRUMENT_KIND_NONE = 8,
};

// The make codes the program treats specially.
enum : int32_t
{
    MAKE_GNSS_SIMULATION = 70,
    MAKE_TS_SIMULATION = 91,
    MAKE_RTS_SIMULATION = 93,
    MAKE_CODE_COUNT = 96,
};

// Roles of an instrument given to a driver controller; they also pick the
// instrument list (0 the total-station list, the others the GNSS list).
enum InstrumentRole : int32_t
{
    ROLE_TOTAL_STATION = 0,
    ROLE_ROVER = 1,
    ROLE_BASE = 2,
    ROLE_RAW_ONLY = 3,
};

// The kind of driver controller that asks for its instrument.
enum class ControllerKind
{
    GNSS,
    TotalStation,
};

// An instrument as a driver controller drives it.
struct ControllerInstrument
{
    int32_t make = 0;
    int32_t model = 0;
    int32_t role = 0;
    bool matched = false;
};

class InstrumentSelection
{
public:
    // Modes.
    enum : int32_t
    {
        MODE_ROVER = 0,
        MODE_BASE = 1,
        MODE_TOTAL_STATION = 2,
        MODE_TS_SIMULATION = 3,
        MODE_GNSS_SIMULATION = 4,
        MODE_RAW_ONLY = 5,
    };

    struct Slot
    {
        int32_t make;
        int32_t model;
        int32_t list_entry;
    };

    InstrumentSelection() = default;
    InstrumentSelection(const InstrumentSelection&) = default;
    InstrumentSelection& operator=(const InstrumentSelection&) = default;
    virtual ~InstrumentSelection() = default;

    int32_t GetInstrumentType() const;
    int32_t GetTypeCode() const { return GetInstrumentType(); }
    bool IsInstrumentType(int32_t make) const { return GetInstrumentType() == make; }
    int32_t GetSubType() const;
    bool IsRover() const { return mode == MODE_ROVER || mode == MODE_GNSS_SIMULATION; }
    bool IsBase() const { return mode == MODE_BASE; }
    bool IsRawOnly() const { return mode == MODE_RAW_ONLY; }
    bool IsGNSSMode() const;
    bool IsTotalStationMode() const { return mode == MODE_TOTAL_STATION || mode == MODE_TS_SIMULATION; }
    bool IsRoboticTotalStation() const { return mode == MODE_TOTAL_STATION && robotic; }
    bool IsTSSimulation() const;
    ControllerInstrument GetControllerInstrument(ControllerKind kind) const;

    // "_rover", "_base", "_raw" or nothing, by mode.
    String GetRoleSuffix() const;

    // Puts a make and model into the slot of a role and sets the mode. A make
    // whose kind does not fit the role is replaced by the simulation of that
    // kind; without force, the simulations select the stand-in modes 3 and 4
    // instead of occupying the slot.
    static void SetRole(InstrumentSelection& selection, int32_t make, int32_t role, int32_t model,
                        bool force);

    // ---- one role at a time ----
    // "_rover", "_base", "_raw" or "_ts": the suffix of per-role setting names.
    String RoleSuffix() const;
    // Stores the instrument in its role and sets the mode. A make of the
    // wrong kind is replaced (also in the caller's variables) by the
    // simulation of the role (type code 385 for GNSS, 391 for a total
    // station); true when the make asked for was taken or was that
    // simulation already.
    bool SetRover(int32_t& make, int32_t& model, int32_t& type_code);
    bool SetBase(int32_t& make, int32_t& model, int32_t& type_code);
    bool SetRawOnly(int32_t& make, int32_t& model, int32_t& type_code);
    bool SetTotalStation(int32_t& make, int32_t& model, int32_t& type_code);
    void SetNoTotalStation() { mode = MODE_TS_SIMULATION; }
    void SetNoGNSS() { mode = MODE_GNSS_SIMULATION; }
    void SetModeRover() { mode = MODE_ROVER; }
    void SetModeBase() { mode = MODE_BASE; }
    void SetModeTotalStation() { mode = MODE_TOTAL_STATION; }
    void SetModeRawOnly() { mode = MODE_RAW_ONLY; }
    // The instrument a controller selected: the make decides between the
    // GNSS roles (kind 1 rover, 3 raw logging, else base) and the total
    // station; without force the simulations select the stand-in modes.
    void SetFromController(int32_t make, int32_t kind, int32_t model, bool force);
    bool IsNotRoboticTotalStation() const { return !IsRoboticTotalStation(); }
    // The total-station simulation stands in (mode 3, or mode 2 with it).
    bool IsGPSModeBracket() const
    {
        return mode == MODE_TS_SIMULATION ||
               (mode == MODE_TOTAL_STATION && total_station.make == MAKE_TS_SIMULATION);
    }

    // The selection line of the program settings file, "g_inst_type= mode=..
    // rover=.. ..." with every field, ending in a line feed.
    String Write() const;
    // Reads the value of that line (any of its three historic forms). 1 when
    // it was accepted; 0 when it was not (mode outside 0 to 5, a make code
    // outside 0 to 96, a negative model index), and then the record is
    // unchanged. A make that does not fit its role becomes the simulation of
    // that role with model 0.
    int Read(const String& text);

    int32_t mode = MODE_ROVER;
    Slot rover{MAKE_GNSS_SIMULATION, 0, 0};
    Slot base{MAKE_GNSS_SIMULATION, 0, 0};
    Slot raw_only{MAKE_GNSS_SIMULATION, 0, 0};
    Slot total_station{MAKE_TS_SIMULATION, 0, 0};
    bool robotic = false;

    // The one selection of the run.
    static InstrumentSelection& Current();
};

// Kind flags of a make code; 0 for a code outside 0 to 95.
int32_t GetInstrumentKind(int32_t make);
bool IsGNSSMake(int32_t make);
bool IsTotalStationMake(int32_t make);
bool IsRoboticMake(int32_t make);

// The group name of a make (or "default" outside 0 to 95), followed by the
// model index when it is not 0: the base name of the instrument's settings
// groups and configuration files.
String GetInstrumentGroupName(int32_t make, int32_t model);

// The entry of an instrument in its instrument list, 0 when it is not listed.
int32_t GetInstrumentListEntry(int32_t role, int32_t make, int32_t model);

// Maps the model name a total station reports to its make code and model
// index; 0 for the names it knows (and for a missing name, which sets the
// index to 0), non-zero otherwise.
int MapTotalStationModel(const char* model_name, int32_t& make, int32_t& model);
