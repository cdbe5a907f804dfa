#pragma once
// Two small concrete GNSS drivers for the tests of the GNSS base:
// MinimalGNSSDriver answers only what every concrete driver must, so the
// base's own behaviour shows; RecordingGNSSDriver also overrides every
// receiver operation the GNSS commands reach and records which one ran, with
// which arguments (references by address, doubles bit for bit) and whether
// the driver lock was held while it ran.

#include <devcore/drivers/FileEntryList.h>
#include <devcore/drivers/GPSDriver.h>
#include <devcore/protocols/Protocol.h>
#include <string>
#include <thread>
#include <vector>

class MinimalGNSSDriver : public GPSDriver
{
public:
    static DoDynObjectInfo Info()
    {
        DoDynObjectInfo info;
        info.name = L"Minimal receiver";
        info.folder = L"/data/";
        return info;
    }
    explicit MinimalGNSSDriver(IProtocol* protocol = new Protocol(L"Protocol")) : GPSDriver(Info(), protocol)
    {
    }

    ErrorID EstablishLink(StatusReport*) override { return 0; }
    ErrorID Ping(StatusReport*) override { return 0; }
    ErrorID PowerOn() override { return 0; }
    ErrorID PowerOff() override { return 0; }
    ErrorID Reset(StatusReport*) override { return 0; }
    ErrorID SetBaud(unsigned long) override { return 0; }
    ErrorID GetStreamMessage(SensorMessage*& message, unsigned long, bool, MessageType,
                             StatusReport*) override
    {
        message = nullptr;
        return 4;
    }
};

struct RecordedCall
{
    std::string name;
    std::vector<CommandArgument> args;
    bool locked = false;
};

class RecordingGNSSDriver : public MinimalGNSSDriver
{
public:
    // What each recorded operation returns.
    static constexpr ErrorID RESULT = 77;

    std::vector<RecordedCall> calls;

    // Whether another thread finds the driver lock taken (bounded: a single
    // try on a thread joined at once).
    bool LockHeldElsewhere()
    {
        bool taken = false;
        std::thread probe(
            [&]
            {
                taken = !m_lock.TryLock();
                if (!taken)
                    m_lock.Unlock();
            });
        probe.join();
        return taken;
    }

    template <class... A> ErrorID Rec(const char* name, A... args)
    {
        calls.push_back(RecordedCall{name, {ToCommandArgument(args)...}, LockHeldElsewhere()});
        return RESULT;
    }

    // Role, settings and options.
    ErrorID ResetRTK(StatusReport* r) override { return Rec("ResetRTK", r); }
    ErrorID SetGPSSettings(const GPSSettings* s) override { return Rec("SetGPSSettings", s); }
    ErrorID QueryRuntimeBaseOptions(StatusReport* r) override { return Rec("QueryRuntimeBaseOptions", r); }
    ErrorID QueryRuntimeRoverOptions(StatusReport* r) override { return Rec("QueryRuntimeRoverOptions", r); }
    ErrorID GetGPSDefaults(GPSSettings* s) override { return Rec("GetGPSDefaults", s); }
    ErrorID SetAsBase(StatusReport* r) override { return Rec("SetAsBase", r); }
    ErrorID SetAsRover(StatusReport* r) override { return Rec("SetAsRover", r); }
    ErrorID QuickSetAsRover(StatusReport* r) override { return Rec("QuickSetAsRover", r); }
    ErrorID ConfigureRTKPort(StatusReport* r) override { return Rec("ConfigureRTKPort", r); }
    ErrorID ValidateBaseID(int id, RtkType t) override { return Rec("ValidateBaseID", id, t); }
    ErrorID CheckBase(StatusReport* r) override { return Rec("CheckBase", r); }
    ErrorID CheckRover(StatusReport* r) override { return Rec("CheckRover", r); }
    ErrorID SetBasePosition(double a, double b, double c, StatusReport* r) override
    {
        return Rec("SetBasePosition", a, b, c, r);
    }
    ErrorID SetRoverPosition(double a, double b, double c, StatusReport* r) override
    {
        return Rec("SetRoverPosition", a, b, c, r);
    }
    ErrorID SetRadio(RadioType t, InternalRadio i) override { return Rec("SetRadio", t, i); }
    ErrorID SetProjectionLogging(ProjectionParameters* p) override { return Rec("SetProjectionLogging", p); }
    ErrorID Set14ParameterDatum(DatumShift14Parameter* d, StatusReport* r) override
    {
        return Rec("Set14ParameterDatum", d, r);
    }
    ErrorID Get14ParameterDatum(DatumShift14Parameter* d) override { return Rec("Get14ParameterDatum", d); }
    bool SupportsExternalRadio(RadioType t) override
    {
        Rec("SupportsExternalRadio", t);
        return true;
    }
    bool SupportsNetworkType(NetworkType t) override
    {
        Rec("SupportsNetworkType", t);
        return true;
    }

