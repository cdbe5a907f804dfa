// RTCM 3 framing with the CRC-24Q check over the recorded correction streams,
// in bytes per second. The streams are concatenated until the input is large
// enough to be measured and fed in the chunk sizes a port delivers.
#include <benchmark/benchmark.h>
#include <devcore/ports/RTCM3Parser.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// The binary stream of a capture, without its "#" header lines.
std::vector<unsigned char> LoadCapture(const std::string& name)
{
    std::ifstream in(std::string(ZYVANT_DEVCORE_TEST_DATA) + "/rtcm3/" + name, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = 0;
    while (start < bytes.size() && bytes[start] == '#')
    {
        while (start < bytes.size() && bytes[start] != '\n')
            ++start;
        ++start;
    }
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<long>(std::min(start, bytes.size())));
    return bytes;
}

const std::vector<unsigned char>& Corrections()
{
    static const std::vector<unsigned char> stream = []
    {
        std::vector<unsigned char> one = LoadCapture("rtcm3.log");
        const std::vector<unsigned char> two = LoadCapture("rtcm3.2.log");
        one.insert(one.end(), two.begin(), two.end());
        std::vector<unsigned char> all;
        while (!one.empty() && all.size() < (4u << 20))
            all.insert(all.end(), one.begin(), one.end());
        return all;
    }();
    return stream;
}
} // namespace

static void BM_Rtcm3FramingWithCrc(benchmark::State& state)
{
    const std::vector<unsigned char>& stream = Corrections();
    const size_t chunk = static_cast<size_t>(state.range(0));
    size_t frames = 0;
    for (auto _ : state)
    {
        RTCM3Parser parser;
        for (size_t offset = 0; offset < stream.size(); offset += chunk)
        {
            const unsigned char* data = stream.data() + offset;
            unsigned int length = static_cast<unsigned int>(std::min(chunk, stream.size() - offset));
            unsigned int frameLength = 0;
            while (const unsigned char* frame = parser.FindMessage(data, length, frameLength))
            {
                benchmark::DoNotOptimize(frame);
                ++frames;
            }
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Rtcm3FramingWithCrc)->Arg(64)->Arg(1024)->Arg(65536);
