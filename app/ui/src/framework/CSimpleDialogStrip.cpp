#include <ui/controls/QXCoreIconButton.h>
#include <ui/framework/CSimpleDialog.h>
#include <ui/layout/DisplayMetrics.h>

int CSimpleDialog::GetCaptionGap() const
{
    return GetDisplayMetrics().GetTwoUnits();
}

void CSimpleDialog::AddStripEntries(int commandId, int icon1, int icon2, int icon3)
{
    if (icon1 == 0 && icon2 == 0 && icon3 == 0)
        return;
    m_arrStripEntries.insert(m_arrStripEntries.end(), {commandId, icon1, icon2, icon3});
    m_arrStripWidths.push_back(0);
    m_arrStripStates.push_back(0);
}

void CSimpleDialog::ResetStrip()
{
    for (auto& button : m_arrStripButtons)
        if (button && button->m_hWnd != nullptr)
            button->DestroyWindow();
    m_arrStripButtons.clear();
    m_nStripCount = static_cast<int>(m_arrStripEntries.size() / 4);
    m_arrStripButtons.resize(static_cast<size_t>(m_nStripCount));
}

CWnd* CSimpleDialog::FindStripButton(int commandId, BOOL includeHidden, int* index)
{
    if (index)
        *index = -1;
    for (size_t i = 0; i < m_arrStripButtons.size(); ++i)
    {
        auto* button = dynamic_cast<QXCoreIconButton*>(m_arrStripButtons[i].get());
        if (button == nullptr || button->m_hWnd == nullptr)
            continue;
        const bool shown = i < m_arrStripStates.size() && m_arrStripStates[i] == 1;
        if (!shown && !includeHidden)
            continue;
        if (button->GetCurrentCommandId() == commandId)
        {
            if (index)
                *index = static_cast<int>(i);
            return button;
        }
    }
    return nullptr;
}

int CSimpleDialog::FitStrip(RECT& rect, BOOL* anyFits)
{
    const int gap = GetCaptionGap();
    int x = rect.left;
    int shown = 0, fitting = 0;
    for (size_t i = 0; i < m_arrStripButtons.size(); ++i)
    {
        if (!m_arrStripButtons[i] || i >= m_arrStripStates.size() || m_arrStripStates[i] != 1)
            continue;
        ++shown;
        int width = i < m_arrStripWidths.size() ? m_arrStripWidths[i] : 0;
        if (width == 0 && m_arrStripButtons[i]->m_hWnd != nullptr)
        {
            RECT placed{};
            m_arrStripButtons[i]->GetWindowRect(&placed);
            width = placed.right - placed.left;
        }
        if (x + gap + width + gap < rect.right)
        {
            ++fitting;
            x += gap + width;
        }
    }
    if (fitting == 0)
        return 0;
    if (anyFits)
        *anyFits = TRUE;
    if (fitting == shown)
    {
        rect.left = x;
        return gap;
    }
    rect.left = rect.right;
    return 0;
}
