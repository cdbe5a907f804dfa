#include <basekit/DebugLog.h>
#include <devcore/DriverEnvironment.h>
#include <devcore/GPSAntennaHeight.h>
#include <devcore/GPSDriver.h>
#include <mutex>
#include <new>

namespace
{
// Guards the shared antenna database against being freed by one driver while
// another thread looks an antenna up, and counts the drivers that use it.
std::mutex s_antenna_lock;
int s_driver_count = 0;

// Empties and frees the shared database and leaves its holder without an
// object, so that the next use creates and loads a fresh one.
void ReleaseSharedAntennas(autocreate_ptr<GPSAntennas>& holder)
{
    if (!holder.exists())
        return;
    if (!holder->IsEmpty())
        holder->Clear();
    holder.reset();
}
} // namespace

GPSDriver::GPSDriver()
{
    std::lock_guard<std::mutex> lock(s_antenna_lock);
    ++s_driver_count;
}

GPSDriver::~GPSDriver()
{
    std::lock_guard<std::mutex> lock(s_antenna_lock);
    // The database is shared: it goes only with the last driver, never from
    // under another driver that still reads it.
    if (--s_driver_count <= 0)
    {
        s_driver_count = 0;
        ReleaseSharedAntennas(m_antennas);
    }
}

GPSAntennas* GPSDriver::GetGPSAntennas()
{
    return m_antennas.get();
}

GPSAntennas* GPSDriver::LoadedAntennas()
{
    GPSAntennas* antennas = m_antennas.get();
    if (antennas->IsEmpty())
    {
        String const path = g_environment->ConfigPath() + L"antinfo.xml";
        // A missing or broken list shows up as a failed lookup.
        antennas->LoadXML(path.c_str(), true);
    }
    return antennas;
}

ErrorID GPSDriver::FindAntenna(const wchar_t* manufacturer, const wchar_t* model, GPSAntennaInfo& out)
{
    std::lock_guard<std::mutex> lock(s_antenna_lock);
    GPSAntennas* antennas = LoadedAntennas();
    GPSAntennaInfo antenna(String(manufacturer != nullptr ? manufacturer : L""),
                           String(model != nullptr ? model : L""));
    ErrorID const e = antennas->GetAntenna(antenna);
    if (e == 0)
        out = antenna;
    return e;
}

double GPSDriver::ReferenceStationAntenna(const String& model, AntennaOffsetType current_type)
{
    // What the last reference station announced, shared by every GNSS driver
    // of the process.
    static String last_model;
    static AntennaOffsetType last_type = current_type;
    static double last_l1_offset = 0.0;

    std::lock_guard<std::mutex> lock(s_antenna_lock);
    if (model.IsEmpty() || (model == last_model && current_type == last_type))
        return last_l1_offset;
    last_model = model;

    GPSAntennas* antennas = LoadedAntennas();
    if (antennas->IsEmpty())
    {
        if (g_debug->IsDebugLoggingOn(DRIVER))
            g_debug->WriteDebugComment(DRIVER, "Antenna list is empty!!  Name is %s", model.c_char_str());
        return last_l1_offset;
    }
    GPSAntennaInfo found;
    if (antennas->GetAntenna(model, found) != 0)
    {
        if (g_debug->IsDebugLoggingOn(DRIVER))
            g_debug->WriteDebugComment(DRIVER, "Antenna Model %s not found!", model.c_char_str());
        return last_l1_offset;
    }
    GPSAntennaHeight height;
    height.SetAntenna(found, current_type);
    last_type = current_type;
    last_l1_offset = height.L1Offset();
    if (g_debug->IsDebugLoggingOn(DRIVER))
        g_debug->WriteDebugComment(DRIVER, "Reference station antenna %s: L1 %.4f L2 %.4f",
                                   found.m_model.c_char_str(), height.L1Offset(), height.L2Offset());
    return last_l1_offset;
}
