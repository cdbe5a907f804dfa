// The bar row of the core dialog: the id lists of the bar controls, the
// arrangement of buttons and texts from the right edge leftwards, fitting
// the bottom row to the dialog, the caption text brushes and the icons of
// the commands a bar button may carry.
#include <algorithm>
#include <cstdlib>
#include <platform/Gdi.h>
#include <platform/Window.h>
#include <ui/core/QXCoreSimpleDialog.h>
#include <wctype.h>

namespace
{
bool IsWindowOfClass(HWND window, const wchar_t* name)
{
    wchar_t buffer[64] = {};
    return window != nullptr && ::GetClassNameW(window, buffer, 64) > 0 && ::wcscasecmp(buffer, name) == 0;
}

bool IsBarText(int id)
{
    return id == 5006 || id == 5007 || id == 5008;
}

struct CommandIcons
{
    int command;
    int normal, pressed, disabled;
};

constexpr CommandIcons kCommandIcons[] = {
    {1083, 1847, 1848, 1849},     {1096, 1844, 1845, 1846},  {1202, 1059, 1060, 1104},
    {9207, 1059, 1060, 1104},     {1413, 1061, 1062, 1121},  {1573, 1078, 1079, 1118},
    {1574, 1053, 1054, 1093},     {1608, 1076, 1077, 1114},  {1644, 1057, 1058, 1095},
    {5572, 1057, 1058, 1095},     {8073, 1057, 1058, 1095},  {8076, 1057, 1058, 1095},
    {2022, 1055, 1056, 1092},     {2322, 1055, 1056, 1092},  {2677, 1071, 1072, 1115},
    {3555, 1063, 1064, 1122},     {3820, 1082, 1083, 1102},  {4566, 1087, 1088, 1116},
    {5084, 1067, 1068, 1120},     {5107, 1096, 1097, 1098},  {5573, 1069, 1070, 1094},
    {9208, 1069, 1070, 1094},     {11479, 2110, 2111, 2112}, {11623, 2116, 2117, 2118},
    {11665, 2113, 2114, 2115},    {12816, 1471, 1473, 2285}, {12817, 1472, 1474, 1475},
    {15141, 1586, 1587, 1588},    {15673, 2324, 2325, 2324}, {9204, 1065, 1066, 1117},
    {9209, 1085, 1086, 1119},     {9229, 1105, 1106, 1107},  {9230, 1108, 1109, 1110},
    {9231, 1111, 1112, 1113},     {9238, 1310, 1311, 1312},  {9246, 1837, 1838, 1839},
    {9252, 2133, 2134, 2135},     {9345, 1398, 1399, 1400},  {9346, 1401, 1402, 1403},
    {9716, 1853, 1854, 1855},     {9745, 1884, 1885, 1886},  {9746, 1887, 1888, 1889},
    {9906, 1901, 1902, 1903},     {9941, 1911, 1913, 1912},  {10078, 1929, 1930, 1931},
    {10079, 1932, 1933, 1934},    {10586, 1979, 1980, 1981}, {10658, 2003, 2004, 2005},
    {11384, 2083, 2084, 2085},    {15140, 1583, 1584, 1585}, {15146, 2231, 2232, 2233},
    {15674, 15675, 15676, 15675},
};
} // namespace

void QXCoreSimpleDialog::GetBarIdList(int* ids, int count, int kind, UINT replaceId, BOOL withTexts,
                                      BOOL noMenuButton)
{
    if (ids == nullptr || count <= 0)
        return;
    std::vector<int> sequence;
    const std::vector<int> base{5013, 2, 5000, 5001, 5002, replaceId == 5010 ? 5010 : 5003, 5004, 5005};
    switch (kind)
    {
    case 0:
        sequence = {5006, 5007, 5008, 5011};
        break;
    case 2:
    case 4:
        sequence = {2, 5005, 5013, 5004, 5000, 5001, 5002, 5003};
        if (kind == 4)
            sequence.push_back(5012);
        break;
    case 1:
        sequence = base;
        break;
    case 3:
        sequence = base;
        sequence.push_back(5009);
        break;
    case 5:
        sequence = base;
        sequence.insert(sequence.end(), {5006, 5007, 5008});
        break;
    case 6:
        sequence = base;
        if (withTexts)
            sequence.insert(sequence.end(), {5006, 5007, replaceId != 0 ? 0 : 5008});
        else
            sequence.insert(sequence.end(), {0, 0, 0});
        sequence.insert(sequence.end(), {5009, 5010, 5011, noMenuButton ? 0 : 5012});
        break;
    default:
        return;
    }
    const int n = std::min<int>(count, static_cast<int>(sequence.size()));
    std::copy_n(sequence.begin(), n, ids);
}

