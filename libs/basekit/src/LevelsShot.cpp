#include <basekit/LevelsShot.h>
#include <basekit/ReadingList.h>
#include <cstring>
#include <new>

LEVELS_RAWREC::LEVELS_RAWREC() : type(LEV_COMMENT), active(1)
{
    std::memset(&comment, 0, sizeof comment);
    std::memset(&shot, 0, sizeof shot);
}

void LevelsShot::Init(LevelShotType type)
{
    pt[0] = '\0';
    desc[0] = '\0';
    rodHt = 0.0;
    vertDiff = kLevelUnknown;
    horizDist = kLevelUnknown;
    elev = kLevelUnknown;
    adjElev = kLevelUnknown;
    inLoop = 0;
    zenith = kLevelUnknown;
    slopeDist = kLevelUnknown;
    levelVd = kLevelUnknown;
    levelHd = kLevelUnknown;
    shotType = type;
}

bool LevelsShot::GetTrigData(double& zenithAngle, double& slopeDistance) const
{
    if (!IsTrigShotType())
        return false;
    zenithAngle = zenith;
    slopeDistance = slopeDist;
    return true;
}

bool LevelsShot::SetTrigData(double zenithAngle, double slopeDistance)
{
    if (!IsTrigShotType())
        return false;
    zenith = zenithAngle;
    slopeDist = slopeDistance;
    return true;
}

bool LevelsShot::GetDigitalLevelData(double& vertical, double& horizontal) const
{
    if (!IsDigitalLevelShotType())
        return false;
    vertical = levelVd;
    horizontal = levelHd;
    return true;
}

bool LevelsShot::SetDigitalLevelData(double vertical, double horizontal)
{
    if (!IsDigitalLevelShotType())
        return false;
    levelVd = vertical;
    levelHd = horizontal;
    return true;
}

void LevelsShot::Copy(const Reading& reading)
{
    shotType = reading.ShotType();
    if (reading.IsTrigShotType())
    {
        const TrigReading* t = dynamic_cast<const TrigReading*>(&reading);
        if (t == nullptr)
            return;
        zenith = t->GetZa();
        slopeDist = t->GetSd();
        levelVd = kLevelUnknown;
        levelHd = kLevelUnknown;
    }
    else if (reading.IsDigitalLevelShotType())
    {
        const LevelReading* l = dynamic_cast<const LevelReading*>(&reading);
        if (l == nullptr)
            return;
        levelVd = l->GetVd();
        levelHd = l->GetHd();
        zenith = kLevelUnknown;
        slopeDist = kLevelUnknown;
    }
}

Reading* LevelsShot::NewReadingCopy() const
{
    if (IsTrigShotType())
        return new (std::nothrow) TrigReading(zenith, slopeDist, kLevelUnknown, 0);
    if (IsDigitalLevelShotType())
        return new (std::nothrow) LevelReading(levelVd, levelHd, 0);
    return nullptr;
}
