#pragma once
// Status block of a radio: a state number and a status text.

#include <cstdint>

constexpr unsigned RADIO_STATUS_TEXT_LENGTH = 4096;

struct RadioStatusStructure
{
    int32_t m_status;
    char m_text[RADIO_STATUS_TEXT_LENGTH + 4];
};

// State -1 and an empty text.
void Initialize(RadioStatusStructure& status);
