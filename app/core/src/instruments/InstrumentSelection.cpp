#include <core/instruments/InstrumentSelection.h>
#include <cwchar>
#include <string>

namespace
{
struct MakeEntry
{
    const wchar_t* group;
    int32_t kind;
};

// Group name and kind of every make code, by code.
const MakeEntry kMakes[MAKE_CODE_COUNT] = {{L"ashtech", 2},
                                           {L"geodimeter", 1},
                                           {L"simulation", 2},
                                           {L"leica500", 2},
                                           {L"leica50", 8},
                                           {L"leicatc", 1},
                                           {L"leicarem", 5},
                                           {L"leicaold", 1},
                                           {L"manual", 1},
                                           {L"nikon", 8},
                                           {L"nikon2", 8},
                                           {L"nikona", 8},
                                           {L"nmeagps", 2},
                                           {L"novatel", 2},
                                           {L"pentax", 1},
                                           {L"radian", 2},
                                           {L"radianis", 2},
                                           {L"sokkiats", 8},
                                           {L"topcongnss", 8},
                                           {L"topcongts3b", 8},
                                           {L"topcongts", 8},
                                           {L"topcon800", 8},
                                           {L"topcon800ar", 8},
                                           {L"topconapl", 8},
                                           {L"trimblets", 1},
                                           {L"trimble1", 8},
                                           {L"trimble2", 8},
                                           {L"omnistargps", 2},
                                           {L"trimblent300d", 2},
                                           {L"trimblepath", 2},
                                           {L"trimble4700", 2},
                                           {L"sokkiamotor", 8},
                                           {L"sokkiaaxis3", 2},
                                           {L"gsr2600", 2},
                                           {L"csidgps", 2},
                                           {L"navcom", 2},
                                           {L"zeiss50", 1},
                                           {L"zeissRL", 1},
                                           {L"allenosborne", 8},
                                           {L"geodeticsrcvr_unused", 8},
                                           {L"septentrio", 2},
                                           {L"datagridgps", 2},
                                           {L"sokkiarts", 8},
                                           {L"dcs200", 2},
                                           {L"promark3", 2},
                                           {L"topcon700", 1},
                                           {L"mobilemapper", 2},
                                           {L"topcononboardmot", 8},
                                           {L"RieglTS", 1},
                                           {L"cstTS", 1},
                                           {L"sokkiatslib", 1},
                                           {L"sokkiartslib", 5},
                                           {L"trimbler8", 2},
                                           {L"topcongpslib", 2},
                                           {L"novatelsokkiagps", 2},
                                           {L"hemispheregpslib", 2},
                                           {L"trimbletsoemlib", 5},
                                           {L"unistrong", 2},
                                           {L"Javad", 2},
                                           {L"spectraprecision", 1},
                                           {L"nmeagpslib", 2},
                                           {L"leicagsilib", 1},
                                           {L"topcondirectlib", 1},
                                           {L"topconmotorizedlib", 1},
                                           {L"topconroboticlib", 5},
                                           {L"nikonlib", 1},
                                           {L"leicatslib", 1},
                                           {L"leicartslib", 5},
                                           {L"spectraprecisiontslib", 1},
                                           {L"stonextslib", 1},
                                           {L"simulationgpslib", 2},
                                           {L"chclib", 2},
                                           {L"mdllaserlib", 1},
                                           {L"spectraprecisiongpslib", 2},
                                           {L"itt_egr_dgrtk_gps", 2},
                                           {L"geoelectrongpslib", 2},
                                           {L"datagrid_colibri_lib", 2},
                                           {L"datagrid_gator_lib", 2},
                                           {L"SouthOBTSLib", 1},
                                           {L"spectraprecisionrts", 5},
                                           {L"SouthTrimbleNMEA", 2},
                                           {L"LeicaGPSlib", 2},
                                           {L"gintec", 2},
                                           {L"maple", 1},
                                           {L"foif", 2},
                                           {L"korvane", 2},
                                           {L"chc", 2},
                                           {L"ublox", 2},
                                           {L"geosun", 2},
                                           {L"spectraprecisiongps", 2},
                                           {L"nvs", 2},
                                           {L"tssimulation", 1},
                                           {L"pentaxtslib", 1},
                                           {L"rtssimulation", 5},
                                           {L"satlabgps", 2},
                                           {L"vikinggps", 2}};

const int32_t kGNSSSimulationListEntry = 385;
const int32_t kTSSimulationListEntry = 391;

// Reads " key=%d" pairs in the given order; true when every key was found in
// order with a number after it.
bool ScanFields(const wchar_t* text, const wchar_t* const* keys, int count, long* values)
{
    const wchar_t* p = text;
    for (int i = 0; i < count; ++i)
    {
        while (*p == L' ' || *p == L'\t')
            ++p;
        std::size_t keyLength = std::wcslen(keys[i]);
        if (std::wcsncmp(p, keys[i], keyLength) != 0 || p[keyLength] != L'=')
            return false;
        p += keyLength + 1;
        wchar_t* end = nullptr;
        long value = std::wcstol(p, &end, 10);
        if (end == p)
            return false;
        // Values far outside what a field can hold are refused rather than
        // wrapped into something that looks valid.
        if (value < -1000000L || value > 1000000L)
            return false;
        values[i] = value;
        p = end;
    }
    return true;
}
} // namespace

