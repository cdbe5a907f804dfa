#include <basekit/KorvaneTime.h>
#include <basekit/Scrambler.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
// Six rows of 21 bytes. Every scrambled text that the system stores is made
// and read with this table, so it never changes.
const unsigned char kRows[6][21] = {
    {0x5A, 0x3C, 0x91, 0xE7, 0x2B, 0x6D, 0xA4, 0x18, 0xF3, 0x47, 0xBE,
     0x0D, 0x72, 0xC9, 0x35, 0x8E, 0x61, 0xD0, 0x1F, 0xA8, 0x56},
    {0xC3, 0x7E, 0x14, 0x9B, 0xE2, 0x59, 0x0A, 0xB7, 0x3D, 0xF1, 0x66,
     0x2C, 0x8F, 0x43, 0xDA, 0x17, 0xB0, 0x7C, 0xE9, 0x25, 0x93},
    {0x2E, 0xB5, 0x68, 0xD3, 0x0F, 0x9A, 0x41, 0xCC, 0x77, 0x1B, 0xE6,
     0x52, 0xAD, 0x39, 0xF4, 0x80, 0x6B, 0x16, 0xC1, 0x5F, 0x0E},
    {0x97, 0x04, 0xDB, 0x6E, 0xA1, 0x3A, 0xF8, 0x25, 0x5C, 0xB3, 0x49,
     0xE0, 0x12, 0x8D, 0x76, 0xCB, 0x2F, 0x94, 0x58, 0xE3, 0x7A},
    {0x63, 0xF9, 0x2A, 0x85, 0x5E, 0xC7, 0x13, 0x9C, 0xE4, 0x31, 0x7F,
     0xA6, 0x0B, 0xD8, 0x44, 0xB9, 0x1E, 0x6A, 0xF5, 0x82, 0x3B},
    {0xB8, 0x46, 0xEF, 0x11, 0x7B, 0x2D, 0xC5, 0x58, 0x8A, 0x06, 0xD4,
     0x9F, 0x37, 0x6C, 0xA9, 0x23, 0xFE, 0x50, 0x8B, 0xC4, 0x19},
};

constexpr int kCycle = 20;

using Generator = std::minstd_rand;

// Seeded with the current time in seconds, as each scrambling step starts.
Generator TimeSeeded()
{
    return Generator(static_cast<Generator::result_type>(qx_time(nullptr)));
}

void RowPass(int row, unsigned char* buffer, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        buffer[i] ^= kRows[row][i % kCycle];
}

void DoublePass(unsigned char* buffer, size_t n, bool randomRows)
{
    if (n < 1)
        return;
    int first = 0;
    int second = 1;
    if (randomRows)
    {
        Generator generator = TimeSeeded();
        first = 2 + static_cast<int>(generator() % 4);
        do
            second = 2 + static_cast<int>(generator() % 4);
        while (second == first);
    }
    RowPass(first, buffer, n);
    RowPass(second, buffer, n);
    buffer[n - 1] = 0;
}

void Scramble(const char* text, qxString& out, bool randomRows)
{
    if (!text)
        text = "";
    const size_t length = strlen(text);
    Generator generator = TimeSeeded();
    const unsigned m = static_cast<unsigned>(generator() % 5) + 1;
    std::vector<unsigned char> buffer;
    buffer.reserve(length + m + 2);
    buffer.push_back(static_cast<unsigned char>(m));
    for (unsigned i = 0; i < m; ++i)
        buffer.push_back(static_cast<unsigned char>(32 + generator() % 96));
    buffer.insert(buffer.end(), text, text + length);
    buffer.push_back(0);
    DoublePass(buffer.data(), buffer.size(), randomRows);

    std::string hex;
    hex.reserve(buffer.size() * 2);
    char digits[3];
    for (unsigned char b : buffer)
    {
        snprintf(digits, sizeof digits, "%02X", b);
        hex += digits;
    }
    out.Set(hex.c_str());
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

void ProcessString1(const char* text, qxString& out)
{
    Scramble(text, out, false);
}

void ProcessString3(const char* text, qxString& out)
{
    Scramble(text, out, true);
}

bool ProcessString2(const char* hex, qxString& out)
{
    out.Set("");
    if (!hex)
        return false;
    const size_t digits = strlen(hex);
    if (digits == 0 || digits % 2 != 0)
        return false;
    std::vector<unsigned char> buffer(digits / 2);
    for (size_t i = 0; i < buffer.size(); ++i)
    {
        const int high = HexDigit(hex[2 * i]);
        const int low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        buffer[i] = static_cast<unsigned char>(high * 16 + low);
    }
    DoublePass(buffer.data(), buffer.size(), false);

    // A text made by ProcessString1 starts with its prefix length (1 to 5),
    // then that many printable characters, and still has its final zero.
    const size_t m = buffer[0];
    if (m < 1 || m > 5 || m + 1 >= buffer.size())
        return false;
    for (size_t i = 1; i <= m; ++i)
        if (buffer[i] < 32 || buffer[i] > 127)
            return false;
    out.Set(reinterpret_cast<const char*>(buffer.data() + m + 1));
    return true;
}
