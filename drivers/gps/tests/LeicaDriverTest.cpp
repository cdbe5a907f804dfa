// The Leica and GeoMax driver core driven by a scripted receiver on a serial
// pair: queries and sets with their acknowledgements, link and model
// information, ports, power, typed commands and rate codes.

#include "GPSTestSupport.h"

#include <gps/leica/LeicaGPSDriver.h>
#include <map>

using namespace gps_test;
using namespace LeicaGPS;

namespace
{
// While it lives, an error of code 55 reads as its text argument.
class ReasonShown
{
public:
    ReasonShown()
    {
        m_previous = Errors::m_getStringFunction;
        g_errors->AssignGetStringFunction(&Text);
    }
    ~ReasonShown() { g_errors->AssignGetStringFunction(m_previous); }

private:
    static bool Text(ErrorID code, String& text)
    {
        text = code == 55 ? String(L"%s") : String(L"error");
        return true;
    }
    GetErrorStringFunction m_previous;
};

BinaryBuffer Bytes(const std::string& text)
{
    return BinaryBuffer(text.c_str(), static_cast<unsigned>(text.size()));
}

DoDynObjectInfo Info()
{
    DoDynObjectInfo info;
    info.name = L"Leica";
    return info;
}

class Probe : public LeicaGPSDriver
{
public:
    using LeicaGPSDriver::IntervalToOWIRate;
    using LeicaGPSDriver::LeicaGPSDriver;
};

class LeicaRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_errors->FlushErrors();
        ASSERT_TRUE(receiver.Ok());
        receiver.SetResponder([this](const std::string& line) { return Answer(line); });
        driver = new Probe(Info());
        ASSERT_EQ(0, Connect(driver, receiver));
    }
    void TearDown() override
    {
        driver->Release();
        g_errors->FlushErrors();
    }
    // The sentence without its checksum and line end.
    static std::string Body(const std::string& line) { return line.substr(0, line.find('*')); }
    std::string Answer(const std::string& line)
    {
        std::lock_guard<std::mutex> guard(lock);
        const std::string body = Body(line);
        const auto found = replies.find(body);
        if (found != replies.end())
            return found->second.empty() ? std::string() : Sentence(found->second);
        if (body.rfind("$PLEIS,", 0) == 0)
        {
            const std::string id = body.substr(7, 3);
            return Sentence("PLEIR,ACK," + id + "," + (refused.count(id) ? refused[id] : "0"));
        }
        return std::string();
    }
    std::vector<std::string> Sent()
    {
        std::vector<std::string> lines;
        for (const std::string& line : receiver.Received())
            lines.push_back(Body(line));
        return lines;
    }
    std::mutex lock;
    std::map<std::string, std::string> replies = {
        {"$PLEIQ,INF,0,200,2,5", "PLEIR,INF,58,1850123,a,b,c,7,3,d,2,1"},
        {"$PLEIQ,DPM,0,200,101,1,0", "PLEIR,DPM,1"},
        {"$PLEIQ,PWR,0,200,", "PLEIR,PWR,1"},
        {"$PLEIQ,CTL,0,200,128", "PLEIR,CTL,0"},
    };
    std::map<std::string, std::string> refused;
    SimulatedReceiver receiver;
    Probe* driver = nullptr;
};
} // namespace

