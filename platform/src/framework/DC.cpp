#include <map>
#include <memory>
#include <platform/framework/DC.h>
#include <platform/framework/Wnd.h>

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)

namespace
{
// Temporary wrappers made by FromHandle: they never own their handle, and
// go at the thread's next idle time with the temporary windows, or with the
// thread. Each wrapper lets go of its handle before it is destroyed, so its
// destructor neither deletes a handle that belongs to someone else nor looks
// itself up in a map that is being torn down.
template <class Handle, class Wrapper> struct TempMap
{
    std::map<Handle, std::unique_ptr<Wrapper>> wrappers;
    ~TempMap() { Clear(); }
    void Clear()
    {
        std::map<Handle, std::unique_ptr<Wrapper>> going;
        going.swap(wrappers);
        for (auto& entry : going)
            Release(*entry.second);
        going.clear();
    }
    static void Release(CGdiObject& object) { object.m_hObject = nullptr; }
    static void Release(CDC& dc) { dc.m_hDC = nullptr; }
};
thread_local TempMap<HGDIOBJ, CGdiObject> t_tempObjectMap;
thread_local TempMap<HDC, CDC> t_tempDCMap;
} // namespace

CGdiObject* CGdiObject::TemporaryFor(HGDIOBJ handle)
{
    if (!handle)
        return nullptr;
    auto& slot = t_tempObjectMap.wrappers[handle];
    if (!slot)
    {
        // The wrapper's class follows the handle's kind, so a CPen* from
        // FromHandle really is a CPen.
        DWORD kind = GetObjectType(handle);
        if (kind == OBJ_PEN)
            slot = std::make_unique<CPen>();
        else if (kind == OBJ_BRUSH)
            slot = std::make_unique<CBrush>();
        else if (kind == OBJ_FONT)
            slot = std::make_unique<CFont>();
        else if (kind == OBJ_BITMAP)
            slot = std::make_unique<CBitmap>();
        else
            slot = std::make_unique<CGdiObject>();
        slot->m_hObject = handle;
    }
    return slot.get();
}

void CGdiObject::DeleteTempMap()
{
    t_tempObjectMap.Clear();
}

BOOL CGdiObject::Attach(HGDIOBJ handle)
{
    if (!handle || m_hObject)
        return FALSE;
    m_hObject = handle;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ handle = m_hObject;
    m_hObject = nullptr;
    return handle;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // A temporary wrapper does not own its handle.
    auto found = t_tempObjectMap.wrappers.find(m_hObject);
    if (found != t_tempObjectMap.wrappers.end() && found->second.get() == this)
        return FALSE;
    BOOL ok = ::DeleteObject(m_hObject);
    m_hObject = nullptr;
    return ok;
}

BOOL CGdiObject::CreateStockObject(int index)
{
    return Attach(::GetStockObject(index));
}

BOOL CBrush::CreateSysColorBrush(int index)
{
    return CreateSolidBrush(::GetSysColor(index));
}

BOOL CFont::CreatePointFont(int pointTenths, LPCWSTR faceName, HDC hdc)
{
    HDC screen = hdc ? hdc : ::GetDC(nullptr);
    int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    if (!hdc)
        ::ReleaseDC(nullptr, screen);
    LOGFONTW font{};
    font.lfHeight = -((pointTenths * dpi + 360) / 720);
    font.lfWeight = FW_NORMAL;
    if (faceName)
    {
        std::size_t n = 0;
        for (; faceName[n] && n + 1 < LF_FACESIZE; ++n)
            font.lfFaceName[n] = faceName[n];
        font.lfFaceName[n] = L'\0';
    }
    return CreateFontIndirect(&font);
}

// ---- CDC -------------------------------------------------------------------------

CDC::~CDC()
{
    if (m_bOwned && m_hDC)
        ::DeleteDC(m_hDC);
}

CDC* CDC::FromHandle(HDC hdc)
{
    if (!hdc)
        return nullptr;
    auto& slot = t_tempDCMap.wrappers[hdc];
    if (!slot)
    {
        slot = std::make_unique<CDC>();
        slot->m_hDC = hdc;
    }
    return slot.get();
}

void CDC::DeleteTempMap()
{
    t_tempDCMap.Clear();
}

BOOL CDC::Attach(HDC hdc)
{
    if (!hdc || m_hDC)
        return FALSE;
    m_hDC = hdc;
    m_bOwned = false;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hdc = m_hDC;
    m_hDC = nullptr;
    m_bOwned = false;
    return hdc;
}

BOOL CDC::CreateCompatibleDC(CDC* other)
{
    if (m_hDC)
        return FALSE;
    m_hDC = ::CreateCompatibleDC(other ? other->m_hDC : nullptr);
    m_bOwned = m_hDC != nullptr;
    return m_hDC ? TRUE : FALSE;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC || !m_bOwned)
        return FALSE;
    BOOL ok = ::DeleteDC(m_hDC);
    m_hDC = nullptr;
    m_bOwned = false;
    return ok;
}

CPen* CDC::SelectObject(CPen* pen)
{
    HGDIOBJ old = ::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr);
    return static_cast<CPen*>(CGdiObject::FromHandle(old));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    HGDIOBJ old = ::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr);
    return static_cast<CBrush*>(CGdiObject::FromHandle(old));
}

CFont* CDC::SelectObject(CFont* font)
{
    HGDIOBJ old = ::SelectObject(m_hDC, font ? font->m_hObject : nullptr);
    return static_cast<CFont*>(CGdiObject::FromHandle(old));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    HGDIOBJ old = ::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr);
    return static_cast<CBitmap*>(CGdiObject::FromHandle(old));
}

CGdiObject* CDC::SelectStockObject(int index)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    POINT previous{};
    ::SetViewportOrgEx(m_hDC, x, y, &previous);
    return CPoint(previous);
}

CPoint CDC::GetViewportOrg() const
{
    POINT origin{};
    ::GetViewportOrgEx(m_hDC, &origin);
    return CPoint(origin);
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT previous{};
    ::MoveToEx(m_hDC, x, y, &previous);
    return CPoint(previous);
}

void CDC::FillSolidRect(const RECT* r, COLORREF colour)
{
    if (!r)
        return;
    // A rectangle given with a negative width or height (Draw3dRect's right
    // and bottom edges) is filled as its ordered form.
    CRect ordered(*r);
    ordered.NormalizeRect();
    COLORREF old = ::SetBkColor(m_hDC, colour);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, &ordered, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour)
{
    RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, colour);
}

void CDC::Draw3dRect(const RECT* r, COLORREF topLeft, COLORREF bottomRight)
{
    if (r)
        Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

CSize CDC::GetTextExtent(const CString& text) const
{
    SIZE size{};
    ::GetTextExtentPoint32W(m_hDC, text.GetString(), text.GetLength(), &size);
    return CSize(size);
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr)
{
    m_hDC = m_hWnd ? ::BeginPaint(m_hWnd, &m_ps) : nullptr;
}

CPaintDC::~CPaintDC()
{
    if (m_hWnd && m_hDC)
        ::EndPaint(m_hWnd, &m_ps);
    m_hDC = nullptr;
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr)
{
    m_hDC = ::GetDC(m_hWnd);
}

CClientDC::~CClientDC()
{
    if (m_hDC)
        ::ReleaseDC(m_hWnd, m_hDC);
    m_hDC = nullptr;
}
