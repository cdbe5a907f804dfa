#include <cstdio>
#include <mutex>
#include <random>
#include <ui/utility/RegistryPath.h>

void BuildRegistryKeyPath(CString& path, long version)
{
    path.Empty();
    const wchar_t* base = L"Software\\Korvane Software\\Zyvant";
    if (version == 1)
    {
        path = base;
        return;
    }
    wchar_t buffer[96];
    std::swprintf(buffer, sizeof(buffer) / sizeof(buffer[0]), L"%ls\\%ld.0", base, version);
    path = buffer;
}

int MakeGuidText(char* buffer, int withBraces, std::size_t capacity)
{
    if (buffer == nullptr)
        return 0;
    const std::size_t needed = withBraces ? 39 : 37;
    if (capacity < needed)
    {
        if (capacity > 0)
            buffer[0] = 0;
        return 0;
    }
    // One generator for the process, seeded from the system's entropy, so
    // identifiers made in the same instant or in two programs still differ.
    static std::mutex lock;
    static std::mt19937_64 generator{[]
                                     {
                                         std::random_device device;
                                         std::seed_seq seed{device(), device(), device(), device(),
                                                            device(), device(), device(), device()};
                                         return std::mt19937_64(seed);
                                     }()};
    unsigned char bytes[16];
    {
        std::lock_guard guard(lock);
        const uint64_t a = generator();
        const uint64_t b = generator();
        for (int i = 0; i < 8; ++i)
        {
            bytes[i] = static_cast<unsigned char>(a >> (8 * i));
            bytes[8 + i] = static_cast<unsigned char>(b >> (8 * i));
        }
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // variant 10
    std::snprintf(buffer, capacity,
                  withBraces ? "{%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x}"
                             : "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return 1;
}