int32_t GetInstrumentKind(int32_t make)
{
    if (make < 0 || make >= MAKE_CODE_COUNT)
        return 0;
    return kMakes[make].kind;
}

bool IsGNSSMake(int32_t make)
{
    return (GetInstrumentKind(make) & INSTRUMENT_KIND_GNSS) != 0;
}
bool IsTotalStationMake(int32_t make)
{
    return (GetInstrumentKind(make) & INSTRUMENT_KIND_TOTAL_STATION) != 0;
}
bool IsRoboticMake(int32_t make)
{
    return (GetInstrumentKind(make) & INSTRUMENT_KIND_ROBOTIC) != 0;
}

String GetInstrumentGroupName(int32_t make, int32_t model)
{
    String name = (make >= 0 && make < MAKE_CODE_COUNT) ? String(kMakes[make].group) : String(L"default");
    if (model != 0)
        name += String(std::to_wstring(model).c_str());
    return name;
}

int32_t GetInstrumentListEntry(int32_t role, int32_t make, int32_t model)
{
    (void)model;
    if (role == ROLE_TOTAL_STATION)
        return make == MAKE_TS_SIMULATION ? kTSSimulationListEntry : 0;
    return make == MAKE_GNSS_SIMULATION ? kGNSSSimulationListEntry : 0;
}

InstrumentSelection& InstrumentSelection::Current()
{
    static InstrumentSelection selection;
    return selection;
}

int32_t InstrumentSelection::GetInstrumentType() const
{
    switch (mode)
    {
    case MODE_ROVER:
        return rover.make;
    case MODE_BASE:
        return base.make;
    case MODE_TOTAL_STATION:
        return total_station.make;
    case MODE_RAW_ONLY:
        return raw_only.make;
    case MODE_GNSS_SIMULATION:
        return MAKE_GNSS_SIMULATION;
    default:
        return MAKE_TS_SIMULATION;
    }
}

int32_t InstrumentSelection::GetSubType() const
{
    switch (mode)
    {
    case MODE_ROVER:
        return rover.model;
    case MODE_BASE:
        return base.model;
    case MODE_TOTAL_STATION:
        return total_station.model;
    case MODE_RAW_ONLY:
        return raw_only.model;
    default:
        return 0;
    }
}

bool InstrumentSelection::IsGNSSMode() const
{
    return mode == MODE_ROVER || mode == MODE_BASE || mode == MODE_GNSS_SIMULATION || mode == MODE_RAW_ONLY;
}

bool InstrumentSelection::IsTSSimulation() const
{
    return mode == MODE_TS_SIMULATION ||
           (mode == MODE_TOTAL_STATION && total_station.make == MAKE_TS_SIMULATION);
}

ControllerInstrument InstrumentSelection::GetControllerInstrument(ControllerKind kind) const
{
    ControllerInstrument result;
    if (kind == ControllerKind::GNSS && IsTotalStationMode())
    {
        result = {rover.make, rover.model, ROLE_ROVER, false};
        return result;
    }
    if (kind == ControllerKind::TotalStation && IsGNSSMode())
    {
        result = {total_station.make, total_station.model, ROLE_TOTAL_STATION, false};
        return result;
    }
    result.make = GetInstrumentType();
    result.model = GetSubType();
    result.matched = true;
    if (kind == ControllerKind::TotalStation)
        result.role = ROLE_TOTAL_STATION;
    else if (mode == MODE_RAW_ONLY)
        result.role = ROLE_RAW_ONLY;
    else if (mode == MODE_BASE)
        result.role = ROLE_BASE;
    else
        result.role = ROLE_ROVER;
    return result;
}

String InstrumentSelection::GetRoleSuffix() const
{
    if (IsRover())
        return String(L"_rover");
    if (IsBase())
        return String(L"_base");
    if (IsRawOnly())
        return String(L"_raw");
    return String();
}

