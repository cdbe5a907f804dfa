// The first bar of an instrument screen and the layout of its caption row.
#include <platform/controls/Button.h>
#include <ui/controls/CEButtonDlgBar.h>
#include <ui/framework/CSimpleDialog.h>
#include <ui/layout/DisplayMetrics.h>

namespace
{
struct BarState
{
    int command, first, second, third;
};

struct BarType
{
    std::vector<BarState> states;
    bool shown;
    int optionA, optionB;
};

const BarType& BarTypeDefinition(int type)
{
    static const BarType kTypes[8] = {
        {{{61211, 1082, 1083, 1102},
          {61210, 1053, 1054, 1093},
          {61261, 1057, 1058, 1095},
          {61260, 1055, 1056, 1092},
          {32941, 1053, 1054, 1093}},
         true,
         1,
         1},
        {{{32775, 1252, 1253, 1254},
          {32942, 1255, 1256, 1257},
          {32943, 1258, 1259, 1260},
          {61306, 2321, 2322, 2323},
          {32957, 1392, 1393, 1394},
          {32958, 1395, 1396, 1397},
          {32962, 1404, 1405, 1406},
          {32879, 2352, 2353, 2354}},
         true,
         0,
         1},
        {{{61258, 1275, 1276, 0}, {61259, 1278, 1277, 0}}, false, 1, 0},
        {{{61248, 1273, 1274, 0}, {61247, 1271, 1272, 0}}, false, 1, 0},
        {{{61268, 1265, 1268, 0}, {61280, 1429, 1430, 0}, {61269, 1269, 1270, 0}, {61279, 1427, 1428, 0}},
         false,
         1,
         0},
        {{{61307, 2338, 2339, 0}, {61308, 2340, 2341, 0}}, false, 1, 0},
        {{{61721, 2377, 2378, 0}}, false, 1, 0},
        {{{32986, 1069, 1070, 0}, {61291, 2113, 2114, 2115}}, false, 1, 0},
    };
    return kTypes[type];
}

constexpr int kBarButtonStyle = 1261;
HWND g_lastCaptionWindow = nullptr;
BOOL g_syntheticPress = FALSE;

bool IsShown(CWnd* window)
{
    return window != nullptr && window->m_hWnd != nullptr && ::IsWindowVisible(window->m_hWnd);
}
} // namespace

HWND CSimpleDialog::GetLastCaptionWindow()
{
    return g_lastCaptionWindow;
}

BOOL CSimpleDialog::IsSyntheticPress()
{
    return g_syntheticPress;
}

BOOL CSimpleDialog::AddFirstBarButton(int barMode, int subMode, int type, int rowKind, int stateCount,
                                      RECT& rect, int optionA, int optionB, int style, const int* firstIcons,
                                      const int* secondIcons, const int* thirdIcons, const int* commands,
                                      BOOL visible)
{
    (void)rowKind, (void)style;
    if (barMode != m_nBarMode || subMode != m_nBarSubMode || stateCount <= 0 || firstIcons == nullptr ||
        secondIcons == nullptr || commands == nullptr || (optionB && thirdIcons == nullptr) || type < 0 ||
        type >= 8 || m_hWnd == nullptr)
        return FALSE;
    const size_t slot = static_cast<size_t>(type);
    if (m_arrFirstBarButtons.size() <= slot)
    {
        m_arrFirstBarButtons.resize(slot + 1);
        m_arrFirstBarStates.resize(slot + 1, -1);
        m_arrFirstBarWidths.resize(slot + 1, 0);
    }
    if (m_arrFirstBarButtons[slot])
        return FALSE;
    auto button = std::make_unique<CEButtonDlgBar>();
    const int width = button->m_icon_cx;
    const int height = button->m_icon_cy;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    if (!button->Create(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, rect, this,
                        kFirstBarCommand + static_cast<UINT>(type)))
        return FALSE;
    button->SetCommands(stateCount, firstIcons, secondIcons, commands, width, height, 1, 1, optionB,
                        thirdIcons, optionA, 0);
    m_arrFirstBarWidths[slot] = width;
    m_arrFirstBarStates[slot] = visible ? 1 : 0;
    button->MoveWindow(rect.left, rect.top, width, height, FALSE);
    if (!visible)
        button->ShowWindow(SW_HIDE);
    m_arrFirstBarButtons[slot] = std::move(button);
    m_nFirstBarCount = static_cast<int>(m_arrFirstBarButtons.size());
    return TRUE;
}

