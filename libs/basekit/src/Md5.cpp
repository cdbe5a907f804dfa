#include "basekit/Md5.h"

#include <cstdio>
#include <cstring>
#include <platform/Files.h>
#include <vector>

namespace
{

uint32_t RotateLeft(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

uint32_t F(uint32_t x, uint32_t y, uint32_t z)
{
    return (x & y) | (~x & z);
}
uint32_t G(uint32_t x, uint32_t y, uint32_t z)
{
    return (x & z) | (y & ~z);
}
uint32_t H(uint32_t x, uint32_t y, uint32_t z)
{
    return x ^ y ^ z;
}
uint32_t I(uint32_t x, uint32_t y, uint32_t z)
{
    return y ^ (x | ~z);
}

template <uint32_t (*Fn)(uint32_t, uint32_t, uint32_t)>
void Step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t t)
{
    a = b + RotateLeft(a + Fn(b, c, d) + x + t, s);
}

void Decode(uint32_t out[16], unsigned char const in[64])
{
    for (int i = 0; i < 16; ++i)
    {
        out[i] = static_cast<uint32_t>(in[4 * i]) | (static_cast<uint32_t>(in[4 * i + 1]) << 8) |
                 (static_cast<uint32_t>(in[4 * i + 2]) << 16) | (static_cast<uint32_t>(in[4 * i + 3]) << 24);
    }
}

void Encode(unsigned char* out, uint32_t const* in, int words)
{
    for (int i = 0; i < words; ++i)
    {
        out[4 * i] = static_cast<unsigned char>(in[i]);
        out[4 * i + 1] = static_cast<unsigned char>(in[i] >> 8);
        out[4 * i + 2] = static_cast<unsigned char>(in[i] >> 16);
        out[4 * i + 3] = static_cast<unsigned char>(in[i] >> 24);
    }
}

void TransformBuffer(MD5Context* ctx)
{
    uint32_t block[16];
    Decode(block, ctx->in);
    MD5Transform(ctx->buf, block);
}

void ToHex(unsigned char const digest[16], char* out, bool upper)
{
    char const* const digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    for (int i = 0; i < 16; ++i)
    {
        out[2 * i] = digits[digest[i] >> 4];
        out[2 * i + 1] = digits[digest[i] & 0x0F];
    }
    out[32] = '\0';
}

void DigestText(char const* text, char* out, bool upper)
{
    if (out == nullptr)
        return;
    MD5Context ctx;
    MD5Init(&ctx);
    if (text != nullptr)
        MD5Update(&ctx, reinterpret_cast<unsigned char const*>(text),
                  static_cast<unsigned int>(std::strlen(text)));
    unsigned char digest[16];
    MD5Final(digest, &ctx);
    ToHex(digest, out, upper);
}

// A read error leaves out empty: the digest would not be that of the whole file.
void DigestStream(FILE* file, char* out)
{
    MD5Context ctx;
    MD5Init(&ctx);
    std::vector<unsigned char> block(16384);
    for (;;)
    {
        size_t const got = std::fread(block.data(), 1, block.size(), file);
        if (got == 0)
            break;
        MD5Update(&ctx, block.data(), static_cast<unsigned int>(got));
    }
    if (std::ferror(file))
    {
        out[0] = '\0';
        return;
    }
    unsigned char digest[16];
    MD5Final(digest, &ctx);
    ToHex(digest, out, true);
}

} // namespace

void MD5Init(MD5Context* ctx)
{
    ctx->buf[0] = 0x67452301;
    ctx->buf[1] = 0xefcdab89;
    ctx->buf[2] = 0x98badcfe;
    ctx->buf[3] = 0x10325476;
    ctx->bits[0] = 0;
    ctx->bits[1] = 0;
    std::memset(ctx->in, 0, sizeof(ctx->in));
}

