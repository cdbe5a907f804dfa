// The level bubble of a tilt-sensing GNSS pole: the tilt of the last reading
// as a dot between two circles, scaled so that the scale radius stands for
// the tilt at which the pole tip moves the receiver's tilt tolerance.
#include <cmath>
#include <core/data/Data.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/job/Job.h>
#include <core/util/Conversions.h>
#include <view/ZyvantView.h>

LevelBubbleState LevelBubble;

namespace
{
GPSDriverController* ReadyReceiver()
{
    DeviceManager& devices = DeviceManager::Instance();
    if (!devices.HasGPSController())
        return nullptr;
    GPSDriverController* gps = devices.GetGPSController();
    return gps->HasDriver() ? gps : nullptr;
}
} // namespace

bool CZyvantView::IsBubbleAllowed() const
{
    return m_routine != 7 || (m_job != nullptr && m_job->auto_type == 2);
}

bool CZyvantView::IsPoleLevel(bool inner) const
{
    if (m_job != nullptr && m_job->IsTiltCorrectionActive() && m_data != nullptr)
    {
        if (!inner)
            return true;
        const int status = static_cast<int>(static_cast<double>(m_data->TiltStatus));
        if (status == 6 || status == 1)
            return false;
        const double tiltX = m_data->TiltX;
        const double tiltY = m_data->TiltY;
        GPSDriverController* gps = ReadyReceiver();
        const double incline = gps != nullptr ? gps->GetGPSControllerSettings().tol_incline : 0.0;
        return tiltX * tiltX + tiltY * tiltY <= incline * incline;
    }
    if (ReadyReceiver() == nullptr)
        return true;
    return !inner;
}

void CZyvantView::UpdateLevelBubble(bool gnss)
{
    if (m_data == nullptr)
        return;
    const Data& hub = *m_data;
    const double tiltX = hub.TiltX;
    const double tiltY = hub.TiltY;
    if (tiltX == -M_PI || tiltX == -3.15 || !std::isfinite(tiltX) || !std::isfinite(tiltY) ||
        !hub.IsTiltStatusChecked())
    {
        LevelBubble.display = 0;
        LevelBubble.colour = 0;
        return;
    }
    GPSDriverController* gps = ReadyReceiver();
    if (gps == nullptr)
        return;
    if (LevelBubble.enabled == 0)
    {
        if (!IsBubbleAllowed())
            return;
        LevelBubble.enabled = 1;
    }
    // The bubble shows while a routine owns the main screen and its bar.
    if (m_routine == 0)
        return;
    LevelBubble.display = 1;
    LevelBubble.colour = 2;

    const double tolerance = gps->GetGPSControllerSettings().tol_tilt;
    const int unit = m_job != nullptr ? m_job->is_metric : 1;
    double rodHeight =
        gnss ? MetersToFeet(gps->GetGPSControllerSettings().m_antenna.UserEnteredARPToGround(), unit) : 0.0;
    if (rodHeight == 0.0)
        rodHeight = 1e-6;
    if (LevelBubble.recompute || tolerance != LevelBubble.cachedTolerance ||
        rodHeight != LevelBubble.cachedRodHeight)
    {
        LevelBubble.recompute = false;
        LevelBubble.cachedTolerance = tolerance;
        LevelBubble.cachedRodHeight = rodHeight;
        const double metres = FeetToMeters(rodHeight, unit);
        const double angle = 2.0 * std::atan(tolerance / metres);
        LevelBubble.scale = angle > 0.0 ? LevelBubble.scaleRadius / angle : 0.0;
    }
    auto clamp = [](double value, int32_t limit)
    {
        const double whole = std::trunc(value);
        if (std::fabs(whole) > limit)
            return whole < 0 ? -limit : limit;
        return static_cast<int32_t>(whole);
    };
    LevelBubble.x = clamp(LevelBubble.scale * tiltX, LevelBubble.outerRadius);
    LevelBubble.y = clamp(LevelBubble.scale * tiltY, LevelBubble.outerRadius);
    const int64_t squared = static_cast<int64_t>(LevelBubble.x) * LevelBubble.x +
                            static_cast<int64_t>(LevelBubble.y) * LevelBubble.y;
    if (squared > static_cast<int64_t>(LevelBubble.innerRadius) * LevelBubble.innerRadius)
        LevelBubble.colour = 1;
    if (squared > static_cast<int64_t>(LevelBubble.outerRadius) * LevelBubble.outerRadius)
        LevelBubble.colour = 0;
    if (!IsPoleLevel(LevelBubble.colour != 2))
        LevelBubble.display = 2;
}