TEST_F(LeicaRig, LinkModelAndAcknowledgements)
{
    ASSERT_EQ(0, driver->EstablishLink(nullptr));
    EXPECT_STREQ("GS14", driver->m_model_name);
    EXPECT_STREQ("1850123", driver->m_serial_number);
    EXPECT_STREQ("System 3.7 M.E. 1.2", driver->m_firmware_version);
    const std::vector<std::string> sent = Sent();
    for (const char* stop : {"$PLEIS,STP,1,0", "$PLEIS,STP,2,0", "$PLEIS,STP,3,0", "$PLEIS,STP,4,0"})
        EXPECT_NE(sent.end(), std::find(sent.begin(), sent.end(), stop)) << stop;

    // Refusals carry the sentence and the reason.
    struct Case
    {
        std::string code;
        const wchar_t* reason;
    };
    ReasonShown shown;
    for (const Case& c :
         {Case{"3", L"\"Unrecognized ID\""}, Case{"13", L"\"Unknown\""}, Case{"-1", L"\"Unknown\""}})
    {
        refused["PRT"] = c.code;
        g_errors->FlushErrors();
        EXPECT_EQ(55, driver->SetPortBaud(PORT_COM1, 9600, nullptr));
        const std::wstring text = g_errors->GetLastErrorString().c_str();
        EXPECT_NE(std::wstring::npos, text.find(c.reason)) << c.code;
    }
    refused.clear();
    ASSERT_EQ(0, driver->SetPortBaud(PORT_COM1, 9600, nullptr));
    EXPECT_EQ("$PLEIS,PRT,1,6,0,8,1,0", Sent().back()) << "9600 has the code of any rate not in the table";
    ASSERT_EQ(0, driver->SetPortBaud(PORT_COM2, 115200, nullptr));
    EXPECT_EQ("$PLEIS,PRT,2,10,0,8,1,0", Sent().back());
    driver->m_gps_settings.m_rtk_port.m_port = PORT_DATA;
    const size_t before = Sent().size();
    EXPECT_EQ(0, driver->SetPortBaud(PORT_COM1, 9600, nullptr));
    EXPECT_EQ(before, Sent().size()) << "nothing sent while the corrections come through the data port";

    // A query refused in acknowledgement form.
    replies["$PLEIQ,NET"] = "PLEIR,ACK,NET,4";
    ParsedMessage reply;
    EXPECT_EQ(55, driver->QueryAndReceiveOWI(Bytes("NET"), BinaryBuffer(), reply, 2000, nullptr));
    g_errors->FlushErrors();
}

TEST_F(LeicaRig, PowerTypedCommandsAndRates)
{
    ASSERT_EQ(0, driver->PowerOff());
    EXPECT_EQ("$PLEIS,PWR,0", Sent().back());
    {
        std::lock_guard<std::mutex> guard(lock);
        replies["$PLEIQ,PWR,0,200,"] = "";
    }
    driver->m_default_timeout = 300;
    EXPECT_NE(0, driver->PowerOff()) << "a receiver that does not answer is not reported as switched off";
    g_errors->FlushErrors();

    const std::string typed = "$PLEIQ,INF,0,200,2,5";
    ASSERT_EQ(0, driver->Send(typed.data(), static_cast<unsigned>(typed.size()), 1000, nullptr));
    ASSERT_TRUE(WaitUntil([&] { return Sent().back() == typed; }));
    EXPECT_EQ(Sentence(typed.substr(1)), receiver.Received().back()) << "sealed with its checksum";
    const std::string two = "$PLEIQ,INF\r\n$PLEIS,FMT,18,";
    const size_t before = Sent().size();
    EXPECT_EQ(31, driver->Send(two.data(), static_cast<unsigned>(two.size()), 1000, nullptr));
    EXPECT_EQ(before, Sent().size());

    struct Rate
    {
        unsigned long ms;
        const char* code;
    };
    for (Rate r : {Rate{0, "0"}, Rate{50, "150"}, Rate{51, "1"}, Rate{1000, "4"}, Rate{300000, "19"},
                   Rate{300001, "26"}})
        EXPECT_STREQ(r.code, driver->IntervalToOWIRate(r.ms).c_char_str()) << r.ms;
    EXPECT_EQ(String(L"Unknown Model"), LeicaModelName(71));
    EXPECT_EQ(String(L"Unknown Model"), LeicaModelName(-1));
    EXPECT_EQ(String(L"Zenith45 Pro"), LeicaModelName(70));
    g_errors->FlushErrors();
}
