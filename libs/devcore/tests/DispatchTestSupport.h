#pragma once
// Helpers of the dispatch tests: a port that plays an instrument streaming
// bytes (fed by the test, or sent as scripted replies after a command, each
// after its own delay), collectors of dispatched frames, real NMEA 0183
// sentences and RTCM 3 frames cut from receiver captures, and a binary
// layout with a 16-bit length and a Fletcher checksum.

#include <algorithm>
#include <atomic>
#include <basekit/Thread.h>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <devcore/ports/DirectConnection.h>
#include <devcore/ports/Port.h>
#include <devcore/protocols/DispatchThread.h>
#include <devcore/protocols/MessageDescription.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace dispatch_test
{
inline std::string Text(const BinaryBuffer& buffer)
{
    return std::string(buffer.c_char_str(), buffer.Size());
}

inline BinaryBuffer Bytes(const std::string& text)
{
    return BinaryBuffer(reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<unsigned int>(text.size()));
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline MessageDescription NMEA()
{
    MessageDescription description;
    ConfigureNMEAMessage(description);
    return description;
}

inline MessageDescription RTCM3()
{
    MessageDescription description;
    ConfigureRTCM3Message(description);
    return description;
}

// Two sync bytes 0xB5 0x62, a 16-bit identifier, a 16-bit little-endian
// payload length, the payload and a Fletcher checksum from the identifier on.
inline MessageDescription Binary()
{
    const unsigned char sync[] = {0xB5, 0x62};
    MessageDescription description;
    description.SetFieldDescriptions({FieldDescription(FIELD_START_MARKER, BinaryBuffer(sync, 2), PARSE_NONE),
                                      FieldDescription(FIELD_ID, BinaryBuffer(), PARSE_U16_LE),
                                      FieldDescription(FIELD_LENGTH, BinaryBuffer(), PARSE_U16_LE),
                                      FieldDescription(FIELD_PAYLOAD, BinaryBuffer(), PARSE_NONE),
                                      FieldDescription(FIELD_CHECKSUM, BinaryBuffer(), PARSE_U16_LE)},
                                     0, ChecksumDescription(CHECKSUM_FLETCHER8, 2, 0, BinaryBuffer()),
                                     BinaryBuffer());
    return description;
}

inline std::string Sentence(const std::string& id, const std::string& payload)
{
    return Text(NMEA().CreateMessage(Bytes(id), Bytes(payload)));
}

inline std::string BinaryFrame(const std::string& id, const std::string& payload)
{
    return Text(Binary().CreateMessage(Bytes(id), Bytes(payload)));
}

// Every frame that description finds in data, in order.
inline std::vector<std::string> Frames(MessageDescription description, const std::string& data)
{
    std::vector<std::string> frames;
    size_t position = 0;
    while (position < data.size())
    {
        const std::string window = data.substr(position, 4096);
        ParsedMessage message(0ul);
        unsigned int skipped = 0;
        if (description.FindValidMessage(reinterpret_cast<const unsigned char*>(window.data()),
                                         static_cast<unsigned int>(window.size()), message, skipped) != 0)
            break;
        frames.push_back(Text(*message.MessagePtr()));
        position += skipped + message.Size();
    }
    return frames;
}

inline std::string WithCRLF(const std::string& log)
{
    std::string out;
    for (char c : log)
    {
        if (c == '\n' && (out.empty() || out.back() != '\r'))
            out += '\r';
        out += c;
    }
    return out;
}

inline std::vector<std::string> RealRTCM3Frames()
{
    return Frames(RTCM3(), ReadFile(std::string(ZYVANT_TEST_DATA) + "/rtcm3/rtcm3.2.log"));
}

inline std::vector<std::string> RealNMEASentences()
{
    return Frames(NMEA(), WithCRLF(ReadFile(std::string(ZYVANT_TEST_DATA) + "/nmea/quectel.log")));
}

// Polls until done() holds, at most timeout_ms; true when it did.
template <class Condition> bool WaitUntil(Condition done, unsigned long timeout_ms = 20000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// An instrument at the end of a serial line. Reads take what has arrived
// (at most max_read bytes at a time); a send may be answered by scripted
// replies that arrive after their delays. With read events in use, the wait
// for input ends when bytes arrive or when it is aborted.
class StreamPort : public Port
{
public:
    StreamPort() : Port(String(L"COM7")) {}

    void Feed(const std::string& bytes)
    {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_input += bytes;
        }
        m_changed.notify_all();
    }
    // Every later send of command is answered by reply after delay_ms.
    void ReplyTo(const std::string& command, const std::string& reply, unsigned long delay_ms = 0)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_replies[command].push_back({reply, delay_ms});
    }
    size_t Pending()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        Deliver();
        return m_input.size();
    }
    std::vector<std::string> Sent()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_sent;
    }
    void SetMaxRead(unsigned int max_read) { m_max_read = max_read; }

    std::atomic<int> clears{0};
    std::atomic<int> reads{0};
    std::atomic<int> aborts{0};
    std::atomic<bool> open{true};

    ErrorID WaitForReadEvent() override
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        // Bounded, so that a lost abort cannot hang a test.
        m_changed.wait_for(guard, std::chrono::seconds(10),
                           [this]
                           {
                               Deliver();
                               return !m_input.empty() || m_aborted || !m_delayed.empty();
                           });
        if (m_aborted)
        {
            m_aborted = false;
            return 377;
        }
        if (m_input.empty() && !m_delayed.empty())
        {
            guard.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return 0;
        }
        return m_input.empty() ? 4 : 0;
    }
    void AbortReadEvent() override
    {
        ++aborts;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_aborted = true;
        }
        m_changed.notify_all();
    }
    ErrorID Open(StatusReport*) override
    {
        open = true;
        return 0;
    }
    ErrorID Close() override
    {
        open = false;
        return 0;
    }
    ErrorID SetSettings(const PortSettings& settings) override
    {
        m_settings = settings;
        return 0;
    }
    using Port::SetSettings;
    bool IsOpen() const override { return open; }

    ErrorID Receive(void* buffer, unsigned int count, unsigned long timeout, StatusReport* report) override
    {
        return ReceiveUntilTimeout(buffer, count, timeout, 0, report);
    }
    ErrorID ReceiveUntilTimeout(void* buffer, unsigned int count, unsigned long, unsigned long,
                                StatusReport*) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        ++reads;
        m_read_count = 0;
        if (!open)
            return ErrorString(6);
        Deliver();
        const size_t n = std::min<size_t>({count, m_input.size(), m_max_read});
        std::memcpy(buffer, m_input.data(), n);
        m_input.erase(0, n);
        m_read_count = static_cast<uint32_t>(n);
        return 0;
    }
    ErrorID Send(const void* data, unsigned int count, unsigned long, StatusReport*) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (!open)
            return ErrorString(6);
        const std::string command(static_cast<const char*>(data), count);
        m_sent.push_back(command);
        const auto found = m_replies.find(command);
        if (found != m_replies.end())
            for (const Reply& reply : found->second)
                m_delayed.push_back(
                    {reply.bytes, static_cast<uint32_t>(Uclock()) + static_cast<uint32_t>(reply.delay)});
        m_send_count = count;
        return 0;
    }
    int PeekReceiveBuffer() override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return static_cast<int>(m_input.size());
    }
    ErrorID ClearErrs() override { return 0; }
    ErrorID ClearXmit() override { return 0; }
    ErrorID ClearRcvr() override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        ++clears;
        m_input.clear();
        return 0;
    }
    ErrorID Flush() override { return 0; }
    ErrorID GetReceiveTimeout(unsigned long&) const override { return 0; }
    ErrorID GetSendTimeout(unsigned long&) const override { return 0; }
    ErrorID SetReceiveTimeout(unsigned long, unsigned long, unsigned long) override { return 0; }
    ErrorID SetSendTimeout(unsigned long, unsigned long) override { return 0; }
    ErrorID GetBaud(unsigned long& baud) override
    {
        baud = 9600;
        return 0;
    }
    ErrorID SetBaud(unsigned long) override { return 0; }