    // Antennas.
    ErrorID GetInternalAntenna(GPSAntennaInfo& a) override { return Rec("GetInternalAntenna", &a); }
    ErrorID GetBaseAntFromRover(GPSAntennaInfo* a, StatusReport* r) override
    {
        return Rec("GetBaseAntFromRover", a, r);
    }
    ErrorID GetAntennaList(std::list<GPSAntennaInfo>& l) override { return Rec("GetAntennaList", &l); }
    ErrorID GetDefaultBaseAntenna(GPSAntennaInfo& a) override { return Rec("GetDefaultBaseAntenna", &a); }
    ErrorID GetDefaultRoverAntenna(GPSAntennaInfo& a) override { return Rec("GetDefaultRoverAntenna", &a); }
    ErrorID GetBaseRodHeightFromRover(double* h, StatusReport* r) override
    {
        return Rec("GetBaseRodHeightFromRover", h, r);
    }
    ErrorID SetGPSAntenna(GPSAntennaHeight* a, StatusReport* r) override
    {
        return Rec("SetGPSAntenna", a, r);
    }

    // Streams, almanac, satellites.
    ErrorID StartStream(MessageType t, StatusReport* r) override { return Rec("StartStream", t, r); }
    ErrorID GetAlmanac(SatType s, EphemerisList* l, KorvaneTime* t, StatusReport* r) override
    {
        return Rec("GetAlmanac", s, l, t, r);
    }
    ErrorID GetCachedGPSRaw(GPSRawPoint* p) override { return Rec("GetCachedGPSRaw", p); }
    ErrorID GetSatOnOff(SatOnOffStatus* s, StatusReport* r) override { return Rec("GetSatOnOff", s, r); }
    ErrorID SetSatOnOff(SatOnOffStatus* s, StatusReport* r) override { return Rec("SetSatOnOff", s, r); }

    // Corrections, ports and NMEA output.
    ErrorID GetBasePositionFromRover(double* a, double* b, TypedElevation* e, char* id,
                                     StatusReport* r) override
    {
        return Rec("GetBasePositionFromRover", a, b, e, id, r);
    }
    ErrorID StartNMEA(PortNames p, BaudRate b, NMEAOutputRate* n, StatusReport* r) override
    {
        return Rec("StartNMEA", p, b, n, r);
    }
    ErrorID UpdateNMEAWriter(NMEAData* d) override { return Rec("UpdateNMEAWriter", d); }
    ErrorID SendRTKToRover(const unsigned char* d, unsigned int n) override
    {
        return Rec("SendRTKToRover", d, n);
    }
    ErrorID SetBasePointID(char* id, RtkType t, StatusReport* r) override
    {
        return Rec("SetBasePointID", id, t, r);
    }
    ErrorID GetDCIDCPort(int& p) override { return Rec("GetDCIDCPort", &p); }
    ErrorID DiscoverPorts(StatusReport* r) override { return Rec("DiscoverPorts", r); }
    ErrorID GetRTKThreadStatus(bool& b) override { return Rec("GetRTKThreadStatus", &b); }
    ErrorID StartRtkMessages(StatusReport* r) override { return Rec("StartRtkMessages", r); }
    ErrorID StopRtkMessages(StatusReport* r) override { return Rec("StopRtkMessages", r); }
    ErrorID GetMultiBaseID(RTKMultiBaseID* id, RadioType t, InternalRadio i, StatusReport* r) override
    {
        return Rec("GetMultiBaseID", id, t, i, r);
    }
    ErrorID SetMultiBaseID(RTKMultiBaseID id, StatusReport* r) override
    {
        return Rec("SetMultiBaseID", id, r);
    }

