#include <algorithm>
#include <core/instruments/InstrumentSelection.h>
#include <platform/Gdi.h>
#include <platform/GdiText.h>
#include <platform/ResourcesModule.h>
#include <platform/Window.h>
#include <platform/framework/String.h>
#include <platform/framework/WinApp.h>
#include <ui/controls/CEGenericBitmapButton.h>
#include <ui/layout/DisplayMetrics.h>
#include <ui/layout/ScreenPlacement.h>
#include <view/MenuTabCtrl.h>

BEGIN_MESSAGE_MAP(MenuTabCtrl, CTabCtrl)
ON_WM_DRAWITEM_REFLECT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace
{
int Unit()
{
    const int unit = GetDisplayMetrics().Unit();
    return unit > 0 ? unit : 1;
}
} // namespace

int GetMenuTabHeight()
{
    const DisplayMetrics& metrics = GetDisplayMetrics();
    int height = (metrics.GetLogPixelsY() * 31 + 48) / 96;
    if (metrics.GetScreenMode() == 2)
        height += ScaledBarHeight() / 2;
    return height;
}

MenuTabCtrl::MenuTabCtrl(CEGenericBitmapButton* const* buttons)
    : m_background(::GetSysColor(COLOR_APPWORKSPACE)), m_buttons(buttons)
{
}

MenuTabCtrl::~MenuTabCtrl()
{
    for (HICON& icon : m_tab_icons)
    {
        if (icon != nullptr)
            ::DestroyIcon(icon);
        icon = nullptr;
    }
}

void MenuTabCtrl::ApplyFont()
{
    if (m_font_applied || m_plain == nullptr || m_hWnd == nullptr)
        return;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_plain), FALSE);
    m_font_applied = true;
}

int MenuTabCtrl::LoadTabIcons()
{
    const RECT area = GetScreenAreaBelowBar();
    const int edge = ::GetSystemMetrics(SM_CXEDGE);
    m_icon_tab_width = (area.right - area.left - 4 * edge) / kTabs - edge;
    int width = 0, height = 0, dpi = 0;
    if (!GetResourceImageInfo(AfxGetResourceHandle(), ResourceImageKind::Icon, 9000, &width, &height, &dpi))
        return 0;
    // The icon is shown at twice its hot spot, the middle of its design size.
    m_icon_size = 2 * (DisplayMetrics::Scale(width, GetDisplayMetrics().GetLogPixelsX()) / 2);
    for (int tab = 0; tab < kTabs; ++tab)
    {
        if (m_tab_icons[tab] == nullptr)
            m_tab_icons[tab] = LoadResourceIcon(AfxGetResourceHandle(), static_cast<unsigned>(9000 + tab),
                                                m_icon_size, m_icon_size);
    }
    return m_tab_icons[0] != nullptr ? 1 : 0;
}

void MenuTabCtrl::SetFonts(HFONT& plain, HFONT& semiBold)
{
    if (m_fonts_set)
        return;
    LOGFONTW lf{};
    lf.lfHeight = -DisplayMetrics::Scale(12, GetDisplayMetrics().GetLogPixelsY());
    lf.lfWeight = FW_NORMAL;
    if (plain == nullptr)
        plain = ::CreateFontIndirectW(&lf);
    lf.lfWeight = FW_SEMIBOLD;
    if (semiBold == nullptr)
        semiBold = ::CreateFontIndirectW(&lf);
    m_plain = plain;
    m_semi_bold = semiBold;
    m_fonts_set = true;
}

void MenuTabCtrl::SetTabTexts(const int textIds[kTabs])
{
    DeleteAllItems();
    for (int tab = 0; tab < kTabs; ++tab)
    {
        CString text;
        if (textIds[tab] == 0 || !text.LoadString(static_cast<UINT>(textIds[tab])))
            text = L"NO NAME";
        InsertItem(tab, text.GetString());
    }
    if (m_tab >= 0 && m_tab < kTabs)
        SetCurSel(m_tab);
}

