#pragma once
// Cyclic redundancy checks over byte buffers, table-driven:
// - CRC-24Q, the 24-bit check of RTCM 3 and SBAS frames: generator 0x1864CFB,
//   most significant bit first, no reflection, no final inversion;
//   "123456789" gives 0xCDE703.
// - CRC-32 of IEEE 802.3 (reflected polynomial 0xEDB88320, least significant
//   bit first). CRC32CharBuffer is the bare update step: start from 0xFFFFFFFF
//   and invert the final value for the standard check ("123456789" gives
//   0xCBF43926).

// Continues a CRC-24Q from crc (0 for a new frame); the result has 24 bits.
unsigned long CRC24QCharBuffer(const unsigned char* data, unsigned n, unsigned long crc);
// One CRC-32 update over n bytes, without any inversion.
unsigned CRC32CharBuffer(const unsigned char* data, unsigned n, unsigned crc);
// The standard CRC-32 of a file's bytes; 0 when it cannot be opened.
unsigned CRC32File(const char* path);
