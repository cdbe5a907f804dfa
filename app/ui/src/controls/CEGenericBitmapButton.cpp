#include <map>
#include <mutex>
#include <platform/ResourcesModule.h>
#include <platform/framework/WinApp.h>
#include <tuple>
#include <ui/controls/CEGenericBitmapButton.h>
#include <ui/layout/DisplayMetrics.h>

namespace
{
constexpr int kDefaultIcon = 1003;

// Icons live as long as the program: buttons come and go, their pictures stay.
std::map<std::tuple<int, int, int>, HICON>& IconCache()
{
    static auto* cache = new std::map<std::tuple<int, int, int>, HICON>();
    return *cache;
}
std::mutex g_cacheLock;
} // namespace

CEGenericBitmapButton::CEGenericBitmapButton()
{
    const DisplayMetrics& metrics = GetDisplayMetrics();
    const int unit = metrics.Unit() > 0 ? metrics.Unit() : 1;
    m_multi_line = 1;
    m_fit_slack = unit;
    m_number_gap = 2 * unit;
    m_icon_cx = 32 * unit;
    m_icon_cy = 32 * unit;
    m_frame_margin = 2 * unit;
    m_frame_cx = m_icon_cx + 2 * m_frame_margin;
    m_frame_cy = m_icon_cy + 2 * m_frame_margin;
}

HICON CEGenericBitmapButton::CachedIcon(int iconId, int cx, int cy)
{
    if (iconId <= 0)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_cacheLock);
    auto key = std::make_tuple(iconId, cx, cy);
    auto found = IconCache().find(key);
    if (found != IconCache().end())
        return found->second;
    HICON icon = LoadResourceIcon(AfxGetResourceHandle(), static_cast<unsigned>(iconId), cx, cy);
    if (icon != nullptr)
        IconCache().emplace(key, icon);
    return icon;
}

HICON CEGenericBitmapButton::LoadEntryIcon(int iconId)
{
    HICON icon = CachedIcon(iconId, m_icon_cx, m_icon_cy);
    if (icon == nullptr)
        icon = CachedIcon(kDefaultIcon, m_icon_cx, m_icon_cy);
    return icon;
}