void QXCoreSimpleDialog::ArrangeBarControls(int yOffset)
{
    int ids[11] = {};
    GetBarIdList(ids, 11, 5, 0, TRUE, FALSE);
    std::vector<int> list;
    for (int id : ids)
    {
        CWnd* control = GetDlgItem(id);
        if (control == nullptr)
            continue;
        if ((id == 5002 || id == 5003) && !control->IsWindowVisible())
            continue;
        list.push_back(id);
    }
    if (!list.empty())
        ArrangeBar(list, yOffset);
}

void QXCoreSimpleDialog::ArrangeBar(std::vector<int>& list, int yOffset)
{
    BarRowCursor top, bottom;
    const auto phase = [&](bool texts)
    {
        for (;;)
        {
            const auto isCandidate = [texts](int id)
            {
                const bool textLike = IsBarText(id) || id == 5010 || id == 5011;
                return id != 0 && textLike == texts;
            };
            int topId = 0, bottomId = 0;
            PickRightmostBarControls(list, yOffset, isCandidate, &topId, &bottomId);
            if (topId == 0 && bottomId == 0)
                return;
            if (topId != 0)
                PlaceTopRowControl(topId, top);
            if (bottomId != 0)
                PlaceBottomRowControl(bottomId, bottom, yOffset);
            std::replace(list.begin(), list.end(), topId, 0);
            if (bottomId != 0)
                std::replace(list.begin(), list.end(), bottomId, 0);
        }
    };
    phase(false);
    phase(true);

    if (m_nScreenMode == 2 && m_bAltBarLayout && m_nIDTemplate == 205)
        if (CWnd* cancel = GetDlgItem(IDCANCEL))
        {
            RECT r{};
            cancel->GetWindowRect(&r);
            ScreenToClient(&r);
            r.left = 0;
            PlaceLeftOfRect(5007, &r);
            PlaceLeftOfRect(5006, &r);
        }
}

void QXCoreSimpleDialog::PickRightmostBarControls(std::vector<int>& list, int yOffset,
                                                  const std::function<bool(int)>& isCandidate, int* topId,
                                                  int* bottomId)
{
    *topId = 0;
    *bottomId = 0;
    LONG topLeft = 0, bottomLeft = 0;
    for (int& id : list)
    {
        if (id == 0 || !isCandidate(id))
            continue;
        CWnd* control = GetDlgItem(id);
        if (control == nullptr)
        {
            id = 0;
            continue;
        }
        RECT r{};
        control->GetWindowRect(&r);
        ScreenToClient(&r);
        const bool inTop = yOffset + r.top < m_nPixelUnit + m_nRowHeight;
        int& picked = inTop ? *topId : *bottomId;
        LONG& pickedLeft = inTop ? topLeft : bottomLeft;
        if (picked == 0 || r.left >= pickedLeft)
        {
            picked = id;
            pickedLeft = r.left;
        }
    }
}

void QXCoreSimpleDialog::PlaceTopRowControl(int id, BarRowCursor& row)
{
    // These texts keep the place their screen gave them.
    if (m_bAltBarLayout &&
        (((id == 5006 || id == 5007) && m_nIDTemplate == 205) || (id == 5008 && m_nIDTemplate == 638)))
        return;
    PlaceRowControl(id, row, 0);
}

void QXCoreSimpleDialog::PlaceBottomRowControl(int id, BarRowCursor& row, int yOffset)
{
    if (m_bAltBarLayout &&
        (((id == 5006 || id == 5007) && m_nIDTemplate == 205) || (id == 5008 && m_nIDTemplate == 638)))
        return;
    // The bottom row of that template is laid out by its screen.
    if (!m_bAltBarLayout && m_nIDTemplate == 638)
        return;
    PlaceRowControl(id, row, yOffset);
}

void QXCoreSimpleDialog::PlaceRowControl(int id, BarRowCursor& row, int yOffset)
{
    CWnd* control = GetDlgItem(id);
    if (control == nullptr)
        return;
    RECT r{};
    control->GetWindowRect(&r);
    ScreenToClient(&r);
    r.top += yOffset;
    r.bottom += yOffset;
    const int width = r.right - r.left, height = r.bottom - r.top;
    const int W = m_nBarButtonWidth, H = m_nRowHeight, G = m_nBarButtonGap;
    if (!IsBarText(id))
    {
        if (r.left < 0)
        {
            control->MoveWindow(r.left, r.top, W, H, FALSE);
            if (row.centre < 0)
                row.centre = r.top + H / 2;
            return;
        }
        const int right = row.x != 0 ? row.x - G : r.right;
        const int left = right - W;
        control->MoveWindow(left, r.top, W, H, FALSE);
        if (row.centre < 0)
            row.centre = r.top + H / 2;
        row.x = left;
        return;
    }
    const int centre = row.centre < 0 ? H / 2 : row.centre;
    int left = r.left;
    if (r.left >= 0 && row.x != 0)
        left = row.x - W / 10 - width;
    control->MoveWindow(left, centre - height / 2, width, height, FALSE);
    if (r.left >= 0)
        row.x = left;
}