void InstrumentSelection::SetRole(InstrumentSelection& selection, int32_t make, int32_t role, int32_t model,
                                  bool force)
{
    if (model < 0)
        model = 0;
    if (role == ROLE_TOTAL_STATION)
    {
        if (!IsTotalStationMake(make))
        {
            make = MAKE_TS_SIMULATION;
            model = 0;
        }
        if (make == MAKE_TS_SIMULATION && !force)
        {
            selection.mode = MODE_TS_SIMULATION;
            return;
        }
        selection.total_station = {make, model, GetInstrumentListEntry(role, make, model)};
        selection.robotic = IsRoboticMake(make);
        selection.mode = MODE_TOTAL_STATION;
        return;
    }
    if (!IsGNSSMake(make))
    {
        make = MAKE_GNSS_SIMULATION;
        model = 0;
    }
    if (make == MAKE_GNSS_SIMULATION && !force)
    {
        selection.mode = MODE_GNSS_SIMULATION;
        return;
    }
    Slot slot{make, model, GetInstrumentListEntry(role, make, model)};
    if (role == ROLE_ROVER)
    {
        selection.rover = slot;
        selection.mode = MODE_ROVER;
    }
    else if (role == ROLE_RAW_ONLY)
    {
        selection.raw_only = slot;
        selection.mode = MODE_RAW_ONLY;
    }
    else
    {
        selection.base = slot;
        selection.mode = MODE_BASE;
    }
}

String InstrumentSelection::Write() const
{
    // Formatted into a buffer sized to the content: every field may hold the
    // longest number an int can print.
    wchar_t buffer[512];
    std::swprintf(buffer, sizeof(buffer) / sizeof(buffer[0]),
                  L"g_inst_type= mode=%d rover=%d base=%d total_station=%d ts_is_robotic=%d rover_subtype=%d "
                  L"base_subtype=%d ts_subtype=%d gpsrawonly=%d gpsrawonly_subtype=%d\n",
                  static_cast<int>(mode), static_cast<int>(rover.make), static_cast<int>(base.make),
                  static_cast<int>(total_station.make), robotic ? 1 : 0, static_cast<int>(rover.model),
                  static_cast<int>(base.model), static_cast<int>(total_station.model),
                  static_cast<int>(raw_only.make), static_cast<int>(raw_only.model));
    return String(buffer);
}

int InstrumentSelection::Read(const String& text)
{
    static const wchar_t* const kOldForm[] = {L"mode",
                                              L"rover",
                                              L"base",
                                              L"total_station",
                                              L"ts_is_robotic",
                                              L"m_alt_total_station",
                                              L"m_alt_ts_is_robotic",
                                              L"m_last_ts",
                                              L"rover_subtype",
                                              L"base_subtype",
                                              L"ts_subtype",
                                              L"m_alt_ts_subtype"};
    static const wchar_t* const kFullForm[] = {
        L"mode",          L"rover",        L"base",       L"total_station", L"ts_is_robotic",
        L"rover_subtype", L"base_subtype", L"ts_subtype", L"gpsrawonly",    L"gpsrawonly_subtype"};
    const wchar_t* p = text.c_str();
    // The value may come with its key in front.
    if (std::wcsncmp(p, L"g_inst_type=", 12) == 0)
        p += 12;

    long v[12] = {};
    long modeValue, roverMake, baseMake, tsMake, roboticValue, roverModel, baseModel, tsModel;
    long rawMake = 0, rawModel = raw_only.model;
    bool hasRaw = false;
    if (ScanFields(p, kOldForm, 12, v))
    {
        modeValue = v[0], roverMake = v[1], baseMake = v[2], tsMake = v[3], roboticValue = v[4];
        roverModel = v[8], baseModel = v[9], tsModel = v[10];
    }
    else if (ScanFields(p, kFullForm, 10, v) || ScanFields(p, kFullForm, 8, v))
    {
        modeValue = v[0], roverMake = v[1], baseMake = v[2], tsMake = v[3], roboticValue = v[4];
        roverModel = v[5], baseModel = v[6], tsModel = v[7];
        hasRaw = ScanFields(p, kFullForm, 10, v);
        if (hasRaw)
            rawMake = v[8], rawModel = v[9];
    }
    else
        return 0;

    auto makeInRange = [](long make) { return make >= 0 && make <= MAKE_CODE_COUNT; };
    if (modeValue < MODE_ROVER || modeValue > MODE_RAW_ONLY || !makeInRange(roverMake) ||
        !makeInRange(baseMake) || !makeInRange(tsMake) || (hasRaw && !makeInRange(rawMake)))
        return 0;
    if (roverModel < 0 || baseModel < 0 || tsModel < 0 || rawModel < 0)
        return 0;

    InstrumentSelection next = *this;
    next.mode = static_cast<int32_t>(modeValue);
    auto gnssSlot = [](long make, long model, int32_t role)
    {
        if (!IsGNSSMake(static_cast<int32_t>(make)))
            return Slot{MAKE_GNSS_SIMULATION, 0, GetInstrumentListEntry(role, MAKE_GNSS_SIMULATION, 0)};
        return Slot{static_cast<int32_t>(make), static_cast<int32_t>(model),
                    GetInstrumentListEntry(role, static_cast<int32_t>(make), static_cast<int32_t>(model))};
    };
    next.rover = gnssSlot(roverMake, roverModel, ROLE_ROVER);
    next.base = gnssSlot(baseMake, baseModel, ROLE_BASE);
    next.raw_only = Slot{
        static_cast<int32_t>(rawMake), static_cast<int32_t>(rawModel),
        GetInstrumentListEntry(ROLE_RAW_ONLY, static_cast<int32_t>(rawMake), static_cast<int32_t>(rawModel))};
    if (IsTotalStationMake(static_cast<int32_t>(tsMake)))
    {
        next.total_station = Slot{static_cast<int32_t>(tsMake), static_cast<int32_t>(tsModel),
                                  GetInstrumentListEntry(ROLE_TOTAL_STATION, static_cast<int32_t>(tsMake),
                                                         static_cast<int32_t>(tsModel))};
        next.robotic = roboticValue > 0;
    }
    else
    {
        next.total_station =
            Slot{MAKE_TS_SIMULATION, 0, GetInstrumentListEntry(ROLE_TOTAL_STATION, MAKE_TS_SIMULATION, 0)};
        next.robotic = false;
    }
    *this = next;
    return 1;
}

