#include <cstring>
#include <devcore/RadioStatusStructure.h>

void Initialize(RadioStatusStructure& status)
{
    std::memset(&status, 0xFF, sizeof status);
    // The second word is the start of the text: empty.
    std::memset(status.m_text, 0, 4);
}
