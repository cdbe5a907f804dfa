// Every framer and parser of the receiver families under bad input:
// truncated, oversized, wrong-checksum, wrong-field-count and random bytes,
// mixed with good messages in a short randomised run that ends by itself.
// Nothing breaks, good messages still get through, and nothing but a good
// message ever sets the position.

#include "GPSTestSupport.h"

#include <cmath>
#include <devcore/protocols/MessageDescription.h>
#include <gps/v2/V2GPSDriver.h>
#include <gps/v2/V2Messages.h>
#include <gps/viking/VikingGPSDriver.h>
#include <random>

using namespace gps_test;

namespace
{
constexpr double kDeg = 0.017453292519943295;

DoDynObjectInfo Info()
{
    DoDynObjectInfo info;
    info.name = L"Bad input";
    return info;
}

// Frames the bytes as the dispatch thread does (the first description that
// takes a frame at the read position wins, else one byte is skipped) and
// runs every frame through the driver's parse path.
int Dispatch(GPSDispatchDriver* driver, std::vector<MessageDescription>& descriptions,
             const std::string& bytes)
{
    int framed = 0;
    size_t position = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    while (position < bytes.size())
    {
        bool taken = false;
        for (MessageDescription& description : descriptions)
        {
            ParsedMessage message(0ul);
            if (description.ValidateMessage(data + position, static_cast<unsigned>(bytes.size() - position),
                                            message) == 0 &&
                message.Size() > 0)
            {
                ParseMessageCallback(driver, message);
                position += message.Size();
                ++framed;
                taken = true;
                break;
            }
        }
        if (!taken)
            ++position;
    }
    return framed;
}

// A randomised mix around good, the one good message.
std::string Mix(std::mt19937& random, const std::string& good,
                const std::function<std::string(std::string)>& reseal)
{
    std::string out;
    for (int round = 0; round < 300; ++round)
    {
        switch (random() % 6)
        {
        case 0:
            out += good;
            break;
        case 1:
            out += good.substr(0, random() % good.size());
            break;
        case 2:
        {
            // Cut short and sealed again: a well-formed message with too few
            // fields.
            const size_t comma = good.find(',', 1 + random() % (good.size() - 1));
            if (comma != std::string::npos)
                out += reseal(good.substr(0, comma));
            break;
        }
        case 3:
        {
            std::string damaged = good;
            damaged[random() % damaged.size()] ^= static_cast<char>(1 + random() % 127);
            out += damaged;
            break;
        }
        case 4:
            out += good.substr(0, good.size() / 2) + std::string(4000 + random() % 4000, ',') + good;
            break;
        default:
            for (int i = random() % 300; i > 0; --i)
                out += static_cast<char>(random() % 256);
        }
    }
    return out;
}
} // namespace

TEST(BadInput, V2RepliesNeverMakeAPositionOutOfNothing)
{
    auto* driver = new V2GPS::V2GPSDriver(Info());
    std::vector<MessageDescription> descriptions(1);
    V2GPS::ConfigureCCIReplyMessage(descriptions[0], BinaryBuffer());
    const std::string good = Sentence("CCIR,POS,0,7,120000.00,1.0,47.5,8.25,500.0");
    auto reseal = [](std::string cut) { return Sentence(cut.substr(1)); };
    std::mt19937 random(117);
    for (int run = 0; run < 5; ++run)
    {
        EXPECT_GT(Dispatch(driver, descriptions, Mix(random, good, reseal)), 0);
        GPSRawPoint raw;
        driver->GetCachedGPSRaw(&raw);
        EXPECT_NEAR(47.5 * kDeg, raw.m_reading.m_latitude, 1e-12) << "only the good reply sets the position";
        EXPECT_NEAR(8.25 * kDeg, raw.m_reading.m_longitude, 1e-12);
    }
    // A reply cut to its solution code alone is dropped, not read as a fix at
    // 0, 0.
    driver->m_message_tracker.Reset();
    Dispatch(driver, descriptions, Sentence("CCIR,POS,0,7"));
    EXPECT_EQ(0, driver->m_message_tracker.MessageIsReady(MSG_TYPE_POSITION));
    driver->Release();
    g_errors->FlushErrors();
}

TEST(BadInput, VikingAnswersNeverMakeAPositionOutOfNothing)
{
    auto* driver = new VikingGPS::VikingGPSDriver(Info());
    std::vector<MessageDescription> descriptions(3);
    driver->ConfigureJSONReplyMessage(descriptions[0], BinaryBuffer("\"position\"", 0));
    driver->ConfigureJSONReplyMessage(descriptions[1], BinaryBuffer("\"satellites\"", 0));
    ConfigureNMEAMessage(descriptions[2]);
    const std::string good = "{\"id\":\"position\",\"message\":{\"Latitude\":47.5,\"Longitude\":8.25,"
                             "\"Altitude\":500,\"Quality\":4}}\r\n";
    auto reseal = [](std::string cut) { return cut + "}\r\n"; };
    std::mt19937 random(122);
    for (int run = 0; run < 5; ++run)
    {
        EXPECT_GT(Dispatch(driver, descriptions, Mix(random, good, reseal)), 0);
        GPSRawPoint raw;
        driver->GetCachedGPSRaw(&raw);
        EXPECT_NEAR(47.5 * kDeg, raw.m_reading.m_latitude, 1e-12);
        EXPECT_NEAR(8.25 * kDeg, raw.m_reading.m_longitude, 1e-12);
    }
    driver->m_message_tracker.Reset();
    Dispatch(driver, descriptions, "{\"id\":\"position\",\"message\":{\"Quality\":4}}\r\n");
    EXPECT_EQ(0, driver->m_message_tracker.MessageIsReady(MSG_TYPE_POSITION)) << "no coordinates: not fresh";
    Dispatch(driver, descriptions, "{\"id\":\"satellites\",\"message\":7}\r\n");
    EXPECT_EQ(0, driver->m_message_tracker.MessageIsReady(MSG_TYPE_SAT_INFO));
    driver->Release();
    g_errors->FlushErrors();
}
