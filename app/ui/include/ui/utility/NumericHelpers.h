#pragma once
// Tolerance comparisons of doubles and small integer helpers used all over
// the program's geometry, map and measurement code. The bounds (-t, y - t,
// y + t) are computed first and then compared in double precision; the
// "near" tests are inclusive at both bounds. Stateless, any thread.
#include <cstdint>

int IsBelowNegativeTolerance(double x, double t);
int IsAboveTolerance(double x, double t);
int IsNearZero(double x, double t);
int IsLessBeyondTolerance(double x, double y, double t);
int IsGreaterBeyondTolerance(double x, double y, double t);
int IsNearlyEqual(double x, double y, double t);

uint32_t AbsDiff(uint32_t a, uint32_t b);
// No lower bound: only values from 0x8000 up are clamped.
int32_t ClampToShort(int32_t a);
// The magnitude rounded up to a multiple of 10, sign kept (-1 gives -10).
int32_t RoundToTens(int32_t a);
// The bit value of the n-th set bit from the lowest (n = 1 the lowest); 1
// for n = 0; 0 when the mask has fewer set bits.
uint32_t NthSetBit(uint32_t mask, int n);
int IsByteRangeValue(uint32_t v);
unsigned ReadByteFlag(const void* p);
int IsByteFlagClear(const void* p);
unsigned ReadSecondByte(const void* p);