void QXCoreSimpleDialog::PlaceLeftOfRect(int id, RECT* rect)
{
    CWnd* control = GetDlgItem(id);
    if (control == nullptr || rect == nullptr)
        return;
    RECT r{};
    control->GetWindowRect(&r);
    ScreenToClient(&r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    const int W = m_nBarButtonWidth, H = m_nRowHeight;
    int right = 0, top = 0;
    if (rect->left != 0)
    {
        right = rect->left - W / 5;
        top = rect->top;
    }
    else
    {
        right = rect->right - W / 10;
        top = H / 5;
    }
    control->MoveWindow(right - width, top, width, height, TRUE);
    *rect = RECT{right - width, top, right, top + height};
}

BOOL QXCoreSimpleDialog::StoreCaptionBarHeight()
{
    RECT bar{}, text{};
    int rowHeight = 0, hasDropList = 0;
    if (!ComputeCaptionBarRects(m_hWnd, &bar, &text, &rowHeight, &hasDropList))
        return FALSE;
    m_nCaptionBarHeight = bar.bottom - bar.top;
    return TRUE;
}

void QXCoreSimpleDialog::PrepareBarButtons()
{
    int ids[15] = {};
    GetBarIdList(ids, 15, 6, 0, TRUE, FALSE);
    for (int id : ids)
        if (id < 5006 || id > 5011)
            PrepareBarButton(static_cast<UINT>(id));
}

void QXCoreSimpleDialog::InitCaptionBrushes()
{
    for (HBRUSH brush : m_pCaptionBrushes)
        if (brush != nullptr)
            ::DeleteObject(brush);
    m_pCaptionBrushes.clear();
    m_pCaptionBrushIds.clear();
    int count = 0;
    for (int id : {5006, 5007, 5008, 5011})
        if (GetDlgItem(id) != nullptr)
        {
            m_pCaptionBrushIds.push_back(static_cast<UINT>(id));
            ++count;
        }
    if (m_nCaptionStyle == 2)
    {
        if (count == 0)
        {
            m_pCaptionBrushIds.clear();
        }
        else
        {
            count = 1;
            m_pCaptionBrushIds.assign(1, 0);
            m_pCaptionBrushes.assign(1, ::CreateSolidBrush(::GetSysColor(COLOR_ACTIVECAPTION)));
        }
    }
    else
    {
        m_pCaptionBrushes.assign(static_cast<size_t>(count), nullptr);
    }
    m_nCaptionBrushCount = count;
}

HBRUSH QXCoreSimpleDialog::GetCaptionTextBrush(UINT id) const
{
    HBRUSH none = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    if (m_nCaptionBrushCount == 0 || m_pCaptionBrushIds.empty() || m_pCaptionBrushes.empty())
        return none;
    if (m_nCaptionStyle == 2)
        return m_pCaptionBrushes[0] != nullptr ? m_pCaptionBrushes[0] : none;
    const size_t count = std::min(m_pCaptionBrushIds.size(), m_pCaptionBrushes.size());
    for (size_t i = 0; i < count; ++i)
        if (m_pCaptionBrushIds[i] == id)
            return m_pCaptionBrushes[i] != nullptr ? m_pCaptionBrushes[i] : none;
    return none;
}

BOOL QXCoreSimpleDialog::GetCommandIconIds(const CString& commandText, int* normal, int* pressed,
                                           int* disabled, int* commandId)
{
    // The command id as an 8-bit decimal text of at most 255 characters;
    // anything that is not a number reads as 0, which no command has.
    std::string narrow;
    for (int i = 0; i < commandText.GetLength() && narrow.size() < 255; ++i)
    {
        const wchar_t ch = commandText[i];
        narrow.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
    }
    const int number = std::atoi(narrow.c_str());
    for (const CommandIcons& entry : kCommandIcons)
        if (entry.command == number)
        {
            if (normal)
                *normal = entry.normal;
            if (pressed)
                *pressed = entry.pressed;
            if (disabled)
                *disabled = entry.disabled;
            if (commandId)
                *commandId = number;
            return TRUE;
        }
    if (commandId)
        *commandId = 0;
    return FALSE;
}

void QXCoreSimpleDialog::StoreCaptionArguments(int value1, int value2, int flags)
{
    if (m_bCaptionArgumentsStored)
        return;
    m_bCaptionArgumentsStored = TRUE;
    m_nCaptionArgument1 = value1;
    m_nCaptionArgument2 = value2;
    m_nCaptionArgumentFlags = flags;
}

BOOL QXCoreSimpleDialog::StoreTitleIconRequest(int state, int value1, int value2)
{
    if (m_nDialogKind != 0)
        return FALSE;
    if (value1 != 0 || value2 != 0)
    {
        m_nTitleIconValue1 = value1;
        m_nTitleIconValue2 = value2;
    }
    if (state == -1)
        return TRUE;
    m_nTitleIconState = state;
    return FALSE;
}

void QXCoreSimpleDialog::FitBarToDialog(HWND dialog, const int* excludedIds, int excludedCount,
                                        UINT replaceId, UINT templateId)
{
    if (dialog == nullptr)
        return;
    int ids[8] = {};
    GetBarIdList(ids, 8, 1, replaceId, FALSE, FALSE);
    struct Counted
    {
        int id;
        HWND window;
        RECT rect;
    };
    std::vector<Counted> counted;
    for (int id : ids)
    {
        if (excludedIds != nullptr && std::find(excludedIds, excludedIds + std::max(excludedCount, 0), id) !=
                                          excludedIds + std::max(excludedCount, 0))
            continue;
        HWND window = ::GetDlgItem(dialog, id);
        if (!IsWindowOfClass(window, L"button") && !(id == 5010 && IsWindowOfClass(window, L"combobox")))
            continue;
        RECT r{};
        ::GetWindowRect(window, &r);
        POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        ::ScreenToClient(dialog, &corners[0]);
        ::ScreenToClient(dialog, &corners[1]);
        counted.push_back({id, window, RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y}});
    }
    if (counted.empty())
        return;

    int maxRight = INT32_MIN, minTop = INT32_MAX, height = 0, firstWidth = 0;
    for (const Counted& c : counted)
    {
        maxRight = std::max<int>(maxRight, c.rect.right);
        minTop = std::min<int>(minTop, c.rect.top);
        height = c.rect.bottom - c.rect.top;
    }
    for (int id : {5013, 2, 5004, 5005})
    {
        auto it = std::find_if(counted.begin(), counted.end(), [id](const Counted& c) { return c.id == id; });
        if (it != counted.end())
        {
            firstWidth = it->rect.right - it->rect.left;
            break;
        }
    }

    RECT client{};
    ::GetClientRect(dialog, &client);
    const int unit = m_nPixelUnit;
    int d = maxRight - client.right;
    if (d < -10)
    {
        // Only some screens let the row move right, and only with room to spare.
        if ((m_nBarFitMode == 2 || m_nBarFitMode == 4) && -d > 75)
            d = firstWidth / 3 + d + 6;
        else
            d = 0;
    }
    int e = 0;
    if (minTop >= 1 && minTop > height)
        e = std::min(0, 2 * unit - minTop + height);
    else if (minTop > 0 && minTop < height)
        e = -minTop;
    const int shift = d + 2 * unit;
    if (shift == 0 && e == 0)
        return;
    for (const Counted& c : counted)
    {
        int left = c.rect.left - shift;
        if (left < 10 * unit)
            left = 0;
        ::MoveWindow(c.window, left, c.rect.top + e, c.rect.right - c.rect.left, c.rect.bottom - c.rect.top,
                     TRUE);
    }
    if (m_nScreenMode == 2 && templateId == 638)
    {
        HWND cancel = ::GetDlgItem(dialog, IDCANCEL);
        HWND list = ::GetDlgItem(dialog, 5010);
        if (cancel != nullptr && IsWindowOfClass(list, L"combobox"))
        {
            RECT c{}, l{};
            ::GetWindowRect(cancel, &c);
            ::GetWindowRect(list, &l);
            POINT cancelTop{c.left, c.top}, listCorner{l.left, l.top};
            ::ScreenToClient(dialog, &cancelTop);
            ::ScreenToClient(dialog, &listCorner);
            const int listHeight = l.bottom - l.top;
            const int bottom = cancelTop.y - 4 * unit;
            ::MoveWindow(list, listCorner.x, bottom - listHeight, l.right - l.left, listHeight, TRUE);
        }
    }
}