    // Receiver logging.
    ErrorID FormatCard(StatusReport* r) override { return Rec("FormatCard", r); }
    ErrorID DownloadLogFile(char* n, char* d, int f, StatusReport* r) override
    {
        return Rec("DownloadLogFile", n, d, f, r);
    }
    ErrorID DeleteLogFile(const char* n, StatusReport* r) override { return Rec("DeleteLogFile", n, r); }
    ErrorID CopyLogFile(const char* n, LogStorageLocations a, LogStorageLocations b, StatusReport* r) override
    {
        return Rec("CopyLogFile", n, a, b, r);
    }
    ErrorID GetLogStatus(long& a, long& b, bool& c, bool& d, StatusReport* r) override
    {
        return Rec("GetLogStatus", &a, &b, &c, &d, r);
    }
    ErrorID OpenLogFile(const char* n, GPSAntennaHeight* a, bool append, StatusReport* r) override
    {
        return Rec("OpenLogFile", n, a, append, r);
    }
    ErrorID OpenLogFilesWithoutPrompts(StatusReport* r) override
    {
        return Rec("OpenLogFilesWithoutPrompts", r);
    }
    ErrorID SetLogFileAutoStart(bool on) override { return Rec("SetLogFileAutoStart", on); }
    ErrorID SetLogFileDiagnostic(bool on) override { return Rec("SetLogFileDiagnostic", on); }
    ErrorID CloseLogFile(StatusReport* r) override { return Rec("CloseLogFile", r); }
    ErrorID SetLogPath(const wchar_t* p) override { return Rec("SetLogPath", p); }
    ErrorID GetLogFiles(FileEntryList& l, StatusReport* r) override { return Rec("GetLogFiles", &l, r); }
    ErrorID EjectFileCard(StatusReport* r) override { return Rec("EjectFileCard", r); }
    ErrorID SetCurrentLogDrive(LogStorageLocations d, StatusReport* r) override
    {
        return Rec("SetCurrentLogDrive", d, r);
    }
    ErrorID GetCurrentLogDrive(LogStorageLocations& d, StatusReport* r) override
    {
        return Rec("GetCurrentLogDrive", &d, r);
    }
    ErrorID StartLogTag(StatusReport* r) override { return Rec("StartLogTag", r); }
    ErrorID EndLogTag(StatusReport* r) override { return Rec("EndLogTag", r); }
    ErrorID SetLogInterval(double s) override { return Rec("SetLogInterval", s); }

