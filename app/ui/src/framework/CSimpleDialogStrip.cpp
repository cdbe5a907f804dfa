#include <core/instruments/DeviceManager.h>
#include <core/instruments/InstrumentSelection.h>
#include <ui/controls/CEButtonDlgBar.h>
#include <ui/controls/CELightIconBtnSimpleDlg.h>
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

namespace
{
constexpr int kInstrumentStatusCommand = 61311;
constexpr int kHybridStatusCommand = 61304;
} // namespace

void CSimpleDialog::SetStripIcons61304(CWnd* button)
{
    auto* icons = dynamic_cast<QXCoreIconButton*>(button);
    if (icons == nullptr)
        return;
    static const int first[6] = {2288, 2292, 2294, 2302, 2303, 2304};
    static const int firstPressed[6] = {2289, 2293, 2295, 2305, 2306, 2307};
    static const int second[6] = {2290, 2300, 2298, 2308, 2309, 2310};
    static const int secondPressed[6] = {2291, 2301, 2299, 2311, 2312, 2313};
    icons->SetVariantIcons(first, firstPressed, 6, second, secondPressed, 6, 0);
}

void CSimpleDialog::CreateIconStrip(RECT& rect)
{
    if (m_hWnd == nullptr)
        return;
    const int gap = GetCaptionGap();
    const bool hybrid = DeviceManager::Instance().IsHybridMode() && !m_bSingleInstrument;
    // A plain child screen keeps every button, room or not.
    const bool mayStop = !(GetParent() != nullptr && !IsDialogKind(1) && !IsDialogKind(2));
    const int firstWidth = GetDisplayMetrics().GetScaledRowHeight();
    ResetStrip();
    m_arrStripWidths.assign(static_cast<size_t>(m_nStripCount), 0);
    m_arrStripStates.assign(static_cast<size_t>(m_nStripCount), 0);
    int x = rect.left + gap;
    int right = rect.left;
    bool roomChecked = false;
    CEButtonDlgBar* statusButton = nullptr;
    for (int i = 0; i < m_nStripCount; ++i)
    {
        const int* entry = &m_arrStripEntries[static_cast<size_t>(i) * 4];
        const int command = entry[0];
        if (command != kInstrumentStatusCommand && !roomChecked)
        {
            roomChecked = true;
            if (mayStop && rect.right < x + firstWidth)
                break;
        }
        auto button = std::make_unique<CEButtonDlgBar>();
        const int width = button->m_icon_cx;
        const int height = button->m_icon_cy;
        const RECT place{x, rect.top, x + width, rect.top + height};
        if (!button->Create(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, place, this,
                            static_cast<UINT>(command)))
            break;
        if (command == kInstrumentStatusCommand)
        {
            // One button for the link and the instrument's states.
            const int commands[6] = {61311, 61310, 61309, 61314, 61313, 61312};
            const int normal[6] = {entry[1], 2336, 2332, 2326, 2334, 2330};
            const int pressed[6] = {entry[2], 2337, 2333, 2327, 2335, 2331};
            button->SetCommands(6, normal, pressed, commands, width, height, 1, 1, 0, nullptr, 0, 0);
            statusButton = button.get();
        }
        else
        {
            button->SetCommands(1, &entry[1], &entry[2], &entry[0], width, height, 1, 1,
                                entry[3] != 0 ? 1 : 0, entry[3] != 0 ? &entry[3] : nullptr, 0, 0);
            if (command == kHybridStatusCommand)
                SetStripIcons61304(button.get());
        }
        // The screen's icon logic shows the others when they apply.
        bool shown = false;
        if (command == kHybridStatusCommand)
            shown = hybrid;
        else if (command == kInstrumentStatusCommand)
            shown = !hybrid;
        if (!shown)
            button->ShowWindow(SW_HIDE);
        m_arrStripWidths[static_cast<size_t>(i)] = width;
        m_arrStripStates[static_cast<size_t>(i)] = shown ? 1 : 0;
        right = x + width;
        if (command != kInstrumentStatusCommand)
            x += width + gap;
        m_arrStripButtons[static_cast<size_t>(i)] = std::move(button);
    }
    if (statusButton != nullptr && InstrumentSelection::Current().IsTotalStationMode())
        statusButton->SelectCommandById(61314, TRUE, FALSE, 0, FALSE);
    rect.right = right;
    m_nStripRight = right;
}

void CSimpleDialog::HighlightStripButton(int commandId)
{
    bool found = false;
    for (auto& slot : m_arrStripButtons)
    {
        auto* button = dynamic_cast<QXCoreIconButton*>(slot.get());
        if (button == nullptr || button->m_hWnd == nullptr)
            continue;
        const bool wanted = !found && commandId != 0 && button->GetCurrentCommandId() == commandId;
        found = found || wanted;
        button->SetAltFill(wanted ? 1 : 0);
    }
}

void CSimpleDialog::GetCaptionLeftInset(int* x)
{
    if (x == nullptr)
        return;
    if (m_pMenuButton && m_pMenuButton->m_hWnd != nullptr)
    {
        RECT button{};
        m_pMenuButton->GetWindowRect(&button);
        ScreenToClient(&button);
        *x = button.right + GetCaptionGap();
    }
}

BOOL CSimpleDialog::CreateMenuButton(const RECT& rect)
{
    if (m_hWnd == nullptr)
        return FALSE;
    if (m_pMenuButton && m_pMenuButton->m_hWnd != nullptr)
        m_pMenuButton->DestroyWindow();
    m_pMenuButton.reset();
    auto button = std::make_unique<CELightIconBtnSimpleDlg>();
    if (!button->Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, this, kMenuButtonCommand))
        return FALSE;
    const int size = GetDisplayMetrics().GetScaledRowHeight();
    button->SetIcons(1266, 1267, 0, size, size);
    button->MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
    m_pMenuButton = std::move(button);
    BuildScreenMenu(4, 0);
    return TRUE;
}