void MenuTabCtrl::SizeIconTabs()
{
    // Tall enough for the icon and one line of text under it.
    const int height = std::max(m_icon_size + 16 * Unit(), GetMenuTabHeight() - 6 * Unit());
    SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(m_icon_tab_width, height));
    SendMessage(TCM_SETMINTABWIDTH, 0, m_icon_tab_width);
    SendMessage(TCM_SETPADDING, 0, MAKELPARAM(3 * Unit(), 0));
}

void MenuTabCtrl::SizeTextTabs(int)
{
    const int width = (GetDisplayMetrics().GetLogPixelsX() * 62 + 48) / 96;
    const int height = GetMenuTabHeight() - 6 * Unit();
    SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(width, height));
    SendMessage(TCM_SETMINTABWIDTH, 0, width);
    SendMessage(TCM_SETPADDING, 0, MAKELPARAM(3 * Unit(), 0));
}

int MenuTabCtrl::VariantFor(int tab, int button) const
{
    const InstrumentSelection& selection = InstrumentSelection::Current();
    const bool ts = selection.IsTotalStationMode();
    const bool tsWithOption = selection.IsRoboticTotalStation();
    if (tab == 1)
    {
        switch (button)
        {
        case 0:
            return ts ? 1 : 2;
        case 1:
            return selection.IsBase() ? 1 : 2;
        case 2:
            if (selection.IsGNSSMode())
                return selection.mode == InstrumentSelection::MODE_GNSS_SIMULATION ? 3 : 1;
            return 2;
        case 3:
            return selection.IsRawOnly() ? 1 : 2;
        case 6:
        case 9:
            return ts ? 2 : 1;
        default:
            return 1;
        }
    }
    if (tab == 2)
    {
        switch (button)
        {
        case 5:
            return ts ? (tsWithOption ? 3 : 1) : 2;
        case 6:
        case 7:
        case 8:
            return ts ? 1 : 2;
        case 9:
            return ts ? (tsWithOption ? 2 : 3) : 1;
        default:
            return 1;
        }
    }
    return 1;
}

void MenuTabCtrl::ShowPage(bool noRedraw)
{
    if (m_buttons == nullptr)
        return;
    for (int b = 0; b < kButtons; ++b)
    {
        CEGenericBitmapButton* button = m_buttons[b];
        if (button == nullptr)
            continue;
        button->SelectEntry(m_tab, VariantFor(m_tab, b));
        button->m_look_mode = b == m_item ? 1 : -1;
        if (button->m_hWnd == nullptr)
            continue;
        if (button->m_entry_value == 0)
            button->ShowWindow(SW_HIDE);
        else if (!noRedraw)
        {
            button->ShowWindow(SW_SHOW);
            button->Invalidate(FALSE);
        }
    }
}

void MenuTabCtrl::SelectTab(int tab)
{
    if (tab < 0 || tab >= kTabs)
        return;
    m_tab = tab;
    if (m_hWnd != nullptr && GetCurSel() != tab)
        SetCurSel(tab);
    ShowPage(false);
    // The selection stays on an occupied button of the new tab.
    if (CommandAt(m_item) == 0)
        MoveSelection(1);
}

void MenuTabCtrl::SelectTabAndItem(int tab, int item)
{
    if (tab >= 0 && tab < kTabs)
        m_tab = tab;
    if (item >= 0 && item < kButtons)
        m_item = item;
    if (m_hWnd != nullptr && GetCurSel() != m_tab)
        SetCurSel(m_tab);
    ShowPage(false);
}

void MenuTabCtrl::SelectItem(int item)
{
    if (item < 0 || item >= kButtons)
        return;
    const int old = m_item;
    m_item = item;
    for (int b : {old, item})
    {
        CEGenericBitmapButton* button = m_buttons[b];
        if (button == nullptr)
            continue;
        button->m_look_mode = b == m_item ? 1 : -1;
        if (button->m_hWnd != nullptr)
            button->Invalidate(FALSE);
    }
}

