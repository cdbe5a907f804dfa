#pragma once
// Helpers of the total-station base and NMEA output tests:
// - RecordingPort: a port that records what is sent (and the time-out asked)
//   and plays scripted answer lines; with the script spent a receive answers
//   41 at once, so no test waits on a device.
// - ReadNMEA: a small NMEA 0183 reader, independent of the sentence builders,
//   that splits a byte stream into sentences, checks each one's form and XOR
//   checksum, and splits the fields.
// - TestTPSDriver: a small concrete total-station driver that speaks a line
//   protocol of its own over a RecordingPort ("EDM=128" answered "OK",
//   "ANG?" answered "ANG,<h>,<v>") and overrides only what the tests need.

#include <algorithm>
#include <atomic>
#include <basekit/Errors.h>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <devcore/PositionMessage.h>
#include <devcore/drivers/TPSDriver.h>
#include <devcore/ports/DoNothingPort.h>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

class RecordingPort : public DoNothingPort
{
public:
    ErrorID Send(const void* data, unsigned int count, unsigned long timeout, StatusReport*) override
    {
        ++m_sends;
        m_last_timeout = timeout;
        if (m_send_result != 0)
            return m_send_result;
        m_sent.append(static_cast<const char*>(data), count);
        return 0;
    }
    ErrorID Receive(void* buffer, unsigned int count, unsigned long, StatusReport*) override
    {
        m_read = 0;
        if (m_answers.empty())
            return 41;
        std::string answer = m_answers.front();
        m_answers.pop_front();
        m_read = static_cast<unsigned int>(std::min<size_t>(answer.size(), count));
        std::memcpy(buffer, answer.data(), m_read);
        return 0;
    }
    unsigned int GetReadCount() const override { return m_read; }

    void AddAnswer(const std::string& line) { m_answers.push_back(line); }
    // The sent bytes since the last call.
    std::string TakeSent()
    {
        std::string sent;
        sent.swap(m_sent);
        return sent;
    }

    std::string m_sent;
    std::deque<std::string> m_answers;
    unsigned int m_read = 0;
    ErrorID m_send_result = 0;
    int m_sends = 0;
    unsigned long m_last_timeout = 0;
};

struct NMEASentence
{
    std::string address; // talker and type, e.g. "GPGGA"
    std::vector<std::string> fields;
    bool valid = false; // "$", "*", two hexadecimal digits, CR LF, matching checksum
};

// Splits a stream of sentences; every piece between line ends is one
// sentence, so a malformed or truncated one shows as invalid.
inline std::vector<NMEASentence> ReadNMEA(const std::string& stream)
{
    std::vector<NMEASentence> sentences;
    size_t begin = 0;
    while (begin < stream.size())
    {
        size_t end = stream.find("\r\n", begin);
        const bool terminated = end != std::string::npos;
        if (!terminated)
            end = stream.size();
        const std::string line = stream.substr(begin, end - begin);
        begin = terminated ? end + 2 : end;

        NMEASentence sentence;
        const size_t star = line.rfind('*');
        if (line.empty() || line[0] != '$' || star == std::string::npos || star + 3 != line.size())
        {
            sentences.push_back(sentence);
            continue;
        }
        unsigned sum = 0;
        for (size_t i = 1; i < star; ++i)
            sum ^= static_cast<unsigned char>(line[i]);
        char* parsedEnd = nullptr;
        const std::string hex = line.substr(star + 1, 2);
        const unsigned long given = std::strtoul(hex.c_str(), &parsedEnd, 16);
        const bool hexOk = parsedEnd == hex.c_str() + 2 &&
                           std::isxdigit(static_cast<unsigned char>(hex[0])) &&
                           std::isxdigit(static_cast<unsigned char>(hex[1]));
        sentence.valid = terminated && hexOk && given == sum;

        const std::string body = line.substr(1, star - 1);
        size_t field_begin = 0;
        bool first = true;
        while (true)
        {
            const size_t comma = body.find(',', field_begin);
            const std::string field = body.substr(
                field_begin, comma == std::string::npos ? std::string::npos : comma - field_begin);
            if (first)
                sentence.address = field;
            else
                sentence.fields.push_back(field);
            first = false;
            if (comma == std::string::npos)
                break;
            field_begin = comma + 1;
        }
        sentences.push_back(sentence);
    }
    return sentences;
}

