#include <basekit/KorvaneTime.h>
#include <cstring>
#include <random>
#include <view/CloudPointRecord.h>

namespace
{
void PutU32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutDouble(uint8_t* at, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

// A text field of `chars` UTF-16 units: cut to chars - 1, then terminated.
void PutText(uint8_t* at, const std::u16string& text, std::size_t chars)
{
    const std::size_t n = std::min(text.size(), chars - 1);
    for (std::size_t i = 0; i < n; ++i)
    {
        at[2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
        at[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
}
} // namespace

std::array<uint8_t, CloudPointRecord::kSize> CloudPointRecord::Serialize() const
{
    std::array<uint8_t, kSize> out{};
    PutU32(&out[0], static_cast<uint32_t>(kSize));
    PutU32(&out[4], 0);
    PutText(&out[8], jobName, 32);
    PutText(&out[72], installation, 64);
    PutText(&out[200], pointId, 32);
    PutDouble(&out[264], east);
    PutDouble(&out[272], north);
    PutDouble(&out[280], elevation);
    PutText(&out[288], description, 32);
    PutU32(&out[352], seconds);
    PutU32(&out[356], milliseconds);
    for (int i = 0; i < 7; ++i)
        PutDouble(&out[360 + 8 * i], position[i]);
    PutU32(&out[416], static_cast<uint32_t>(solutionStatus));
    PutU32(&out[420], static_cast<uint32_t>(satellites));
    return out;
}

const std::u16string& CloudPointRecord::InstallationId()
{
    static const std::u16string id = []
    {
        std::random_device device;
        static const char16_t digits[] = u"0123456789ABCDEF";
        std::u16string text;
        for (int i = 0; i < 32; ++i)
            text += digits[device() & 0xF];
        return text;
    }();
    return id;
}