String InstrumentSelection::RoleSuffix() const
{
    if (IsRover())
        return L"_rover";
    if (IsBase())
        return L"_base";
    if (IsRawOnly())
        return L"_raw";
    return L"_ts";
}

namespace
{
bool StoreGNSS(InstrumentSelection::Slot& slot, int32_t& make, int32_t& model, int32_t& type_code,
               int32_t role)
{
    const bool taken = IsGNSSMake(make) || make == MAKE_GNSS_SIMULATION;
    if (!IsGNSSMake(make))
    {
        make = MAKE_GNSS_SIMULATION;
        model = 0;
    }
    if (model < 0)
        model = 0;
    type_code = GetInstrumentListEntry(role, make, model);
    slot = {make, model, type_code};
    return taken;
}
} // namespace

bool InstrumentSelection::SetRover(int32_t& make, int32_t& model, int32_t& type_code)
{
    mode = MODE_ROVER;
    return StoreGNSS(rover, make, model, type_code, ROLE_ROVER);
}

bool InstrumentSelection::SetBase(int32_t& make, int32_t& model, int32_t& type_code)
{
    mode = MODE_BASE;
    return StoreGNSS(base, make, model, type_code, ROLE_BASE);
}

bool InstrumentSelection::SetRawOnly(int32_t& make, int32_t& model, int32_t& type_code)
{
    mode = MODE_RAW_ONLY;
    return StoreGNSS(raw_only, make, model, type_code, ROLE_RAW_ONLY);
}

bool InstrumentSelection::SetTotalStation(int32_t& make, int32_t& model, int32_t& type_code)
{
    mode = MODE_TOTAL_STATION;
    const bool taken = IsTotalStationMake(make) || make == MAKE_TS_SIMULATION;
    if (!IsTotalStationMake(make))
    {
        make = MAKE_TS_SIMULATION;
        model = 0;
    }
    if (model < 0)
        model = 0;
    type_code = GetInstrumentListEntry(ROLE_TOTAL_STATION, make, model);
    total_station = {make, model, type_code};
    robotic = IsRoboticMake(make);
    return taken;
}

int MapTotalStationModel(const char* model_name, int32_t& make, int32_t& model)
{
    if (!model_name)
    {
        model = 0;
        return 0;
    }
    const std::string name(model_name);
    auto starts = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
    if (make == 50 || make == 51)
    {
        static const struct
        {
            const char* prefix;
            int32_t make, model;
        } rows[] = {{"SRX", 51, 2},        {"SETX", 50, 10},        {"SCT6", 50, 5},
                    {"Series 30R", 50, 6}, {"Series 230RM", 50, 4}, {"Series 110M", 50, 3}};
        for (const auto& row : rows)
            if (starts(row.prefix))
            {
                make = row.make;
                model = row.model;
                return 0;
            }
        make = 50;
        model = 1;
        return 1;
    }
    if ((make == 66 || make == 67) && name == "PowerTracker")
    {
        model = make == 66 ? 7 : 3;
        return 0;
    }
    return 1;
}

void InstrumentSelection::SetFromController(int32_t make, int32_t kind, int32_t model, bool force)
{
    if (IsGNSSMake(make) || make == MAKE_GNSS_SIMULATION)
        SetRole(*this, make,
                kind == ROLE_ROVER      ? ROLE_ROVER
                : kind == ROLE_RAW_ONLY ? ROLE_RAW_ONLY
                                        : ROLE_BASE,
                model, force);
    else
        SetRole(*this, make, ROLE_TOTAL_STATION, model, force);
}
