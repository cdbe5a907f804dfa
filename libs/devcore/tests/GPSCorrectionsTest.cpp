// Correction forwarding of the GNSS base, checked on the real RTCM 3 captures
// in tests/data/rtcm3 (decoded independently in their .chk files): what
// reaches the receiver, what is shed under a backlog, the base position the
// rover learns and base identifiers.

#include "DevcoreTestSupport.h"
#include "ProtocolFakePort.h"
#include "RecordingGNSSDriver.h"

#include <algorithm>
#include <basekit/Checksum.h>
#include <cmath>
#include <devcore/GeoTransform.h>
#include <devcore/drivers/GPSCorrections.h>
#include <devcore/ports/RTCM3Parser.h>
#include <devcore/ports/RTKPort.h>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace
{
using Bytes = std::vector<unsigned char>;

struct DriverDeleter
{
    void operator()(GPSDriver* driver) const { driver->Release(); }
};
using Driver = std::unique_ptr<MinimalGNSSDriver, DriverDeleter>;

// A driver whose receiver is a fake port that records every write.
Driver NewDriver(ProtocolFakePort*& port)
{
    auto* protocol = new Protocol(L"Protocol");
    port = AttachFakePort(*protocol);
    return Driver(new MinimalGNSSDriver(protocol));
}

// The binary stream of a capture, without its "#" header lines.
Bytes LoadStream(const char* name)
{
    std::ifstream in(std::string(ZYVANT_TEST_DATA) + "/rtcm3/" + name, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = 0;
    while (start < bytes.size() && bytes[start] == '#')
    {
        const auto end = std::find(bytes.begin() + static_cast<long>(start), bytes.end(), '\n');
        start = static_cast<size_t>(end - bytes.begin()) + 1;
    }
    return Bytes(bytes.begin() + static_cast<long>(std::min(start, bytes.size())), bytes.end());
}

std::vector<Bytes> Frames(const char* name)
{
    const Bytes stream = LoadStream(name);
    RTCM3Parser parser;
    const unsigned char* data = stream.data();
    unsigned int length = static_cast<unsigned int>(stream.size());
    unsigned int frame_length = 0;
    std::vector<Bytes> frames;
    while (const unsigned char* frame = parser.FindMessage(data, length, frame_length))
        frames.emplace_back(frame, frame + frame_length);
    return frames;
}

int Number(const Bytes& frame)
{
    return (frame[3] << 4) | (frame[4] >> 4);
}

Bytes FirstOf(const std::vector<Bytes>& frames, int number)
{
    for (const Bytes& frame : frames)
        if (Number(frame) == number)
            return frame;
    throw std::runtime_error("no such frame in the capture");
}

void SealCRC(Bytes& frame)
{
    const unsigned long crc = CRC24QCharBuffer(frame.data(), static_cast<unsigned>(frame.size() - 3), 0);
    frame[frame.size() - 3] = static_cast<unsigned char>(crc >> 16);
    frame[frame.size() - 2] = static_cast<unsigned char>(crc >> 8);
    frame[frame.size() - 1] = static_cast<unsigned char>(crc);
}

// A real frame carrying another message number, with a valid CRC: the
// captures hold no legacy observation messages.
Bytes Renumbered(Bytes frame, int number)
{
    frame[3] = static_cast<unsigned char>(number >> 4);
    frame[4] = static_cast<unsigned char>((frame[4] & 0x0F) | ((number & 0x0F) << 4));
    SealCRC(frame);
    return frame;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::string AsText(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

ErrorID Forward(GPSDriver& driver, const Bytes& bytes)
{
    return driver.SendRTCM3ToRover(bytes.data(), static_cast<unsigned int>(bytes.size()));
}

const std::vector<Bytes>& Stream32()
{
    static const std::vector<Bytes> frames = Frames("rtcm3.2.log");
    return frames;
}

Bytes Station1005()
{
    return FirstOf(Frames("rtcm3.log"), 1005);
}
} // namespace

TEST(GPSCorrections, BacklogShedsOnlyLegacyObservations)
{
    const Bytes obs1004 = Renumbered(FirstOf(Stream32(), 1077), 1004);
    const Bytes station = Station1005();
    // Real frames behind the first two, more than 600 bytes in all.
    Bytes backlog;
    for (const Bytes& frame : Stream32())
        if (backlog.size() <= 700)
            backlog.insert(backlog.end(), frame.begin(), frame.end());
    ASSERT_GT(backlog.size(), 600u + station.size());

    ProtocolFakePort* port = nullptr;
    Driver driver = NewDriver(port);

    // Under the backlog the 1004 goes; the 1005 and the rest stay, in order.
    EXPECT_EQ(0, Forward(*driver, Join({obs1004, station, backlog})));
    ASSERT_FALSE(port->sent.empty());
    EXPECT_EQ(AsText(station), port->sent.front());
    std::string forwarded;
    for (const std::string& write : port->sent)
        forwarded += write;
    EXPECT_EQ(AsText(Join({station, backlog})), forwarded);

    // With little behind them both go through.
    port->sent.clear();
    EXPECT_EQ(0, Forward(*driver, Join({obs1004, station})));
    EXPECT_EQ((std::vector<std::string>{AsText(obs1004), AsText(station)}), port->sent);
}

TEST(GPSCorrections, BacklogLimitIsSixHundredBytes)
{
    const Bytes obs1004 = Renumbered(FirstOf(Stream32(), 1077), 1004);
    ProtocolFakePort* port = nullptr;
    Driver driver = NewDriver(port);
    for (const auto& [behind, forwarded] : {std::pair<size_t, bool>{600, true}, {601, false}})
    {
        SCOPED_TRACE(behind);
        port->sent.clear();
        // Bytes without a preamble count as waiting and are then dropped.
        Bytes input = obs1004;
        input.resize(input.size() + behind, 0x00);
        Forward(*driver, input);
        EXPECT_EQ(forwarded ? 1u : 0u, port->sent.size());
    }
}

TEST(GPSCorrections, WhichMessagesAreShed)
{
    const Bytes body = FirstOf(Stream32(), 1097);
    const Bytes filler(700, 0x00);
    ProtocolFakePort* port = nullptr;
    Driver driver = NewDriver(port);
    const std::vector<std::pair<int, bool>> cases = {
        {1001, true},  {1002, true},  {1003, true},  {1004, true},  {1009, true},  {1010, true},
        {1011, true},  {1012, true},  {1015, true},  {1016, true},  {1000, false}, {1005, false},
        {1006, false}, {1008, false}, {1013, false}, {1014, false}, {1017, false}, {1019, false},
        {1033, false}, {1077, false}, {1230, false}};
    for (const auto& [number, shed] : cases)
    {
        SCOPED_TRACE(number);
        port->sent.clear();
        Forward(*driver, Join({Renumbered(body, number), filler}));
        EXPECT_EQ(shed ? 0u : 1u, port->sent.size());
    }
}

TEST(GPSCorrections, FrameSplitAcrossChunksIsForwardedWholeOnce)
{
    const Bytes frame = FirstOf(Stream32(), 1077);
    ProtocolFakePort* port = nullptr;
    Driver driver = NewDriver(port);
    for (size_t cut : {size_t(1), size_t(2), frame.size() / 2, frame.size() - 1})
    {
        SCOPED_TRACE(cut);
        port->sent.clear();
        EXPECT_EQ(0, Forward(*driver, Bytes(frame.begin(), frame.begin() + static_cast<long>(cut))));
        EXPECT_TRUE(port->sent.empty());
        EXPECT_EQ(0, Forward(*driver, Bytes(frame.begin() + static_cast<long>(cut), frame.end())));
        EXPECT_EQ((std::vector<std::string>{AsText(frame)}), port->sent);
    }
}

TEST(GPSCorrections, FailedWritesAreReportedAndLaterMessagesStillTried)
{
    ErrorTextCapture errors;
    ProtocolFakePort* port = nullptr;
    Driver driver = NewDriver(port);
    port->sendResult = 8;
    const std::vector<Bytes>& frames = Stream32();
    EXPECT_NE(0, Forward(*driver, Join({frames[0], frames[1], frames[2]})));
    EXPECT_EQ(3u, port->sent.size());

    // Without a protocol nothing can be forwarded.
    Driver bare(new MinimalGNSSDriver(nullptr));
    EXPECT_EQ(47, Forward(*bare, frames[0]));
}

TEST(GPSCorrections, RoverLearnsTheBaseFromTheReferenceStation)
{
    ProtocolFakePort* port = nullptr;
    Driver driver = NewDriver(port);
    const Bytes station = Station1005();
    const unsigned size = static_cast<unsigned>(station.size());

    // Corrections of a format other than RTCM 3 are only passed on.
    driver->m_gps_settings.m_rtk_type = RTK_CMR;
    EXPECT_EQ(0, driver->SendRTKToRover(station.data(), size));
    EXPECT_FALSE(driver->m_base_known);

    driver->m_gps_settings.m_rtk_type = RTK_RTCM_V3_2;
    port->sent.clear();
    EXPECT_EQ(0, driver->SendRTKToRover(station.data(), size));
    EXPECT_EQ((std::vector<std::string>{AsText(station)}), port->sent); // unchanged

    double latitude = 0, longitude = 0;
    TypedElevation elevation{};
    char id[32] = "untouched";
    ASSERT_EQ(0, driver->GetBasePositionFromRover(&latitude, &longitude, &elevation, id, nullptr));
    // The reference decode of the capture: X, Y, Z of the station.
    const double x = 1114104.5999, y = -4850729.7108, z = 3975521.4643;
    EXPECT_NEAR(std::atan2(y, x), longitude, 1e-12);
    const double l1 = driver->ReferenceStationAntenna(String(L""), driver->m_antenna.m_offset_type);
    double X = 0, Y = 0, Z = 0;
    ASSERT_TRUE(GeoTransform::lat2ecef(latitude, longitude, elevation.value - l1, &X, &Y, &Z, 6378137.0,
                                       0.0033528106647474805));
    EXPECT_NEAR(x, X, 0.001);
    EXPECT_NEAR(y, Y, 0.001);
    EXPECT_NEAR(z, Z, 0.001);
    EXPECT_EQ(0x40001, static_cast<int>(elevation.type));

    // The same position again changes nothing while the base is known...
    driver->m_base_latitude = 9.0;
    driver->SendRTKToRover(station.data(), size);
    EXPECT_EQ(9.0, driver->m_base_latitude);
    // ...and is taken again once the base was forgotten.
    driver->ClearCachedBaseInfo();
    EXPECT_EQ(313, driver->GetBasePositionFromRover(&latitude, &longitude, &elevation, id, nullptr));
    driver->SendRTKToRover(station.data(), size);
    EXPECT_TRUE(driver->m_base_known);
    EXPECT_NEAR(latitude, driver->m_base_latitude, 1e-15);
}

TEST(GPSCorrections, StationWithoutPositionChangesNothing)
{
    ProtocolFakePort* port = nullptr;
    Driver driver = NewDriver(port);
    // The 1005 of the capture with its X field (38 bits after the first 34
    // bits of the message) cleared.
    Bytes station = Station1005();
    for (unsigned bit = 24 + 34; bit < 24 + 34 + 38; ++bit)
        station[bit / 8] &= static_cast<unsigned char>(~(0x80 >> (bit % 8)));
    SealCRC(station);
    EXPECT_EQ(0, driver->GetReferenceStationFromRTCM3(station.data(), static_cast<unsigned>(station.size())));
    EXPECT_FALSE(driver->m_base_known);

    // The antenna messages of a real stream name the station.
    Bytes stream;
    for (const Bytes& frame : Stream32())
        stream.insert(stream.end(), frame.begin(), frame.end());
    EXPECT_EQ(0, driver->GetReferenceStationFromRTCM3(stream.data(), static_cast<unsigned>(stream.size())));
    EXPECT_STREQ("633", driver->m_cached_raw.m_reading.m_base_station_id);
    EXPECT_FALSE(driver->m_base_known);
}

TEST(GPSCorrections, BaseIdentifierRanges)
{
    ErrorTextCapture errors;
    ProtocolFakePort* port = nullptr;
    Driver driver = NewDriver(port);
    struct Case
    {
        int id;
        RtkType type;
        ErrorID result;
    };
    const std::vector<Case> cases = {
        {4095, RTK_RTCM_V3_2, 0}, {4096, RTK_RTCM_V3_2, 468}, {32, RTK_CMR, 468},
        {31, RTK_CMR_PLUS, 0},    {-1, RTK_CMR, 0},           {5000, RTK_NOVATEL, 0},
        {1023, RTK_RTCM_RTK, 0},  {1024, RTK_RTCM_V2_3, 468}, {4096, RTK_ATOM, 468},
        {-2, RTK_RTCM_V3_2, 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.id << " " << static_cast<int>(c.type));
        ErrorString(30, L"stale");
        EXPECT_EQ(c.result, driver->ValidateBaseID(c.id, c.type));
        // Only this check's own error remains on the stack.
        EXPECT_EQ(c.result == 0 ? 0u : 1u, ErrorTextCapture::Recorded().size());
    }
}

TEST(GPSCorrections, FormatAndRadioTables)
{
    for (int t : {32, 33, 39, 58, 59, 63, 64, 66, 67})
        EXPECT_TRUE(IsRTCM_3(static_cast<RtkType>(t))) << t;
    for (int t : {1, 16, 36, 43, 12, 53, 68})
        EXPECT_FALSE(IsRTCM_3(static_cast<RtkType>(t))) << t;
    EXPECT_TRUE(IsRTCM_3_1(RTK_RTCM_V3_2) && IsRTCM_3_2(RTK_RTCM_V3_2));
    EXPECT_TRUE(IsRTCM_DGPS(RTK_RTCM_DGPS) && !IsRTCM_2(RTK_RTCM_DGPS) && IsRTCM(RTK_RTCM_DGPS));
    EXPECT_TRUE(IsRTCM_2(RTK_RTCM_FKP) && IsRTCM(RTK_RTCM_FKP));
    EXPECT_TRUE(IsCMRorCMRPlus(RTK_CMRX) && !IsRTCM(RTK_CMRX));
    EXPECT_TRUE(IsNCT(RTK_NCT_5E) && IsAtom(RTK_ATOM_SUPER_COMPACT) && !IsAtom(RTK_VERIPOS));
    for (int r : {6, 7, 17, 24, 35})
        EXPECT_FALSE(RadioCanBeUsedInPassThrough(static_cast<RadioType>(r))) << r;
    EXPECT_TRUE(RadioCanBeUsedInPassThrough(RADIO_PACIFIC_CREST_PDL));
    for (int r : {6, 17, 24, 35})
        EXPECT_TRUE(RTKDeviceConnectedToDC(static_cast<RadioType>(r))) << r;
    EXPECT_FALSE(RTKDeviceConnectedToDC(RADIO_DC_RADIO));

    ProtocolFakePort* port = nullptr;
    Driver driver = NewDriver(port);
    EXPECT_TRUE(driver->SupportsExternalRadio(RADIO_PARANI_LR_BT));
    EXPECT_FALSE(driver->SupportsExternalRadio(RADIO_TRL35));
    driver->m_gps_settings.m_reserved_flag = true; // base
    EXPECT_FALSE(driver->SupportsExternalRadio(RADIO_PARANI_LR_BT));
    EXPECT_TRUE(driver->SupportsExternalRadio(RADIO_TRL35));
    EXPECT_TRUE(driver->SupportsExternalRadio(RADIO_MODEM));
    EXPECT_FALSE(driver->SupportsExternalRadio(RADIO_DO_NOT_CONFIGURE));
}

TEST(GPSCorrections, RelayToTheReceiversDataLinkIsMadeByTheDriver)
{
    ProtocolFakePort* port = nullptr;
    Driver driver = NewDriver(port);
    driver->m_gps_settings.m_dc_to_receiver_rtk_port.m_port = PORT_DATA;
    ASSERT_EQ(0, driver->CreateExternalPortThread());
    ASSERT_TRUE(driver->m_external_port_thread);
    RTKPortConnectorThread* relay = driver->m_external_port_thread.get();
    EXPECT_NE(nullptr, relay->GetDC_RTKPort());
    auto* to_receiver = dynamic_cast<RTKPort*>(relay->GetGPS_RTKPort());
    ASSERT_NE(nullptr, to_receiver);

    // What the relay copies toward the receiver reaches the receiver.
    const Bytes frame = Station1005();
    port->sent.clear();
    ASSERT_EQ(0, to_receiver->Send(frame.data(), static_cast<unsigned int>(frame.size()), 100, nullptr));
    ASSERT_EQ(1u, port->sent.size());
    EXPECT_EQ(AsText(frame), port->sent.back());

    // Made once; gone when communications close.
    ASSERT_EQ(0, driver->CreateExternalPortThread());
    EXPECT_EQ(relay, driver->m_external_port_thread.get());
    driver->CloseCommunications();
    EXPECT_FALSE(driver->m_external_port_thread);
}
