#include <algorithm>
#include <cctype>
#include <devcore/protocols/IProtocol.h>
#include <gps/GPSDriverRegistry.h>
#include <gps/dispatch/NMEADispatchDriver.h>
#include <gps/dispatch/NMEADriver.h>
#include <gps/leica/LeicaModelDrivers.h>
#include <gps/satlab/SatlabModelDrivers.h>
#include <gps/v2/V2GPSDriver.h>
#include <gps/viking/VikingGPSDriver.h>

namespace
{
template <class Driver> IPositionDriver* CreateDispatch(const DoDynObjectInfo& info, IProtocol*)
{
    return new Driver(info);
}

template <class Driver> IPositionDriver* CreateWithProtocol(const DoDynObjectInfo& info, IProtocol* protocol)
{
    return new Driver(info, protocol);
}

bool SameText(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

std::vector<GPSDriverRegistration> BuildTable()
{
    return {
        {"NMEA", "NMEADispatchDriver", &CreateDispatch<NMEADispatchDriver>, false},
        {"NMEA", "NMEADGPSDispatchDriver", &CreateDispatch<NMEADGPSDispatchDriver>, false},
        {"NMEA", "NMEADriver", &CreateWithProtocol<NMEADriver>, true},
        {"NMEA", "NMEADriverWithHeading", &CreateWithProtocol<NMEADriverWithHeading>, true},
        {"Emlid", "EmlidReach", &CreateWithProtocol<EmlidReach>, true},
        {"Emlid", "EmlidRS2", &CreateWithProtocol<EmlidRS2>, true},
        {"MarXact", "MarxActUni", &CreateWithProtocol<MarxActUni>, true},
        {"SIMCom", "SIMComSIM68Driver", &CreateWithProtocol<SIMComSIM68Driver>, true},
        {"QMini", "QMiniM3Driver", &CreateWithProtocol<QMiniM3Driver>, true},
        {"Leica", "LeicaGPSGS10", &CreateDispatch<LeicaGPS::LeicaGPSGS10>, false},
        {"Leica", "LeicaGPSGS14", &CreateDispatch<LeicaGPS::LeicaGPSGS14>, false},
        {"Leica", "LeicaGPSGS15", &CreateDispatch<LeicaGPS::LeicaGPSGS15>, false},
        {"Leica", "LeicaGPSGS16", &CreateDispatch<LeicaGPS::LeicaGPSGS16>, false},
        {"GeoMax", "GeomaxZenith15", &CreateDispatch<LeicaGPS::GeomaxZenith15>, false},
        {"GeoMax", "GeomaxZenith16", &CreateDispatch<LeicaGPS::GeomaxZenith16>, false},
        {"GeoMax", "GeomaxZenith25", &CreateDispatch<LeicaGPS::GeomaxZenith25>, false},
        {"GeoMax", "GeomaxZenith25Pro", &CreateDispatch<LeicaGPS::GeomaxZenith25Pro>, false},
        {"GeoMax", "GeomaxZenith40", &CreateDispatch<LeicaGPS::GeomaxZenith40>, false},
        {"Satlab", "SatlabSL800GPSDriver", &CreateDispatch<SatlabGPS::SatlabSL800GPSDriver>, false},
        {"Satlab", "SatlabSL900GPSDriver", &CreateDispatch<SatlabGPS::SatlabSL900GPSDriver>, false},
        {"Satlab", "SatlabSL700GPSDriver", &CreateDispatch<SatlabGPS::SatlabSL700GPSDriver>, false},
        {"HiTarget", "HiTargetiRTK5Driver", &CreateDispatch<SatlabGPS::HiTargetiRTK5Driver>, false},
        {"V2", "V2GPSDriver", &CreateDispatch<V2GPS::V2GPSDriver>, false},
        {"Viking", "VikingGPSDriver", &CreateDispatch<VikingGPS::VikingGPSDriver>, false},
    };
}
} // namespace

const std::vector<GPSDriverRegistration>& RegisteredGPSDrivers()
{
    static const std::vector<GPSDriverRegistration> table = BuildTable();
    return table;
}

const GPSDriverRegistration* FindGPSDriver(const std::string& make, const std::string& model)
{
    for (const GPSDriverRegistration& entry : RegisteredGPSDrivers())
        if (SameText(entry.make, make) && SameText(entry.model, model))
            return &entry;
    return nullptr;
}

IPositionDriver* CreateGPSDriver(const std::string& make, const std::string& model,
                                 const DoDynObjectInfo& info, IProtocol* protocol)
{
    const GPSDriverRegistration* entry = FindGPSDriver(make, model);
    if (entry == nullptr)
        return nullptr;
    if (!entry->takes_protocol && protocol != nullptr)
        protocol->Release();
    return entry->create(info, entry->takes_protocol ? protocol : nullptr);
}
