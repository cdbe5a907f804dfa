// The main menu: five tabs above a grid of ten large buttons, two columns of
// five, laid out for the screen's density.
#include <core/job/Job.h>
#include <platform/Gdi.h>
#include <platform/framework/FrameWnd.h>
#include <shell/MainFrame.h>
#include <ui/controls/CEGenericBitmapButton.h>
#include <ui/layout/DisplayMetrics.h>
#include <ui/layout/ScreenPlacement.h>
#include <view/MenuTabCtrl.h>
#include <view/ZyvantView.h>

namespace
{
constexpr UINT kMenuControlId = 4102;
constexpr UINT kFirstMenuButtonId = 61500;

int Unit()
{
    const int unit = GetDisplayMetrics().Unit();
    return unit > 0 ? unit : 1;
}

struct MenuItem
{
    int icon;
    int text;
    int command;
};

// The five entries of each button, tabs 0 to 4.
constexpr MenuItem kItems[10][5] = {
    {{997, 431, 32774}, {1015, 472, 32845}, {1045, 1162, 32776}, {1000, 484, 32802}, {1028, 713, 32794}},
    {{999, 432, 32782}, {1011, 1044, 32853}, {1044, 1154, 32850}, {1024, 455, 32807}, {1029, 715, 32806}},
    {{1000, 433, 32842}, {1012, 1045, 32885}, {1046, 1148, 32892}, {1021, 456, 32808}, {1030, 716, 32848}},
    {{1020, 480, 32857}, {2356, 3974, 32879}, {1025, 712, 32779}, {1023, 936, 32809}, {1031, 718, 32863}},
    {{998, 447, 32789}, {1005, 476, 32783}, {1043, 448, 32841}, {1026, 458, 32810}, {1032, 470, 32818}},
    {{1006, 435, 32786}, {1016, 477, 32773}, {1040, 14897, 32799}, {1025, 1124, 32889}, {1033, 1144, 32890}},
    {{1002, 937, 32891}, {1017, 1070, 32771}, {1038, 974, 32796}, {1027, 603, 32812}, {1036, 1119, 32888}},
    {{1004, 436, 32787}, {1014, 475, 32784}, {1019, 487, 32797}, {1022, 437, 32788}, {1037, 469, 32814}},
    {{1008, 706, 57664}, {1013, 4540, 32913}, {1041, 4042, 32923}, {1019, 2118, 32903}, {1035, 461, 32804}},
    {{1003, 604, 57665}, {1018, 479, 32886}, {0, 0, 0}, {1900, 9906, 33108}, {1034, 2824, 32904}},
};

struct MenuVariant
{
    int button;
    int tab;
    int variant;
    MenuItem item;
};

// Further variants of an entry, shown by the kinds of instrument selected.
constexpr MenuVariant kVariants[] = {
    {0, 1, 2, {1297, 472, 32949}},  {0, 1, 3, {1388, 472, 32953}},  {0, 1, 4, {1389, 472, 32955}},
    {1, 1, 2, {1298, 1044, 32887}}, {1, 1, 3, {1408, 1044, 32960}}, {1, 1, 4, {1407, 1044, 32961}},
    {2, 1, 2, {1299, 1045, 32948}}, {2, 1, 3, {1390, 1045, 32954}}, {2, 1, 4, {1391, 1045, 32956}},
    {3, 1, 2, {2355, 3974, 32879}}, {5, 2, 2, {1042, 451, 32792}},  {5, 2, 3, {1040, 14896, 32799}},
    {6, 1, 2, {1047, 938, 32926}},  {6, 2, 2, {1041, 4042, 32923}}, {7, 1, 2, {0, 0, 0}},
    {7, 2, 2, {0, 0, 0}},           {8, 1, 2, {0, 0, 0}},           {8, 2, 2, {0, 0, 0}},
    {8, 2, 3, {0, 0, 0}},           {9, 1, 2, {2211, 4316, 33167}}, {9, 2, 2, {1042, 451, 32792}},
    {9, 2, 3, {1302, 340, 32801}},
};
} // namespace

CEGenericBitmapButton* CZyvantView::GetMenuButton(int index) const
{
    return index >= 0 && index < 10 ? m_menu_buttons[index] : nullptr;
}

