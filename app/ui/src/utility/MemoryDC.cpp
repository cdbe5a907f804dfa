#include <ui/utility/MemoryDC.h>

MemoryDC::MemoryDC(CDC* target, const RECT* rect) : m_pDC(target)
{
    if (target == nullptr || target->m_hDC == nullptr)
        return;
    if (rect)
        m_rect = *rect;
    else
        target->GetClipBox(&m_rect);
    if (CreateCompatibleDC(target) &&
        m_bitmap.CreateCompatibleBitmap(target->m_hDC, m_rect.Width(), m_rect.Height()))
    {
        m_bMemDC = 1;
        m_pOldBitmap = SelectObject(&m_bitmap);
        // Drawing uses the target's coordinates.
        SetViewportOrg(-m_rect.left, -m_rect.top);
    }
    else
    {
        DeleteDC();
        m_hDC = target->m_hDC;
        m_bOwned = false;
    }
    FillSolidRect(&m_rect, target->GetBkColor());
}

MemoryDC::~MemoryDC()
{
    if (m_bMemDC)
    {
        SetViewportOrg(0, 0);
        m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, 0, 0, SRCCOPY);
        if (m_pOldBitmap)
            SelectObject(m_pOldBitmap);
        DeleteDC();
    }
    else
    {
        // The target's context is only borrowed.
        m_hDC = nullptr;
    }
    m_bitmap.DeleteObject();
}
