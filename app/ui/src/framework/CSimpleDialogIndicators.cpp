#include <algorithm>
#include <ui/controls/CaptionIndicator.h>
#include <ui/framework/CSimpleDialog.h>
#include <ui/framework/CaptionItemVisibility.h>
#include <ui/layout/DisplayMetrics.h>

namespace
{
constexpr int kMaxIndicators = 10;
constexpr UINT kIndicatorControlId = 0xFFFF;
} // namespace

CaptionIndicator* CSimpleDialog::GetIndicator(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_arrCaptionIndicators.size()))
        return nullptr;
    return dynamic_cast<CaptionIndicator*>(m_arrCaptionIndicators[static_cast<size_t>(index)].get());
}

void CSimpleDialog::RemoveIndicator(int index)
{
    if (index < 0 || index >= static_cast<int>(m_arrCaptionIndicators.size()))
        return;
    auto& slot = m_arrCaptionIndicators[static_cast<size_t>(index)];
    if (!slot)
        return;
    if (slot->m_hWnd != nullptr)
        slot->DestroyWindow();
    slot.reset();
    for (auto* order : {&m_arrLeftOrder, &m_arrRightOrder})
        order->erase(std::remove(order->begin(), order->end(), index), order->end());
    m_bCaptionLayoutChanged = TRUE;
}

int CSimpleDialog::AddCaptionIndicator(int index, int rowKind, const int* iconIds, int count,
                                       const int* iconIds2, int count2, int period, int extra, BOOL leftSide)
{
    (void)rowKind; // every caption row holds square items of the row height
    if (index < 0 || index >= kMaxIndicators || iconIds == nullptr || iconIds2 == nullptr || count <= 0 ||
        count != count2)
        return -1;
    const int size = GetDisplayMetrics().GetScaledRowHeight();
    auto indicator = std::make_unique<CaptionIndicator>(size, size);
    auto forget = [](std::vector<int>& order, int i)
    { order.erase(std::remove(order.begin(), order.end(), i), order.end()); };
    const size_t slot = static_cast<size_t>(index);
    if (m_arrCaptionIndicators.size() <= slot)
        m_arrCaptionIndicators.resize(slot + 1);
    if (m_arrCaptionIndicators[slot])
    {
        if (m_arrCaptionIndicators[slot]->m_hWnd != nullptr)
            m_arrCaptionIndicators[slot]->DestroyWindow();
        m_arrCaptionIndicators[slot].reset();
    }
    forget(m_arrLeftOrder, index);
    forget(m_arrRightOrder, index);
    m_arrLeftOrder.push_back(index);
    m_arrRightOrder.push_back(index);
    indicator->m_nSide = leftSide ? -1 : 1;
    if (m_hWnd != nullptr)
    {
        if (!indicator->Create(L"", WS_CHILD | WS_VISIBLE, indicator->m_rect, this, kIndicatorControlId))
        {
            forget(m_arrLeftOrder, index);
            forget(m_arrRightOrder, index);
            return -1;
        }
        indicator->ShowWindow(SW_HIDE);
    }
    indicator->SetIcons(iconIds, count, iconIds2, count2, period, extra);
    indicator->m_nVisibility = CAPTION_ITEM_HIDDEN;
    m_arrCaptionIndicators[slot] = std::move(indicator);
    m_bCaptionLayoutChanged = TRUE;
    return index;
}

int CSimpleDialog::LayoutIndicators(int kind, RECT& rect, int onlyIndex, BOOL doLeft, BOOL leftOnly,
                                    BOOL force)
{
    if (m_arrCaptionIndicators.empty() || rect.left == rect.right)
        return 0;
    const int gap = GetCaptionGap();
    int left = rect.left + gap;
    int right = rect.right - gap;
    int moved = 0;
    auto place = [&](CaptionIndicator& indicator, int bit)
    {
        const int width = indicator.m_rect.right - indicator.m_rect.left;
        const int height = indicator.m_rect.bottom - indicator.m_rect.top;
        const int x = indicator.m_nSide > 0 ? right - width : left;
        if (x != indicator.m_rect.left || indicator.m_bNeedsPosition)
        {
            indicator.m_bNeedsPosition = FALSE;
            indicator.m_rect = RECT{x, rect.top, x + width, rect.top + height};
            if (indicator.m_hWnd != nullptr)
                indicator.SetWindowPos(nullptr, x, rect.top, 0, 0,
                                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            moved |= bit;
        }
        if (indicator.m_nSide > 0)
            right -= width + gap;
        else
            left += width + gap;
    };
    auto visit = [&](int index, int bit)
    {
        CaptionIndicator* indicator = GetIndicator(index);
        if (indicator == nullptr || indicator->m_nSide == 0 ||
            !(indicator->HasIcons() || indicator->m_bForcedVisible))
            return;
        const bool shown = indicator->m_nVisibility == CAPTION_ITEM_SHOWN;
        if (onlyIndex != -1 && index != onlyIndex)
        {
            // Others only keep their places.
            if (shown)
            {
                const int before = indicator->m_rect.left;
                place(*indicator, bit);
                if (indicator->m_rect.left != before)
                {
                    indicator->m_bPendingMove = TRUE;
                    if (indicator->m_hWnd != nullptr)
                        indicator->Invalidate(TRUE);
                }
            }
            return;
        }
        if (kind == 1 || kind == 5)
        {
            if (shown && indicator->m_nSide > 0 && !force)
                SetItemVisibility(indicator->m_nVisibility, kind, indicator, FALSE);
            else if (shown)
                place(*indicator, bit);
        }
        else if (kind == 2)
        {
            if (indicator->m_nVisibility == CAPTION_ITEM_HIDDEN ||
                indicator->m_nVisibility == CAPTION_ITEM_NO_ROOM)
            {
                SetItemVisibility(indicator->m_nVisibility, 2, indicator, TRUE);
                place(*indicator, bit);
            }
            else if (shown && (indicator->m_nSide < 0 || force))
                place(*indicator, bit);
        }
    };
    if (doLeft)
        for (int index : m_arrLeftOrder)
            if (GetIndicator(index) && GetIndicator(index)->m_nSide < 0)
                visit(index, 1);
    if (!leftOnly)
        for (auto it = m_arrRightOrder.rbegin(); it != m_arrRightOrder.rend(); ++it)
            if (GetIndicator(*it) && GetIndicator(*it)->m_nSide > 0)
                visit(*it, 2);
    return moved;
}

void CSimpleDialog::RepositionIndicators(BOOL force, const RECT& rect)
{
    (void)rect; // the places were worked out inside the caption already
    for (auto& slot : m_arrCaptionIndicators)
    {
        auto* indicator = dynamic_cast<CaptionIndicator*>(slot.get());
        if (indicator == nullptr || indicator->m_hWnd == nullptr ||
            indicator->m_nVisibility != CAPTION_ITEM_SHOWN ||
            !(indicator->HasIcons() || indicator->m_bForcedVisible))
            continue;
        const BOOL move = force || indicator->m_bPendingMove;
        indicator->m_bPendingMove = FALSE;
        RECT now{};
        indicator->GetWindowRect(&now);
        ScreenToClient(&now);
        if (move || now.left != indicator->m_rect.left || now.top != indicator->m_rect.top)
            indicator->SetWindowPos(nullptr, indicator->m_rect.left, indicator->m_rect.top, 0, 0,
                                    SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}