void CZyvantView::BuildMainMenu()
{
    auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame());
    if (frame != nullptr)
        frame->SetFullScreenLayout(15, true);
    RECT area{};
    GetClientAreaBelowBar(frame != nullptr ? frame->m_hWnd : nullptr, &area, false);
    SetScreenAreaBelowBar(area);
    m_menu_background = BackgroundColour();
    ShowWindow(SW_HIDE);
    RECT frameRect{};
    if (frame != nullptr)
        frame->GetWindowRect(&frameRect);
    else
        GetWindowRect(&frameRect);
    int gap = 0, firstTop = 0;
    RECT bounds{};
    const int height = BuildMenuButtons(1, frameRect, &gap, &firstTop, 0, &bounds);
    CreateMenuControl(1, 1);
    if (m_menu != nullptr)
        m_menu->SelectTabAndItem(0, 0);
    CenterMenuButtons(height, gap, firstTop);
    RemoveViewBorders();
    CView::OnInitialUpdate();
    if (m_menu != nullptr)
        m_menu->m_background = m_menu_background;
    if (frame != nullptr)
        frame->ShowMainScreen();
    ShowWindow(SW_SHOW);
}

int CZyvantView::BuildMenuButtons(int withBar, const RECT& frame, int* gap, int* firstTop, int top,
                                  RECT* bounds)
{
    const int height = LayoutMenuButtons(withBar, frame, gap, firstTop, top, bounds);
    FillMainMenu();
    return height;
}

int CZyvantView::LayoutMenuButtons(int withBar, const RECT& frame, int* gap, int* firstTop, int top,
                                   RECT* bounds)
{
    const int u = Unit();
    const int bar = ScaledBarHeight();
    const int W = frame.right - frame.left;
    const int H = frame.bottom - frame.top;
    // The full-screen frame reaches below the screen's bottom edge by the
    // height of the top bar.
    const int topBar = ScaledBarHeight();
    m_menu_rect = RECT{0, 0, W - 2 * u, H - 2 * u - topBar};
    m_menu_rect.bottom -= bar;
    m_layout_rect = m_menu_rect;
    if (bounds != nullptr)
        *bounds = RECT{};

    int T = top > 0 ? top : GetMenuTabHeight();
    int g = 0;
    const int screenMode = GetDisplayMetrics().GetScreenMode();
    if (withBar)
    {
        if (screenMode == 2 && m_job != nullptr && m_job->isGraphicIcons)
            g = 1;
        else
        {
            T += bar;
            if (screenMode == 2)
                g = 2;
        }
    }
    int gv = 2 * u, gh = 2 * u, mv = 4 * u, mh = 4 * u;
    if (m_narrow_spacing)
    {
        const int border = ::GetSystemMetrics(SM_CYBORDER);
        gv = std::min(gv, border);
        mv = std::min(mv, border);
    }
    const int R = 5;
    const int Hm = m_menu_rect.bottom - m_menu_rect.top;
    int P = (Hm - T - mv) / R;
    if (g == 2)
        P -= 2 * u;
    const int S = gv - R * P - mv + (Hm - T);
    int Y0 = S / 2 + (S % 2 != 0 ? 1 : 0) + mv / 2;
    if (g != 0)
        Y0 += 3 * u;
    const int buttonHeight = P - gv;

    const int C = 2;
    const int Wm = m_menu_rect.right - m_menu_rect.left;
    const int Q = (Wm - mh) / C;
    const int Sx = Wm - C * Q - mh + gh;
    const int X0 = m_menu_rect.left + Sx / 2 + (Sx % 2 != 0 ? 1 : 0) + mh / 2;
    const int buttonWidth = Q - gh;
    if (bounds != nullptr)
        bounds->left = X0;

    int left = X0;
    int index = 0;
    for (int column = 0; column < C && index < 10; ++column)
    {
        int y = m_menu_rect.top + Y0 + T;
        for (int row = 0; row < R && index < 10; ++row, ++index)
        {
            auto* button = new CEGenericBitmapButton();
            m_menu_buttons[index] = button;
            button->SetFaceColourAndFont(m_menu_background, nullptr);
            const RECT rc{left, y, left + buttonWidth, y + buttonHeight};
            if (m_hWnd != nullptr)
                button->Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rc, this,
                               kFirstMenuButtonId + static_cast<UINT>(index));
            if (bounds != nullptr)
            {
                if (index == 0)
                    bounds->top = rc.top;
                bounds->right = std::max(bounds->right, rc.right);
                bounds->bottom = std::max(bounds->bottom, rc.bottom);
            }
            y = rc.bottom + gv;
        }
        left += buttonWidth + gh;
    }
    if (gap != nullptr)
        *gap = gv;
    if (firstTop != nullptr)
        *firstTop = m_menu_rect.top + Y0 + T;
    return buttonHeight;
}