void MD5Update(MD5Context* ctx, unsigned char const* data, unsigned int len)
{
    if (len == 0 || data == nullptr)
        return;
    unsigned int const have = (ctx->bits[0] >> 3) & 0x3F;

    // The 64-bit bit count, wrapping at 2^64.
    uint64_t bits = (static_cast<uint64_t>(ctx->bits[1]) << 32) | ctx->bits[0];
    bits += static_cast<uint64_t>(len) << 3;
    ctx->bits[0] = static_cast<uint32_t>(bits);
    ctx->bits[1] = static_cast<uint32_t>(bits >> 32);

    unsigned int used = 0;
    if (have != 0)
    {
        unsigned int const room = 64 - have;
        if (len < room)
        {
            std::memcpy(ctx->in + have, data, len);
            return;
        }
        std::memcpy(ctx->in + have, data, room);
        TransformBuffer(ctx);
        used = room;
    }
    while (len - used >= 64)
    {
        std::memcpy(ctx->in, data + used, 64);
        TransformBuffer(ctx);
        used += 64;
    }
    std::memcpy(ctx->in, data + used, len - used);
}

void MD5Final(unsigned char digest[16], MD5Context* ctx)
{
    unsigned char lengthBytes[8];
    Encode(lengthBytes, ctx->bits, 2);

    // Pad with one 1 bit and zeros to 56 bytes modulo 64, then the bit count.
    unsigned int const have = (ctx->bits[0] >> 3) & 0x3F;
    unsigned int const padLen = have < 56 ? 56 - have : 120 - have;
    unsigned char padding[64] = {0x80};
    MD5Update(ctx, padding, padLen);
    MD5Update(ctx, lengthBytes, 8);

    Encode(digest, ctx->buf, 4);
    std::memset(static_cast<void*>(ctx), 0, sizeof(*ctx));
}