void CSimpleDialog::CreateBars()
{
    if (m_hWnd == nullptr)
        return;
    const int rowHeight = GetDisplayMetrics().GetScaledRowHeight();
    RECT row{0, 0, 0, rowHeight};
    auto nextRow = [&]
    {
        row.top += rowHeight;
        row.bottom = row.top + rowHeight;
        row.left = 0;
    };
    auto add = [&](int type, int rowKind, BOOL visible)
    {
        const BarType& definition = BarTypeDefinition(type);
        std::vector<int> first, second, third, commands;
        for (const BarState& state : definition.states)
        {
            commands.push_back(state.command);
            first.push_back(state.first);
            second.push_back(state.second);
            third.push_back(state.third);
        }
        RECT place = row;
        AddFirstBarButton(m_nBarMode, m_nBarSubMode, type, rowKind, static_cast<int>(commands.size()), place,
                          definition.optionA, definition.optionB, kBarButtonStyle, first.data(),
                          second.data(), definition.optionB ? third.data() : nullptr, commands.data(),
                          visible);
    };
    const bool embedded = m_nBarMode == 1;
    const int flags = m_nBarFlags;
    if (embedded && (flags & 0x1000))
        add(0, 2, TRUE);
    if (embedded && (flags & 0x400))
    {
        nextRow();
        add(1, 1, TRUE);
        if (flags & 0x800)
            add(7, 1, FALSE);
    }
    if (flags & 0x80)
    {
        if (!embedded)
            nextRow();
        add(2, 1, FALSE);
    }
    if (flags & 0x20)
    {
        nextRow();
        add(3, 1, FALSE);
    }
    if (flags & 0x40)
    {
        nextRow();
        add(3, 4, FALSE);
    }
    if (flags & 0x10)
    {
        nextRow();
        add(4, 1, FALSE);
    }
    if (flags & 0x100)
    {
        nextRow();
        add(5, 1, FALSE);
    }
    if (flags & 0x200)
    {
        nextRow();
        add(6, 1, FALSE);
    }
    if (m_pMenuButton && (flags & (1 | 2)))
        m_bHasInstrumentBar = TRUE;
}

int CSimpleDialog::PlaceFirstBar(int* leftmost)
{
    if (m_arrFirstBarStates.size() != m_arrFirstBarWidths.size() ||
        m_arrFirstBarStates.size() != m_arrFirstBarButtons.size() || m_hWnd == nullptr)
        return 0;
    if (m_arrFirstBarButtons.size() > 1 && m_arrFirstBarStates[1] == 1)
        return 1;
    RECT client{};
    GetClientRect(&client);
    int x = client.right;
    if (leftmost)
        *leftmost = x;
    int moved = 0;
    bool first = true;
    bool sharedPlaceTaken = false;
    for (size_t type = 0; type < m_arrFirstBarButtons.size(); ++type)
    {
        CWnd* button = m_arrFirstBarButtons[type].get();
        if (button == nullptr || m_arrFirstBarStates[type] != 1)
            continue;
        // Types 2 and 7 share one place: the first shown takes it.
        if (type == 2 || type == 7)
        {
            if (sharedPlaceTaken)
                continue;
            sharedPlaceTaken = true;
        }
        const int width = m_arrFirstBarWidths[type];
        const int left = first ? client.right - width : x - m_nBarButtonGap - width;
        first = false;
        RECT rect{};
        button->GetWindowRect(&rect);
        ScreenToClient(&rect);
        if (rect.left != left)
        {
            button->MoveWindow(left, rect.top, width, rect.bottom - rect.top, TRUE);
            moved = 1;
        }
        x = left;
    }
    if (leftmost)
        *leftmost = x;
    return moved;
}