// The sentence type without its talker ("GGA" of "GPGGA"; "PTNL,..." kinds
// keep their whole address).
inline std::string SentenceType(const NMEASentence& sentence)
{
    if (sentence.address.size() == 5 && sentence.address[0] == 'G')
        return sentence.address.substr(2);
    return sentence.address;
}

// "ddmm.mmmm" or "dddmm.mmmm" with its hemisphere, in degrees.
inline double NMEADegrees(const std::string& value, const std::string& hemisphere)
{
    const double raw = std::atof(value.c_str());
    const double degrees = static_cast<int>(raw / 100.0);
    const double result = degrees + (raw - degrees * 100.0) / 60.0;
    return (hemisphere == "S" || hemisphere == "W") ? -result : result;
}

// "hhmmss.ss" as seconds of the day.
inline double NMEASecondsOfDay(const std::string& value)
{
    if (value.size() < 6)
        return -1.0;
    const int hours = std::atoi(value.substr(0, 2).c_str());
    const int minutes = std::atoi(value.substr(2, 2).c_str());
    return hours * 3600.0 + minutes * 60.0 + std::atof(value.substr(4).c_str());
}

inline DoDynObjectInfo TestTPSInfo()
{
    DoDynObjectInfo info;
    info.name = String(L"Test TPS");
    return info;
}

class TestTPSDriver : public TPSDriver
{
public:
    // The driver takes the port and releases it.
    explicit TestTPSDriver(RecordingPort* port) : TPSDriver(TestTPSInfo(), nullptr), m_port(port) {}
    ~TestTPSDriver() override
    {
        if (m_port != nullptr)
            m_port->Release();
    }

    ErrorID EstablishLink(StatusReport*) override { return 0; }
    ErrorID Ping(StatusReport*) override { return 0; }
    ErrorID PowerOn() override { return 0; }
    ErrorID PowerOff() override { return 0; }
    ErrorID Reset(StatusReport*) override { return 0; }
    ErrorID SetBaud(unsigned long) override { return 0; }

    bool AcceptsCommand(CommandType type) override
    {
        if (m_accepted.count(type) != 0)
            return true;
        return TPSDriver::AcceptsCommand(type);
    }

    ErrorID QueryRuntimeTSOptions(StatusReport*) override
    {
        ++m_option_queries;
        m_lock_held_in_query = HeldByThisThreadOnly();
        m_ts_options = m_offered;
        return m_query_result;
    }

    // Sends one request line and reads one answer line; 7 without an answer,
    // 6 for any answer other than the expected start.
    ErrorID Exchange(const std::string& request, const std::string& expected, std::string* answer = nullptr)
    {
        const std::string line = request + "\r\n";
        if (ErrorID e = m_port->Send(line.data(), static_cast<unsigned int>(line.size()), 1000, nullptr))
            return e;
        char buffer[128] = {};
        if (m_port->Receive(buffer, sizeof buffer - 1, 1000, nullptr) != 0 || m_port->GetReadCount() == 0)
            return 7;
        const std::string got(buffer, m_port->GetReadCount());
        if (got.compare(0, expected.size(), expected) != 0)
            return 6;
        if (answer != nullptr)
            *answer = got;
        return 0;
    }

    // Sends what the NeedToSend_ tests select, recording each accepted value.
    ErrorID SendSettings(StatusReport*) override
    {
        if (NeedToSend_EDMMode())
        {
            if (ErrorID e = Exchange("EDM=" + std::to_string(m_ts_settings.m_edm_mode), "OK"))
                return e;
            m_ts_sent.m_edm_mode = m_ts_settings.m_edm_mode;
            m_ts_sent_marks.m_edm_mode = static_cast<EdmModes>(1);
        }
        if (NeedToSend_DistUnits())
        {
            if (ErrorID e = Exchange("DU=" + std::to_string(m_ts_settings.m_dist_units), "OK"))
                return e;
            m_ts_sent.m_dist_units = m_ts_settings.m_dist_units;
            m_ts_sent_marks.m_dist_units = 1;
        }
        if (NeedToSend_PrismOffset())
            return SetPrismConstant(m_ts_settings.m_fs_target, nullptr);
        return 0;
    }

