#pragma once
// OmniSTAR service status reported by a receiver: a state and four status
// texts.

#include <cstdint>

struct OmniStarStatus
{
    int32_t m_state;
    char m_text1[64];
    char m_text2[64];
    char m_text3[64];
    char m_text4[64];
};

// Every byte zero.
void Initialize(OmniStarStatus& status);