int MenuTabCtrl::CommandAt(int item) const
{
    if (m_buttons == nullptr || item < 0 || item >= kButtons || m_buttons[item] == nullptr)
        return 0;
    return m_buttons[item]->m_entry_value;
}

int MenuTabCtrl::SelectedCommand() const
{
    return CommandAt(m_item);
}

void MenuTabCtrl::MoveSelection(int step)
{
    step = step < 0 ? -1 : 1;
    int item = m_item;
    for (int tries = 0; tries < kButtons; ++tries)
    {
        item = (item + step + kButtons) % kButtons;
        if (CommandAt(item) != 0)
        {
            SelectItem(item);
            return;
        }
    }
}

int MenuTabCtrl::ItemForKey(unsigned key) const
{
    int digit = -1;
    if (key >= '0' && key <= '9')
        digit = static_cast<int>(key - '0');
    else if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        digit = static_cast<int>(key - VK_NUMPAD0);
    if (digit < 0)
        return -1;
    // Key labels run 1 to 9 on the first nine buttons and 0 on the tenth.
    const int item = digit == 0 ? 9 : digit - 1;
    return CommandAt(item) != 0 ? item : -1;
}

bool MenuTabCtrl::TakeLastPressed()
{
    if (m_buttons == nullptr)
        return false;
    for (int b = 0; b < kButtons; ++b)
    {
        if (m_buttons[b] != nullptr && m_buttons[b]->IsLastPressed())
        {
            SelectItem(b);
            return true;
        }
    }
    return false;
}

void MenuTabCtrl::SaveState()
{
    m_saved_tab = m_tab;
    m_saved_item = m_item;
}

BOOL MenuTabCtrl::OnEraseBkgnd(HDC hdc)
{
    RECT rc{};
    GetClientRect(&rc);
    HBRUSH brush = ::CreateSolidBrush(m_background);
    ::FillRect(hdc, &rc, brush);
    ::DeleteObject(brush);
    return TRUE;
}

void MenuTabCtrl::DrawItem(DRAWITEMSTRUCT* item)
{
    if (item == nullptr || item->hDC == nullptr)
        return;
    HDC dc = item->hDC;
    RECT r = item->rcItem;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    HBRUSH fill = ::CreateSolidBrush(::GetSysColor(selected ? COLOR_ACTIVECAPTION : COLOR_BTNFACE));
    ::FillRect(dc, &r, fill);
    ::DeleteObject(fill);
    ::DrawEdge(dc, &r, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
    const int tab = static_cast<int>(item->itemID);
    wchar_t text[64] = L"";
    TCITEMW tcItem{};
    tcItem.mask = TCIF_TEXT;
    tcItem.pszText = text;
    tcItem.cchTextMax = 64;
    GetItem(tab, &tcItem);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    HFONT font = selected && m_semi_bold != nullptr ? m_semi_bold : m_plain;
    HGDIOBJ oldFont = font != nullptr ? ::SelectObject(dc, font) : nullptr;
    RECT textRect = r;
    if (m_icon_tabs && tab >= 0 && tab < kTabs && m_tab_icons[tab] != nullptr)
    {
        const int x = (r.left + r.right - m_icon_size) / 2;
        const int y = r.top + 2 * Unit();
        ::DrawIconEx(dc, x, y, m_tab_icons[tab], m_icon_size, m_icon_size, 0, nullptr, DI_NORMAL);
        textRect.top = y + m_icon_size;
        ::DrawTextW(dc, text, -1, &textRect, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    else
        ::DrawTextW(dc, text, -1, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    if (oldFont != nullptr)
        ::SelectObject(dc, oldFont);
    ::SetBkMode(dc, oldMode);
}