void MD5Transform(uint32_t state[4], uint32_t const x[16])
{
    uint32_t a = state[0];
    uint32_t b = state[1];
    uint32_t c = state[2];
    uint32_t d = state[3];

    // Round 1
    Step<F>(a, b, c, d, x[0], 7, 0xd76aa478);
    Step<F>(d, a, b, c, x[1], 12, 0xe8c7b756);
    Step<F>(c, d, a, b, x[2], 17, 0x242070db);
    Step<F>(b, c, d, a, x[3], 22, 0xc1bdceee);
    Step<F>(a, b, c, d, x[4], 7, 0xf57c0faf);
    Step<F>(d, a, b, c, x[5], 12, 0x4787c62a);
    Step<F>(c, d, a, b, x[6], 17, 0xa8304613);
    Step<F>(b, c, d, a, x[7], 22, 0xfd469501);
    Step<F>(a, b, c, d, x[8], 7, 0x698098d8);
    Step<F>(d, a, b, c, x[9], 12, 0x8b44f7af);
    Step<F>(c, d, a, b, x[10], 17, 0xffff5bb1);
    Step<F>(b, c, d, a, x[11], 22, 0x895cd7be);
    Step<F>(a, b, c, d, x[12], 7, 0x6b901122);
    Step<F>(d, a, b, c, x[13], 12, 0xfd987193);
    Step<F>(c, d, a, b, x[14], 17, 0xa679438e);
    Step<F>(b, c, d, a, x[15], 22, 0x49b40821);

    // Round 2
    Step<G>(a, b, c, d, x[1], 5, 0xf61e2562);
    Step<G>(d, a, b, c, x[6], 9, 0xc040b340);
    Step<G>(c, d, a, b, x[11], 14, 0x265e5a51);
    Step<G>(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    Step<G>(a, b, c, d, x[5], 5, 0xd62f105d);
    Step<G>(d, a, b, c, x[10], 9, 0x02441453);
    Step<G>(c, d, a, b, x[15], 14, 0xd8a1e681);
    Step<G>(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    Step<G>(a, b, c, d, x[9], 5, 0x21e1cde6);
    Step<G>(d, a, b, c, x[14], 9, 0xc33707d6);
    Step<G>(c, d, a, b, x[3], 14, 0xf4d50d87);
    Step<G>(b, c, d, a, x[8], 20, 0x455a14ed);
    Step<G>(a, b, c, d, x[13], 5, 0xa9e3e905);
    Step<G>(d, a, b, c, x[2], 9, 0xfcefa3f8);
    Step<G>(c, d, a, b, x[7], 14, 0x676f02d9);
    Step<G>(b, c, d, a, x[12], 20, 0x8d2a4c8a);

    // Round 3
    Step<H>(a, b, c, d, x[5], 4, 0xfffa3942);
    Step<H>(d, a, b, c, x[8], 11, 0x8771f681);
    Step<H>(c, d, a, b, x[11], 16, 0x6d9d6122);
    Step<H>(b, c, d, a, x[14], 23, 0xfde5380c);
    Step<H>(a, b, c, d, x[1], 4, 0xa4beea44);
    Step<H>(d, a, b, c, x[4], 11, 0x4bdecfa9);
    Step<H>(c, d, a, b, x[7], 16, 0xf6bb4b60);
    Step<H>(b, c, d, a, x[10], 23, 0xbebfbc70);
    Step<H>(a, b, c, d, x[13], 4, 0x289b7ec6);
    Step<H>(d, a, b, c, x[0], 11, 0xeaa127fa);
    Step<H>(c, d, a, b, x[3], 16, 0xd4ef3085);
    Step<H>(b, c, d, a, x[6], 23, 0x04881d05);
    Step<H>(a, b, c, d, x[9], 4, 0xd9d4d039);
    Step<H>(d, a, b, c, x[12], 11, 0xe6db99e5);
    Step<H>(c, d, a, b, x[15], 16, 0x1fa27cf8);
    Step<H>(b, c, d, a, x[2], 23, 0xc4ac5665);

    // Round 4
    Step<I>(a, b, c, d, x[0], 6, 0xf4292244);
    Step<I>(d, a, b, c, x[7], 10, 0x432aff97);
    Step<I>(c, d, a, b, x[14], 15, 0xab9423a7);
    Step<I>(b, c, d, a, x[5], 21, 0xfc93a039);
    Step<I>(a, b, c, d, x[12], 6, 0x655b59c3);
    Step<I>(d, a, b, c, x[3], 10, 0x8f0ccc92);
    Step<I>(c, d, a, b, x[10], 15, 0xffeff47d);
    Step<I>(b, c, d, a, x[1], 21, 0x85845dd1);
    Step<I>(a, b, c, d, x[8], 6, 0x6fa87e4f);
    Step<I>(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    Step<I>(c, d, a, b, x[6], 15, 0xa3014314);
    Step<I>(b, c, d, a, x[13], 21, 0x4e0811a1);
    Step<I>(a, b, c, d, x[4], 6, 0xf7537e82);
    Step<I>(d, a, b, c, x[11], 10, 0xbd3af235);
    Step<I>(c, d, a, b, x[2], 15, 0x2ad7d2bb);
    Step<I>(b, c, d, a, x[9], 21, 0xeb86d391);

    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void Md5CharBuffer(char const* text, char* out)
{
    DigestText(text, out, true);
}

void Md5CharBuffer_lc(char const* text, char* out)
{
    DigestText(text, out, false);
}

void Md5BinaryBuffer(unsigned char const* data, unsigned int len, char* out)
{
    if (out == nullptr)
        return;
    MD5Context ctx;
    MD5Init(&ctx);
    MD5Update(&ctx, data, len);
    unsigned char digest[16];
    MD5Final(digest, &ctx);
    ToHex(digest, out, true);
}

void Md5File(char const* path, char* out, char const* mode)
{
    if (out == nullptr)
        return;
    out[0] = '\0';
    if (path == nullptr)
        return;
    // Only reading modes: a writing mode would empty the very file being fingerprinted.
    char const* const m = mode != nullptr ? mode : "rb";
    if (m[0] != 'r')
        return;
    FILE* file = Files::Open(path, m);
    if (file == nullptr)
        return;
    DigestStream(file, out);
    std::fclose(file);
}

void Md5FileP(void* file, char* out)
{
    if (out == nullptr)
        return;
    out[0] = '\0';
    if (file == nullptr)
        return;
    DigestStream(static_cast<FILE*>(file), out);
}
