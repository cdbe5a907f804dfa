#include <cstdint>
#include <devcore/PortBitMaps.h>
#include <devcore/SatOnOffStatusFunctions.h>

namespace
{
// number - base - 1, or -1 (no bit) when that leaves the int range.
int IndexFrom(int number, int base)
{
    const int64_t index = static_cast<int64_t>(number) - base - 1;
    if (index < INT32_MIN || index > INT32_MAX)
        return -1;
    return static_cast<int>(index);
}
} // namespace

SatOnOffStatusFunctions::SatOnOffStatusFunctions() : m_status(nullptr) {}

SatOnOffStatusFunctions::SatOnOffStatusFunctions(SatOnOffStatus* status) : m_status(status) {}

// The record belongs to the caller.
SatOnOffStatusFunctions::~SatOnOffStatusFunctions() {}

unsigned int* SatOnOffStatusFunctions::GetIndexAndOnOff(int number, SatType type, int& index) const
{
    if (m_status == nullptr)
    {
        index = -1;
        return nullptr;
    }
    switch (type)
    {
    case SatGPS:
        index = IndexFrom(number, 0);
        return &m_status->m_gps_mask;
    case SatGLONASS:
        index = IndexFrom(number, m_status->m_glonass_base);
        return &m_status->m_glonass_mask;
    case SatGalileo:
        index = IndexFrom(number, m_status->m_galileo_base);
        return &m_status->m_galileo_mask;
    case SatQZSS:
        index = IndexFrom(number, m_status->m_qzss_base);
        return &m_status->m_qzss_mask;
    case SatBeiDou:
        index = IndexFrom(number, m_status->m_beidou_base);
        return &m_status->m_beidou_mask;
    default:
        index = IndexFrom(number, m_status->m_other_base);
        return &m_status->m_other_mask;
    }
}

bool SatOnOffStatusFunctions::IsOn(int number, SatType type) const
{
    int index = 0;
    const unsigned int* word = GetIndexAndOnOff(number, type, index);
    if (word == nullptr)
        return false;
    return (*word & IndexToBit(index)) != 0;
}

void SatOnOffStatusFunctions::SetSatStatus(int number, SatType type, bool on) const
{
    int index = 0;
    unsigned int* word = GetIndexAndOnOff(number, type, index);
    if (word == nullptr)
        return;
    const unsigned int bit = IndexToBit(index);
    if (on)
        *word |= bit;
    else
        *word &= ~bit;
}

void SatOnOffStatusFunctions::SetConstellationOn(SatType type) const
{
    int index = 0;
    unsigned int* word = GetIndexAndOnOff(0, type, index);
    if (word != nullptr)
        *word = 0xFFFFFFFFu;
}