int CSimpleDialog::PlaceBatteryButton(int right)
{
    CWnd* battery = m_pBatteryButton.get();
    if (battery == nullptr || battery->m_hWnd == nullptr)
        return 0;
    if (m_nBarMode != 0 && m_nBatteryMode != 1)
        return 0;
    if (right == 0)
    {
        right = m_rcCaptionArea.right;
        bool any = false;
        for (size_t type = 0; type < m_arrFirstBarButtons.size(); ++type)
            if (m_arrFirstBarButtons[type] && m_arrFirstBarStates[type] == 1)
            {
                right -= m_arrFirstBarWidths[type] + m_nBarButtonGap;
                any = true;
            }
        if (!any)
            right = m_rcCaptionArea.right + m_nBarButtonGap;
    }
    RECT rect{};
    battery->GetWindowRect(&rect);
    ScreenToClient(&rect);
    const int width = rect.right - rect.left;
    if (rect.right == right)
        return 0;
    battery->MoveWindow(right - width, rect.top, width, rect.bottom - rect.top, TRUE);
    battery->Invalidate(TRUE);
    return 1;
}

int CSimpleDialog::ComputeClientArea(BOOL fromBars)
{
    (void)fromBars;
    RECT area{0, 0, 0, 0};
    RECT bar{};
    int rowHeight = 0;
    int hasDropList = 0;
    if (m_hWnd != nullptr)
        ComputeCaptionBarRects(m_hWnd, &bar, &area, &rowHeight, &hasDropList);
    RECT client{};
    if (m_hWnd != nullptr)
        GetClientRect(&client);
    if (::IsRectEmpty(&area) && m_nBarMode == 0 && !m_arrCaptionIndicators.empty())
        area.right = client.right - (m_pBatteryButton ? m_nBarButtonGap : 0);
    if (area.right < area.left && area.left < client.right)
        area.right = client.right;
    if (area.bottom == area.top)
        area.bottom = area.top + GetDisplayMetrics().GetScaledRowHeight();
    if (::EqualRect(&area, &m_rcCaptionArea))
        return 0;
    m_rcCaptionArea = area;
    return 1;
}

void CSimpleDialog::RelayoutBars(int reason, int x, BOOL redraw)
{
    (void)x;
    int changed = 0;
    if (reason != 0)
    {
        int leftmost = 0;
        changed |= PlaceFirstBar(&leftmost);
        changed |= PlaceBatteryButton(leftmost);
    }
    else
        changed |= PlaceBatteryButton(0);
    const int areaChanged = ComputeClientArea(TRUE);
    if (m_hWnd != nullptr && (changed || (areaChanged && redraw)))
        Invalidate(TRUE);
}

void CSimpleDialog::RelayoutCaption(int kind, BOOL redraw, BOOL onlyIndicator, BOOL keep, BOOL fullRedraw,
                                    BOOL force, BOOL rememberWindow)
{
    (void)kind, (void)onlyIndicator;
    if (rememberWindow)
        g_lastCaptionWindow = m_hWnd;
    const RECT old = m_rcCaptionArea;
    const int moved = ComputeClientArea(TRUE);
    if (!moved && !keep && !force)
        return;
    ComputeClientArea(TRUE);
    if (!redraw && !force)
        return;
    if (m_hWnd == nullptr)
        return;
    if (fullRedraw || force)
        Invalidate(TRUE);
    else
        InvalidateRect(&old, TRUE);
    UpdateWindow();
}

void CSimpleDialog::OnLayoutChanged()
{
    if (m_arrCaptionIndicators.empty())
        return;
    RedrawBars(m_nBarMode, m_nBarSubMode, TRUE, &m_rcCaptionArea);
    if (m_pBatteryButton && m_pBatteryButton->m_hWnd != nullptr)
        m_pBatteryButton->Invalidate(TRUE);
}

void CSimpleDialog::PressBarButton(int barMode, int subMode, int index)
{
    CWnd* button = GetBarButton(barMode, subMode, index, FALSE);
    if (!IsShown(button))
        return;
    g_syntheticPress = TRUE;
    OnBarButton(barMode, subMode, index, FALSE, 0, reinterpret_cast<LPARAM>(button->m_hWnd));
    g_syntheticPress = FALSE;
}

void CSimpleDialog::RedrawBars(int barMode, int subMode, BOOL force, const RECT* rect)
{
    (void)rect;
    if (barMode != m_nBarMode || subMode != m_nBarSubMode)
        return;
    for (auto* list : {&m_arrFirstBarButtons, &m_arrStripButtons})
        for (auto& button : *list)
            if (IsShown(button.get()))
            {
                button->Invalidate(force);
                button->UpdateWindow();
            }
}

