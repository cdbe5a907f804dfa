#pragma once

// Battery and BatteryStatus: the battery state that instrument drivers and the
// hand-held's own reader hand to the main program, for up to three batteries
// (A, B and an external supply), with the time of the last update.
//
// ReadSystemBatteryStatus fills a status from the machine's power-supply
// information (the Linux power_supply class in sysfs): the first battery found
// becomes A, the second B, and a mains or USB supply that is online the
// external battery.

#include <basekit/Errors.h>
#include <basekit/KorvaneTime.h>
#include <basekit/String.h>

// The answer when a battery holds no data, or the machine has no battery.
constexpr ErrorID ERR_NO_BATTERY_INFO = 430;

class Battery
{
public:
    bool m_valid = false;       // the reading holds data
    double m_voltage = -1.0;    // volts, -1 unknown
    double m_percent = -1.0;    // remaining charge, -1 unknown
    double m_hours_left = -1.0; // remaining running time, -1 unknown
    int m_state = -1;           // charge state code, -1 unknown
    int m_kind = -1;            // reader's pack code (1 first, 0 second), -1 unknown
    String m_id;                // the battery's identifier
};

class BatteryStatus
{
public:
    Battery m_batteryA;
    Battery m_batteryB;
    Battery m_batteryExt;
    KorvaneTime m_time; // last update; unset until the first

    void SetBatteryID_A(String& id) { m_batteryA.m_id = id; }
    void SetBatteryID_B(String& id) { m_batteryB.m_id = id; }
    void SetBatteryID_Ext(String& id) { m_batteryExt.m_id = id; }
    // The external battery's identifier when set, else B's when set, else A's.
    String GetBatteryID() const;

    // 430, with the output untouched, when that battery holds no data.
    ErrorID GetBatteryStatus_A(Battery& battery) const;
    ErrorID GetBatteryStatus_B(Battery& battery) const;
    ErrorID GetBatteryStatus_Ext(Battery& battery) const;

    // Store the values and stamp the time; A and B become valid when at least
    // one value is known (not -1), the external battery always.
    ErrorID SetBatteryStatus_A(double voltage, double percent, double hoursLeft);
    ErrorID SetBatteryStatus_B(double voltage, double percent, double hoursLeft);
    ErrorID SetBatteryStatus_Ext(double voltage, double percent, double hoursLeft);
    // Copy a whole battery, validity and identifier included, and stamp the time.
    ErrorID SetBatteryStatus_A(const Battery& battery);
    ErrorID SetBatteryStatus_B(const Battery& battery);

    // True when a status was stored no more than the given whole seconds ago.
    bool BatteryStatusIsRefreshed(unsigned long seconds) const;
};

// Fills status from the machine's power supplies; 430 (recorded) when the
// machine reports no battery, status then untouched.
ErrorID ReadSystemBatteryStatus(BatteryStatus& status);
// The same from a given power_supply folder (one subfolder per supply).
ErrorID ReadSystemBatteryStatus(BatteryStatus& status, const String& powerSupplyFolder);