    ErrorID SetPrismConstant(const TSTarget& target, StatusReport*) override
    {
        char request[64];
        std::snprintf(request, sizeof request, "PC=%.4f", target.m_offset);
        if (ErrorID e = Exchange(request, "OK"))
            return e;
        m_ts_sent.m_fs_target = target;
        m_ts_sent_marks.m_fs_target.m_offset = 1.0;
        return 0;
    }

    ErrorID SetTargetType(TargetType type, StatusReport*) override
    {
        return Exchange("TT=" + std::to_string(type), "OK");
    }

    ErrorID MeasureAngle(SensorMessage*& message, StatusReport*) override
    {
        std::string answer;
        if (ErrorID e = Exchange("ANG?", "ANG,", &answer))
            return e;
        double h = 0.0;
        double v = 0.0;
        if (std::sscanf(answer.c_str(), "ANG,%lf,%lf", &h, &v) != 2)
            return 6;
        m_last_raw_point.m_reading.m_horizontal_angle = h;
        m_last_raw_point.m_reading.m_vertical_angle = v;
        message = new TPSPositionMessage(m_last_raw_point, m_name);
        return 0;
    }

    ErrorID MeasurePosition(SensorMessage*& message, StatusReport*) override
    {
        ++m_positions;
        message = new TPSPositionMessage(m_last_raw_point, m_name);
        return 0;
    }

    ErrorID StartSearch(SearchMethod method, StatusReport*) override
    {
        m_searches.push_back(static_cast<int32_t>(method));
        return m_search_result;
    }

    ErrorID TurnToAngleAbsolute(double horizontal, double vertical, StatusReport*) override
    {
        ++m_turns;
        m_turn_h = horizontal;
        m_turn_v = vertical;
        return 0;
    }

    ErrorID SetEDMMode(EdmModes mode, StatusReport*) override
    {
        m_lock_held_in_set = HeldByThisThreadOnly();
        return Exchange("EDM=" + std::to_string(mode), "OK");
    }

    // Whether the driver lock is held by the calling thread: another thread
    // cannot take it then.
    bool HeldByThisThreadOnly()
    {
        std::atomic<bool> taken{false};
        std::thread other(
            [&]
            {
                if (m_lock.TryLock())
                {
                    taken = true;
                    m_lock.Unlock();
                }
            });
        other.join();
        return !taken;
    }

    RecordingPort* m_port;
    std::set<CommandType> m_accepted;
    TSOptions m_offered{};
    ErrorID m_query_result = 0;
    int m_option_queries = 0;
    int m_positions = 0;
    std::vector<int32_t> m_searches;
    ErrorID m_search_result = 0;
    int m_turns = 0;
    double m_turn_h = 0.0;
    double m_turn_v = 0.0;
    bool m_lock_held_in_query = false;
    bool m_lock_held_in_set = false;
};

// A plain base driver: every total-station operation is the base's.
class PlainTPSDriver : public TPSDriver
{
public:
    PlainTPSDriver() : TPSDriver(TestTPSInfo(), nullptr) {}
    ErrorID EstablishLink(StatusReport*) override { return 0; }
    ErrorID Ping(StatusReport*) override { return 0; }
    ErrorID PowerOn() override { return 0; }
    ErrorID PowerOff() override { return 0; }
    ErrorID Reset(StatusReport*) override { return 0; }
    ErrorID SetBaud(unsigned long) override { return 0; }
};

struct TPSDriverRelease
{
    void operator()(TPSDriver* driver) const { driver->Release(); }
};
template <class T> using TPSDriverPtr = std::unique_ptr<T, TPSDriverRelease>;
