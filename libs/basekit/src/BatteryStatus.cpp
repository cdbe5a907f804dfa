#include <algorithm>
#include <basekit/BatteryStatus.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <platform/Files.h>
#include <string>
#include <system_error>
#include <vector>

String BatteryStatus::GetBatteryID() const
{
    if (!m_batteryExt.m_id.IsEmpty())
        return m_batteryExt.m_id;
    if (!m_batteryB.m_id.IsEmpty())
        return m_batteryB.m_id;
    return m_batteryA.m_id;
}

namespace
{
ErrorID copyOut(const Battery& stored, Battery& out)
{
    if (!stored.m_valid)
        return ERR_NO_BATTERY_INFO;
    out = stored;
    return ERR_OK;
}

void storeValues(Battery& battery, double voltage, double percent, double hoursLeft)
{
    battery.m_voltage = voltage;
    battery.m_percent = percent;
    battery.m_hours_left = hoursLeft;
}

bool anyKnown(double voltage, double percent, double hoursLeft)
{
    return voltage != -1.0 || percent != -1.0 || hoursLeft != -1.0;
}
} // namespace

ErrorID BatteryStatus::GetBatteryStatus_A(Battery& battery) const
{
    return copyOut(m_batteryA, battery);
}

ErrorID BatteryStatus::GetBatteryStatus_B(Battery& battery) const
{
    return copyOut(m_batteryB, battery);
}

ErrorID BatteryStatus::GetBatteryStatus_Ext(Battery& battery) const
{
    return copyOut(m_batteryExt, battery);
}

ErrorID BatteryStatus::SetBatteryStatus_A(double voltage, double percent, double hoursLeft)
{
    storeValues(m_batteryA, voltage, percent, hoursLeft);
    m_time = KorvaneTime::Now();
    m_batteryA.m_valid = anyKnown(voltage, percent, hoursLeft);
    return ERR_OK;
}

ErrorID BatteryStatus::SetBatteryStatus_B(double voltage, double percent, double hoursLeft)
{
    storeValues(m_batteryB, voltage, percent, hoursLeft);
    m_time = KorvaneTime::Now();
    m_batteryB.m_valid = anyKnown(voltage, percent, hoursLeft);
    return ERR_OK;
}

ErrorID BatteryStatus::SetBatteryStatus_Ext(double voltage, double percent, double hoursLeft)
{
    storeValues(m_batteryExt, voltage, percent, hoursLeft);
    m_time = KorvaneTime::Now();
    m_batteryExt.m_valid = true;
    return ERR_OK;
}

ErrorID BatteryStatus::SetBatteryStatus_A(const Battery& battery)
{
    m_batteryA = battery;
    m_time = KorvaneTime::Now();
    return ERR_OK;
}

ErrorID BatteryStatus::SetBatteryStatus_B(const Battery& battery)
{
    m_batteryB = battery;
    m_time = KorvaneTime::Now();
    return ERR_OK;
}

bool BatteryStatus::BatteryStatusIsRefreshed(unsigned long seconds) const
{
    const uint32_t stored = m_time.GetAsMilliSeconds();
    if (stored == 0)
        return false;
    // Unsigned arithmetic: a stored time ahead of the clock counts as very old.
    const uint32_t elapsed = (KorvaneTime::Now().GetAsMilliSeconds() - stored) / 1000u;
    return elapsed <= seconds;
}

// ---------------------------------------------------------------------------
// The machine's power supplies.

namespace
{
constexpr const char* kPowerSupplyFolder = "/sys/class/power_supply";

// The first line of a small attribute file, without its line end; false when
// the file is missing or unreadable.
bool readAttribute(const std::filesystem::path& supply, const char* name, std::string& value)
{
    FILE* file = Files::Open((supply / name).string(), "r");
    if (file == nullptr)
        return false;
    char line[128];
    const bool ok = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    if (!ok)
        return false;
    value.assign(line, std::strcspn(line, "\r\n"));
    return true;
}

// A whole decimal number from an attribute file.
bool readNumber(const std::filesystem::path& supply, const char* name, long long& value)
{
    std::string text;
    if (!readAttribute(supply, name, text) || text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0')
        return false;
    value = number;
    return true;
}

// One battery from its supply folder; the values the supply does not give stay
// unknown.
Battery readBattery(const std::filesystem::path& supply, int kind)
{
    Battery battery;
    battery.m_kind = kind;
    battery.m_id = String(supply.filename().string().c_str());

    long long number = 0;
    if (readNumber(supply, "capacity", number) && number >= 0 && number <= 100)
        battery.m_percent = static_cast<double>(number);
    if (readNumber(supply, "voltage_now", number) && number > 0)
        battery.m_voltage = static_cast<double>(number) * 1e-6; // microvolts

    std::string state;
    readAttribute(supply, "status", state);
    long long now = 0;
    long long rate = 0;
    if (readNumber(supply, "time_to_empty_now", number) && number > 0)
        battery.m_hours_left = static_cast<double>(number) / 3600.0;
    else if (state == "Discharging")
    {
        // Energy over power, or charge over current (both in micro units).
        if (readNumber(supply, "energy_now", now) && readNumber(supply, "power_now", rate) && now >= 0 &&
            rate > 0)
            battery.m_hours_left = static_cast<double>(now) / static_cast<double>(rate);
        else if (readNumber(supply, "charge_now", now) && readNumber(supply, "current_now", rate) &&
                 now >= 0 && rate > 0)
            battery.m_hours_left = static_cast<double>(now) / static_cast<double>(rate);
    }
    battery.m_valid = anyKnown(battery.m_voltage, battery.m_percent, battery.m_hours_left);
    return battery;
}
} // namespace

ErrorID ReadSystemBatteryStatus(BatteryStatus& status)
{
    return ReadSystemBatteryStatus(status, String(kPowerSupplyFolder));
}

ErrorID ReadSystemBatteryStatus(BatteryStatus& status, const String& powerSupplyFolder)
{
    const std::filesystem::path folder(Files::ToSystemPath(std::wstring_view(powerSupplyFolder.c_str())));
    std::vector<std::filesystem::path> supplies;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        supplies.push_back(it->path());
    std::sort(supplies.begin(), supplies.end());

    BatteryStatus found;
    int batteries = 0;
    bool externalOnline = false;
    double externalVoltage = -1.0;
    for (const auto& supply : supplies)
    {
        std::string type;
        if (!readAttribute(supply, "type", type))
            continue;
        if (type == "Battery")
        {
            std::string present;
            if (readAttribute(supply, "present", present) && present == "0")
                continue;
            if (batteries == 0)
                found.SetBatteryStatus_A(readBattery(supply, 1));
            else if (batteries == 1)
                found.SetBatteryStatus_B(readBattery(supply, 0));
            ++batteries;
        }
        else if (type == "Mains" || type == "USB")
        {
            long long online = 0;
            if (readNumber(supply, "online", online) && online == 1 && !externalOnline)
            {
                externalOnline = true;
                long long microvolts = 0;
                if (readNumber(supply, "voltage_now", microvolts) && microvolts > 0)
                    externalVoltage = static_cast<double>(microvolts) * 1e-6;
            }
        }
    }
    if (batteries == 0)
        return ErrorString(ERR_NO_BATTERY_INFO);
    if (externalOnline)
        found.SetBatteryStatus_Ext(externalVoltage, -1.0, -1.0);
    status = found;
    return ERR_OK;
}
