#pragma once
// A drawing context that paints into an off-screen bitmap and copies the
// result to its target in one step when it goes, so that slow displays
// never show a half-drawn control. When no memory context can be made for
// the target it draws straight into the target instead.
#include <platform/framework/DC.h>

class MemoryDC : public CDC
{
public:
    // rect, when given, is the area drawn in the target's coordinates;
    // else the target's clip box. Either way it starts filled with the
    // target's background colour.
    explicit MemoryDC(CDC* target, const RECT* rect = nullptr);
    ~MemoryDC() override;
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;

    const CRect& GetRect() const { return m_rect; }
    // 1 while the drawing goes to memory.
    int IsMemoryMode() const { return m_bMemDC; }

private:
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    CDC* m_pDC = nullptr;
    CRect m_rect;
    int m_bMemDC = 0;
};
