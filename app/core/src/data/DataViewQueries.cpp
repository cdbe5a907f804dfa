#include <core/data/Data.h>

double Data::GetPDOP() const
{
    return PDOP();
}

double Data::GetGDOP() const
{
    return GDOP();
}

double Data::GetTDOP() const
{
    return TDOP();
}

double Data::GetFOM() const
{
    return FigureOfMerit();
}

int32_t Data::GetPositionTypeCode() const
{
    return PositionBlock().m_first_word;
}

bool Data::HasFOMOnly() const
{
    if (GetSolutionStatus() != 2)
        return false;
    switch (GetPositionTypeCode())
    {
    case 9:
    case 10:
    case 11:
    case 12:
    case 14:
    case 24:
    case 30:
        return true;
    default:
        return false;
    }
}

double Data::GetTiltX() const
{
    return TiltX();
}

double Data::GetTiltY() const
{
    return TiltY();
}

int32_t Data::GetTiltStatus() const
{
    return static_cast<int32_t>(TiltStatus());
}

bool Data::SetGNSSRodHeight(double height)
{
    if (height == m_gps_rod_height)
        return false;
    m_gps_rod_height = height;
    return true;
}

void Data::CopyReadingFrom(const Data& other)
{
    CopyGPSPart(other);
    CopyTSPart(other);
}