void CZyvantView::FillMainMenu()
{
    for (int b = 0; b < 10; ++b)
    {
        CEGenericBitmapButton* button = m_menu_buttons[b];
        if (button == nullptr)
            continue;
        int icons[5], texts[5], commands[5];
        for (int tab = 0; tab < 5; ++tab)
        {
            icons[tab] = kItems[b][tab].icon;
            texts[tab] = kItems[b][tab].text;
            commands[tab] = kItems[b][tab].command;
        }
        button->SetEntries(b, icons, texts, commands);
    }
    for (const MenuVariant& v : kVariants)
        if (CEGenericBitmapButton* button = m_menu_buttons[v.button])
            button->SetEntryAt(v.button, v.tab, v.variant, v.item.icon, v.item.text, v.item.command);
}

int CZyvantView::CreateMenuControl(int withBar, int createFonts)
{
    delete m_menu;
    m_menu = new MenuTabCtrl(m_menu_buttons);
    bool iconTabs = false;
    if (withBar && m_job != nullptr && m_job->isGraphicIcons && m_menu->LoadTabIcons())
    {
        m_menu->SetIconTabs();
        iconTabs = true;
    }
    else
        m_menu->SetTextTabs();
    if (!createFonts)
    {
        for (HFONT& font : m_menu_fonts)
        {
            if (font != nullptr)
                ::DeleteObject(font);
            font = nullptr;
        }
    }
    m_menu->SetFonts(m_menu_fonts[0], m_menu_fonts[1]);
    DWORD style = WS_CHILD | WS_VISIBLE | TCS_OWNERDRAWFIXED;
    if (iconTabs)
        style |= TCS_FIXEDWIDTH;
    if (m_hWnd != nullptr)
        m_menu->Create(style, m_menu_rect, this, kMenuControlId);
    if (iconTabs)
        m_menu->SizeIconTabs();
    else
        m_menu->SizeTextTabs(ScaledBarHeight());
    SetMenuTabTexts(m_menu_rect.right - m_menu_rect.left);
    // The buttons lie above the control.
    for (CEGenericBitmapButton* button : m_menu_buttons)
        if (button != nullptr && button->m_hWnd != nullptr)
            ::SetWindowPos(button->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return iconTabs ? 1 : 0;
}

void CZyvantView::SetMenuTabTexts(int)
{
    if (m_menu == nullptr || m_menu->m_hWnd == nullptr)
        return;
    m_menu->ApplyFont();
    const int texts[5] = {717, 2282, 2283, 2284, 999};
    m_menu->SetTabTexts(texts);
}

void CZyvantView::CenterMenuButtons(int height, int gap, int firstTop)
{
    if (m_menu == nullptr || m_menu->m_hWnd == nullptr)
        return;
    RECT tab{};
    m_menu->GetItemRect(0, &tab);
    const int B = tab.bottom;
    const int spare = (m_menu_rect.bottom - m_menu_rect.top) - gap * 4 - height * 5 - B;
    const int wanted = B + spare / 2 + (spare % 2 != 0 ? Unit() : 0);
    if (firstTop == wanted || m_narrow_spacing)
        return;
    // The buttons are centred in the room below the tabs, whichever side of
    // it they were laid out on.
    const int shift = wanted - firstTop;
    for (CEGenericBitmapButton* button : m_menu_buttons)
    {
        if (button == nullptr || button->m_hWnd == nullptr)
            continue;
        RECT rc{};
        button->GetWindowRect(&rc);
        ScreenToClient(&rc);
        OffsetRect(&rc, 0, shift);
        button->MoveWindow(&rc, FALSE);
    }
}

void CZyvantView::RemoveViewBorders()
{
    if (m_hWnd == nullptr)
        return;
    const DWORD exStyle = GetExStyle();
    for (DWORD flag : {DWORD(0x200), DWORD(0x100), DWORD(0x20000)})
        if (exStyle & flag)
            ModifyStyleEx(flag, 0);
    if (GetStyle() & WS_BORDER)
        ModifyStyle(WS_BORDER, 0);
}