void CSimpleDialog::DestroyBars(BOOL keep)
{
    for (auto* list : {&m_arrFirstBarButtons, &m_arrStripButtons})
    {
        for (auto& button : *list)
            if (button && button->m_hWnd != nullptr && ::IsWindow(button->m_hWnd))
                button->DestroyWindow();
        list->clear();
    }
    m_arrFirstBarStates.clear();
    m_arrFirstBarWidths.clear();
    m_arrStripStates.clear();
    m_nFirstBarCount = 0;
    if (!keep && m_pBatteryButton)
    {
        if (m_pBatteryButton->m_hWnd != nullptr && ::IsWindow(m_pBatteryButton->m_hWnd))
            m_pBatteryButton->DestroyWindow();
        m_pBatteryButton.reset();
    }
}

BOOL CSimpleDialog::IsAnyBarButtonBusy() const
{
    for (const auto& button : m_arrFirstBarButtons)
        if (button && button->m_hWnd != nullptr && !::IsWindowEnabled(button->m_hWnd))
            return TRUE;
    return FALSE;
}

void CSimpleDialog::SetBarButtonHighlight(int barMode, int subMode, int index, BOOL on)
{
    auto* button = dynamic_cast<QXCoreIconButton*>(GetBarButton(barMode, subMode, index, FALSE));
    if (button != nullptr)
        button->SetAltFill(on ? 1 : 0);
}

void CSimpleDialog::SetBarButtonCommand(int barMode, int subMode, int index, int command, int state)
{
    auto* button = dynamic_cast<QXCoreIconButton*>(GetBarButton(barMode, subMode, index, FALSE));
    if (button == nullptr)
        return;
    button->SelectCommandById(command, TRUE, FALSE, state, FALSE);
}

int CSimpleDialog::SetBarIcon(int command, int index, int mode)
{
    if (index < 0 || index >= static_cast<int>(m_arrFirstBarButtons.size()) ||
        index >= static_cast<int>(m_arrFirstBarStates.size()))
        return 0;
    const size_t slot = static_cast<size_t>(index);
    auto* button = dynamic_cast<QXCoreIconButton*>(m_arrFirstBarButtons[slot].get());
    if (button == nullptr || button->m_hWnd == nullptr || m_arrFirstBarStates[slot] == -1)
        return 0;
    int changed = 0;
    if (command == 0)
    {
        if (m_arrFirstBarStates[slot] != 1)
            return 0;
        m_arrFirstBarStates[slot] = 0;
        button->ShowWindow(SW_HIDE);
        return 1;
    }
    if (m_arrFirstBarStates[slot] == 0)
    {
        m_arrFirstBarStates[slot] = 1;
        button->ShowWindow(SW_SHOW);
        changed = 1;
    }
    button->SelectCommandById(command, TRUE, FALSE, mode, FALSE);
    return changed;
}

int CSimpleDialog::SwapStripButtons(BOOL first)
{
    if (m_arrStripButtons.size() < 2 || m_arrStripStates.size() < m_arrStripButtons.size())
        return 0;
    CWnd* main = nullptr;
    for (auto& button : m_arrStripButtons)
        if (button && button->m_hWnd != nullptr && button->GetDlgCtrlID() == 61304)
            main = button.get();
    if (main == nullptr)
        return 0;
    if (first && m_arrStripStates[1] == 1)
    {
        m_arrStripStates[1] = 0;
        m_arrStripButtons[1]->ShowWindow(SW_HIDE);
        m_arrStripStates[0] = 1;
        main->ShowWindow(SW_SHOW);
        return 1;
    }
    if (!first && m_arrStripStates[0] == 1)
    {
        m_arrStripStates[0] = 0;
        m_arrStripButtons[0]->ShowWindow(SW_HIDE);
        m_arrStripStates[1] = 1;
        m_arrStripButtons[1]->ShowWindow(SW_SHOW);
        return 1;
    }
    return 0;
}

BOOL CSimpleDialog::IsAnyIndicatorShown(BOOL leftSide) const
{
    (void)leftSide;
    for (const auto& indicator : m_arrCaptionIndicators)
        if (indicator && indicator->m_hWnd != nullptr && ::IsWindowVisible(indicator->m_hWnd))
            return TRUE;
    return FALSE;
}