private:
    struct Reply
    {
        std::string bytes;
        unsigned long delay;
    };
    struct Delayed
    {
        std::string bytes;
        uint32_t due;
    };

    // Moves the replies that are due into the input; the lock is held.
    void Deliver()
    {
        const uint32_t now = static_cast<uint32_t>(Uclock());
        while (!m_delayed.empty() && static_cast<int32_t>(now - m_delayed.front().due) >= 0)
        {
            m_input += m_delayed.front().bytes;
            m_delayed.pop_front();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_input;
    std::deque<Delayed> m_delayed;
    std::map<std::string, std::vector<Reply>> m_replies;
    std::vector<std::string> m_sent;
    bool m_aborted = false;
    unsigned int m_max_read = 0xFFFFFFFFu;
};

// Collects what callback registrations hand over, tagged by registration.
class Collector
{
public:
    struct Frame
    {
        int tag;
        std::string bytes;
        unsigned long received;
    };
    struct Tag
    {
        Collector* collector;
        int tag;
    };

    Tag* Context(int tag)
    {
        m_tags.push_back(std::make_unique<Tag>(Tag{this, tag}));
        return m_tags.back().get();
    }
    static bool Callback(void* context, const ParsedMessage& message)
    {
        Tag* tag = static_cast<Tag*>(context);
        std::lock_guard<std::mutex> guard(tag->collector->m_mutex);
        tag->collector->m_frames.push_back({tag->tag, Text(*message.MessagePtr()), message.Received()});
        return true;
    }
    std::vector<Frame> Frames()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_frames;
    }
    std::vector<std::string> Bytes()
    {
        std::vector<std::string> out;
        for (const Frame& frame : Frames())
            out.push_back(frame.bytes);
        return out;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_frames.size();
    }
    bool WaitFor(size_t count, unsigned long timeout_ms = 20000)
    {
        return WaitUntil([&] { return Count() >= count; }, timeout_ms);
    }

private:
    std::mutex m_mutex;
    std::vector<Frame> m_frames;
    std::vector<std::unique_ptr<Tag>> m_tags;
};

// A dispatch thread on a direct connection to a stream port. The thread
// reads only once Start is called, so bytes fed before arrive in one read.
class DispatchRig
{
public:
    DispatchRig()
    {
        port = new StreamPort();
        DirectConnection* direct = new DirectConnection();
        direct->Assign(port, true);
        connection = direct;
        thread = std::make_unique<DispatchThread>(connection);
    }
    ~DispatchRig()
    {
        thread.reset();
        if (connection != nullptr)
            connection->Release();
    }
    void Start() { thread->ResumeUsingConnection(); }
    unsigned long Listen(const MessageDescription& description, int tag)
    {
        return thread->RegisterCallbackMessage(description, collector.Context(tag), &Collector::Callback);
    }
    // True once the port has no bytes left for the thread and the thread
    // has gone round a few more cycles.
    bool Drained()
    {
        if (!WaitUntil([&] { return port->Pending() == 0; }))
            return false;
        const int reads = port->reads;
        return WaitUntil([&] { return port->reads >= reads + 3; });
    }

    StreamPort* port = nullptr;
    IConnection* connection = nullptr;
    std::unique_ptr<DispatchThread> thread;
    Collector collector;
};
} // namespace dispatch_test
