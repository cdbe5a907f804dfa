#pragma once
// The checksums that close instrument messages, selected by kind, and the
// 16-bit CRCs used directly by receiver protocols.
//
// - XOR and 8-bit sum: one byte over all message bytes.
// - CRC-32 of IEEE 802.3, as the bare table update from 0 (no inversion),
//   written least significant byte first.
// - Negated 16-bit sum: the two's complement of the byte sum, so that sum
//   plus checksum is 0 modulo 65536; least significant byte first.
// - 8-bit Fletcher (RFC 1146): the running sum A and the sum of running sums
//   B, written A then B (the order of the u-blox UBX CK_A, CK_B).
// - The Internet checksum of RFC 1071 over 16-bit little-endian words, an
//   odd last byte counting as the high byte of a word; least significant
//   byte first.
// - XOR as two hexadecimal characters, upper or lower case (NMEA style).
// - CRC-24Q of RTCM 3 from 0, most significant byte first.
//
// ComputeCRC is CRC-16 with the CCITT polynomial 0x1021, start 0, no
// reflection and no final XOR (the XMODEM form; "123456789" gives 0x31C3).
// ComputeReverseCRC runs the same table least significant byte first
// ("123456789" gives 0xB955). CRCIsValid checks a block laid out as the
// Septentrio SBF format: 2 sync bytes, the CRC (16-bit little-endian) at
// byte 2, a 2-byte identifier at byte 4 and the block length (16-bit
// little-endian) at byte 6; the CRC covers the block from byte 4 on.

#include <cstdint>

enum ChecksumType : int
{
    CHECKSUM_NONE = 0,
    CHECKSUM_XOR = 1,
    CHECKSUM_CRC32 = 2,
    CHECKSUM_SUM8 = 3,
    CHECKSUM_NEG_SUM16 = 4,
    CHECKSUM_FLETCHER8 = 5,
    CHECKSUM_ONES_COMPLEMENT16 = 6,
    CHECKSUM_XOR_HEX_UPPER = 7,
    CHECKSUM_XOR_HEX_LOWER = 8,
    CHECKSUM_CRC24Q = 9,
};

// Bytes the checksum takes on the wire; 0 for none and unknown types.
unsigned int ChecksumWidth(ChecksumType type);
// True when the checksum stored at checksum matches the count bytes of data.
// CHECKSUM_NONE is always true, an unknown type always false.
bool VerifyChecksum(const unsigned char* data, unsigned int count, const void* checksum, ChecksumType type);
// Writes ChecksumWidth(type) bytes of checksum of the count bytes of data to
// out; nothing for CHECKSUM_NONE and unknown types.
void WriteChecksum(const unsigned char* data, unsigned int count, void* out, ChecksumType type);

uint16_t ComputeCRC(const unsigned char* data, unsigned int count);
uint16_t ComputeReverseCRC(const unsigned char* data, unsigned int count);
// 1 when the block's stored CRC is right, else 0. A stored length shorter
// than the 8-byte header is never right.
int CRCIsValid(const unsigned char* block);
// As above, and 0 when the stored length exceeds the available bytes.
int CRCIsValid(const unsigned char* block, unsigned int available);
