// MD5 message digest (RFC 1321, "The MD5 Message-Digest Algorithm"), over memory and
// files, with the 16-byte digest also given as 32 hexadecimal characters.
//
// MD5 is a fingerprint for telling texts and files apart and for the digest log-in of
// correction services; it is no protection against a deliberate forgery.
#pragma once

#include <cstdint>

// The running state of one digest: the four state words, the message length in bits
// (low word first) and the block not yet transformed.
struct MD5Context
{
    uint32_t buf[4];
    uint32_t bits[2];
    unsigned char in[64];
};

void MD5Init(MD5Context* ctx);
void MD5Update(MD5Context* ctx, unsigned char const* data, unsigned int len);
// Writes the digest and then clears the whole context.
void MD5Final(unsigned char digest[16], MD5Context* ctx);
// The block transform of RFC 1321 on one 64-byte block given as 16 little-endian words.
void MD5Transform(uint32_t state[4], uint32_t const block[16]);

// The digests below are written to out as 32 hexadecimal digits and a terminator, so
// out must hold at least 33 characters.

// Digest of the bytes of a zero-terminated text, upper-case digits.
void Md5CharBuffer(char const* text, char* out);
// The same with lower-case digits.
void Md5CharBuffer_lc(char const* text, char* out);
// Digest of len bytes, upper-case digits.
void Md5BinaryBuffer(unsigned char const* data, unsigned int len, char* out);
// Digest of a file's content, upper-case digits. The file is opened with mode, which
// must be a reading mode ("rb" reads the bytes unchanged; a null mode means "rb").
// out is left empty when the file cannot be read.
void Md5File(char const* path, char* out, char const* mode);
// Digest of an open FILE* from its current position to its end; the file stays open.
// out is left empty for a null file.
void Md5FileP(void* file, char* out);