    // Tilt, heading, L-band and other receiver features.
    ErrorID SetHeading(double h) override { return Rec("SetHeading", h); }
    ErrorID CalibrateTiltInitialize(double* x, double* y, StatusReport* r) override
    {
        return Rec("CalibrateTiltInitialize", x, y, r);
    }
    ErrorID CalibrateTiltZero(StatusReport* r) override { return Rec("CalibrateTiltZero", r); }
    ErrorID CalibrateTiltXY(double* x, double* y, StatusReport* r) override
    {
        return Rec("CalibrateTiltXY", x, y, r);
    }
    ErrorID CalibrateRotation(StatusReport* r) override { return Rec("CalibrateRotation", r); }
    ErrorID CalibrateCompassAuto(StatusReport* r) override { return Rec("CalibrateCompassAuto", r); }
    ErrorID CalibrateTiltFinalize(StatusReport* r) override { return Rec("CalibrateTiltFinalize", r); }
    ErrorID CalibrateCompassAlignment(StatusReport* r) override
    {
        return Rec("CalibrateCompassAlignment", r);
    }
    ErrorID CalibrateIMUPole(bool f, StatusReport* r) override { return Rec("CalibrateIMUPole", f, r); }
    ErrorID CalibrateIMUDriverDriven(bool f, StatusReport* r) override
    {
        return Rec("CalibrateIMUDriverDriven", f, r);
    }
    ErrorID GetCalibrationStatus(CalibrationStatus* s, bool f, StatusReport* r) override
    {
        return Rec("GetCalibrationStatus", s, f, r);
    }
    ErrorID EnableWiFiAccessPoint(StatusReport* r) override { return Rec("EnableWiFiAccessPoint", r); }
    ErrorID DisableWiFiAccessPoint(StatusReport* r) override { return Rec("DisableWiFiAccessPoint", r); }
    ErrorID GetLBandInfo(LBandInfo* i, StatusReport* r) override { return Rec("GetLBandInfo", i, r); }
    ErrorID GetLBandSatList(std::list<LBandSat*>& l, StatusReport* r) override
    {
        return Rec("GetLBandSatList", &l, r);
    }
    ErrorID GetOmniStarPos(double* a, double* b, double* c, char* id, StatusReport* r) override
    {
        return Rec("GetOmniStarPos", a, b, c, id, r);
    }
    ErrorID SetOmniStarPos(double a, double b, double c, StatusReport* r) override
    {
        return Rec("SetOmniStarPos", a, b, c, r);
    }
    ErrorID SeedPosition(double a, double b, double c, StatusReport* r) override
    {
        return Rec("SeedPosition", a, b, c, r);
    }
    ErrorID UseOmniStarStaticInit(bool on, StatusReport* r) override
    {
        return Rec("UseOmniStarStaticInit", on, r);
    }
    ErrorID SetLBandFreq(long f, StatusReport* r) override { return Rec("SetLBandFreq", f, r); }
    ErrorID SyncLbandWithRTK(double* a, double* b, double* c, StatusReport* r) override
    {
        return Rec("SyncLbandWithRTK", a, b, c, r);
    }
    ErrorID SetQuickStartPos(double a, double b, double c, bool* done, bool f, StatusReport* r) override
    {
        return Rec("SetQuickStartPos", a, b, c, done, f, r);
    }
    ErrorID AccessInternalMemory(StatusReport* r) override { return Rec("AccessInternalMemory", r); }
    ErrorID GetUSBMode(USBMode& m, StatusReport* r) override { return Rec("GetUSBMode", &m, r); }
    ErrorID GetINSSettings(INSSettings& s, StatusReport* r) override { return Rec("GetINSSettings", &s, r); }
    ErrorID SetINSSettings(const INSSettings& s, StatusReport* r) override
    {
        return Rec("SetINSSettings", &s, r);
    }
    ErrorID SetGPSReading(const GPSReading* g) override { return Rec("SetGPSReading", g); }
    ErrorID FilterSlopeSensor(double v, StatusReport* r) override { return Rec("FilterSlopeSensor", v, r); }
    ErrorID GetFlipBoard(bool& b, StatusReport* r) override { return Rec("GetFlipBoard", &b, r); }
    ErrorID SetFlipBoard(bool b, StatusReport* r) override { return Rec("SetFlipBoard", b, r); }
    ErrorID GetGPSForTilt(bool& b, StatusReport* r) override { return Rec("GetGPSForTilt", &b, r); }
    ErrorID SetGPSForTilt(bool b, StatusReport* r) override { return Rec("SetGPSForTilt", b, r); }
    ErrorID SetSensorMode(SensorMode m, StatusReport* r) override { return Rec("SetSensorMode", m, r); }
    ErrorID GetTiltValues(double& x, double& y) override { return Rec("GetTiltValues", &x, &y); }
    ErrorID GetRemoteControl(bool& b, StatusReport* r) override { return Rec("GetRemoteControl", &b, r); }
    ErrorID SetRemoteControl(bool b, StatusReport* r) override { return Rec("SetRemoteControl", b, r); }
    ErrorID StartCalibrationMessages(StatusReport* r) override { return Rec("StartCalibrationMessages", r); }
    ErrorID StopCalibrationMessages(StatusReport* r) override { return Rec("StopCalibrationMessages", r); }
};
