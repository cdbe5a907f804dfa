// NMEA 0183 sentence parsing of the NMEA receiver driver on real receiver
// logs (the GPSD project's regression logs in Devcore's test data): how many
// sentences per second one core turns into the cached GNSS reading, and how
// many heap allocations each sentence costs.
//
// Goal: at least 1,000,000 GGA sentences per second and no allocation per
// GGA sentence.

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <devcore/drivers/NMEABase.h>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Heap allocations made through operator new in this program.
std::atomic<unsigned long long> s_allocations{0};
} // namespace

void* operator new(std::size_t size)
{
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size != 0 ? size : 1);
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{
const char* const kLogs[] = {"beidou-bd.log",      "bu353-glonass.log", "garmin25lp.log",      "quectel.log",
                             "sirfstarv-nmea.log", "skytraq-dgps.log",  "ublox-f9p-hpnmea.log"};

bool ChecksumIsValid(const std::string& line)
{
    const size_t star = line.find('*');
    if (line.empty() || line[0] != '$' || star == std::string::npos || star + 3 > line.size())
        return false;
    unsigned char sum = 0;
    for (size_t i = 1; i < star; ++i)
        sum ^= static_cast<unsigned char>(line[i]);
    return std::strtoul(line.substr(star + 1, 2).c_str(), nullptr, 16) == sum;
}

// The sentences with a valid checksum of every log, as the framing hands
// them over (with CR LF); only GGA sentences when gga_only.
std::vector<std::string> LoadSentences(bool gga_only)
{
    std::vector<std::string> sentences;
    for (const char* name : kLogs)
    {
        std::ifstream in(std::string(ZYVANT_DEVCORE_TEST_DATA) + "/nmea/" + name, std::ios::binary);
        std::string line;
        while (std::getline(in, line))
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!ChecksumIsValid(line))
                continue;
            if (gga_only && line.compare(3, 3, "GGA") != 0)
                continue;
            sentences.push_back(line + "\r\n");
        }
    }
    return sentences;
}

DoDynObjectInfo Info()
{
    DoDynObjectInfo info;
    info.name = L"NMEA receiver";
    return info;
}

void Replay(benchmark::State& state, const std::vector<std::string>& sentences)
{
    if (sentences.empty())
    {
        state.SkipWithError("no receiver logs found");
        return;
    }
    NMEABase* driver = new NMEABase(Info(), nullptr);
    driver->StartStream(MSG_TYPE_ALL, nullptr);
    // One pass first, so that every text and list has its room.
    for (const std::string& s : sentences)
        driver->ParseMessage(s.c_str(), static_cast<unsigned>(s.size()));

    size_t next = 0;
    const unsigned long long allocations_before = s_allocations.load();
    for (auto _ : state)
    {
        const std::string& s = sentences[next];
        benchmark::DoNotOptimize(driver->ParseMessage(s.c_str(), static_cast<unsigned>(s.size())));
        if (++next == sentences.size())
            next = 0;
    }
    const unsigned long long allocations = s_allocations.load() - allocations_before;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["allocs_per_sentence"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["sentences_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(driver->m_cached_raw.m_reading.m_latitude);
    driver->Release();
}

// Every GGA of the logs, through the driver's sentence dispatch.
void BM_NmeaGGASentences(benchmark::State& state)
{
    static const std::vector<std::string> sentences = LoadSentences(true);
    Replay(state, sentences);
}
BENCHMARK(BM_NmeaGGASentences);

// Every sentence of the logs in log order (GGA, GSA, GSV, GST, ZDA and the
// ones the driver does not use).
void BM_NmeaLogSentences(benchmark::State& state)
{
    static const std::vector<std::string> sentences = LoadSentences(false);
    Replay(state, sentences);
}
BENCHMARK(BM_NmeaLogSentences);
} // namespace
