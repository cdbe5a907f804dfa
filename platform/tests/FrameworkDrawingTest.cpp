// The framework's drawing objects: CDC over a context, Draw3dRect and
// FillSolidRect pixels, selection giving back the previous object, owned
// and temporary handles.
#include "GdiTestSupport.h"

#include <platform/framework/DC.h>
#include <platform/framework/ImageList.h>
#include <platform/framework/Wnd.h>
#include <thread>

namespace
{
TEST(FrameworkDrawingTest, Draw3dRectAndFillSolidRect)
{
    Canvas canvas(6, 5);
    CDC* dc = CDC::FromHandle(canvas.dc());
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(CDC::FromHandle(canvas.dc()), dc);
    COLORREF bk = dc->SetBkColor(RGB(1, 2, 3));
    dc->SetBkColor(bk);
    dc->Draw3dRect(0, 0, 6, 5, RGB(0, 0, 0), RGB(200, 0, 0));
    dc->FillSolidRect(2, 2, 2, 1, RGB(0, 0, 0));
    EXPECT_EQ(canvas.Picture(), Rows({
                                    "#####o",
                                    "#....o",
                                    "#.##.o",
                                    "#....o",
                                    "oooooo",
                                }));
    EXPECT_EQ(dc->GetPixel(5, 0), RGB(200, 0, 0)); // the top-right corner takes the second colour
    EXPECT_EQ(dc->GetBkColor(), bk);               // left as it was
    CWnd::DeleteTempMap();
}

TEST(FrameworkDrawingTest, SelectionAndOwnership)
{
    Canvas canvas(8, 8);
    CDC dc;
    ASSERT_TRUE(dc.Attach(canvas.dc()));
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    ASSERT_NE(old, nullptr);
    EXPECT_TRUE(old->IsKindOf(RUNTIME_CLASS(CPen)));
    dc.MoveTo(0, 3);
    dc.LineTo(8, 3);
    EXPECT_EQ(dc.GetPixel(4, 3), RGB(0, 0, 0));
    // Putting back the temporary wrapper of the old pen restores it; the
    // temporary never deletes the handle it wraps.
    dc.SelectObject(old);
    EXPECT_FALSE(old->DeleteObject());
    EXPECT_EQ(dc.Detach(), canvas.dc());

    CBrush brush(RGB(0, 128, 0));
    HGDIOBJ handle = brush.GetSafeHandle();
    EXPECT_NE(GetObjectType(handle), 0u);
    EXPECT_EQ(brush.Detach(), handle);
    EXPECT_TRUE(::DeleteObject(handle));

    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(canvas.dc(), 4, 4));
    memory.SelectObject(&bitmap);
    memory.FillSolidRect(CRect(0, 0, 4, 4), RGB(9, 9, 9));
    EXPECT_EQ(memory.GetPixel(3, 3), RGB(9, 9, 9));
    BITMAP info{};
    EXPECT_NE(bitmap.GetBitmap(&info), 0);
    EXPECT_EQ(info.bmWidth, 4);
    CFont font;
    EXPECT_TRUE(font.CreatePointFont(90, L"DejaVu Sans"));
    LOGFONTW lf{};
    EXPECT_TRUE(font.GetLogFont(&lf));
    EXPECT_LT(lf.lfHeight, 0);
    CImageList images;
    ASSERT_TRUE(images.Create(4, 4, ILC_COLOR32, 1, 1));
    EXPECT_EQ(images.Add(&bitmap, nullptr), 0);
    EXPECT_EQ(images.GetImageCount(), 1);
    CWnd::DeleteTempMap();
}

// A drawing thread that ends without an idle time still holds temporary wrappers from SelectObject
// and FromHandle. They go with the thread, and must neither touch their own, already freed, map nor
// delete the handles they wrap, which belong to someone else.
TEST(FrameworkDrawingTest, TemporaryWrappersEndWithTheirThread)
{
    Canvas canvas(4, 4);
    CPen first(PS_SOLID, 1, RGB(0, 0, 0));
    CPen second(PS_SOLID, 1, RGB(200, 0, 0));
    CBrush brush(RGB(0, 128, 0));
    std::thread drawer(
        [&]
        {
            CDC dc;
            ASSERT_TRUE(dc.Attach(canvas.dc()));
            CPen* stock = dc.SelectObject(&first);
            CPen* wrapped = dc.SelectObject(&second); // a temporary wrapper of first
            EXPECT_EQ(wrapped->GetSafeHandle(), first.GetSafeHandle());
            CBrush* oldBrush = dc.SelectObject(&brush);
            EXPECT_NE(CDC::FromHandle(canvas.dc()), nullptr);
            dc.SelectObject(stock);
            dc.SelectObject(oldBrush);
            dc.Detach();
        });
    drawer.join();
    EXPECT_EQ(GetObjectType(first.GetSafeHandle()), static_cast<DWORD>(OBJ_PEN));
    EXPECT_EQ(GetObjectType(second.GetSafeHandle()), static_cast<DWORD>(OBJ_PEN));
    EXPECT_EQ(GetObjectType(brush.GetSafeHandle()), static_cast<DWORD>(OBJ_BRUSH));
}
} // namespace
