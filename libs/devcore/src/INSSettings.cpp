#include <devcore/INSSettings.h>

void InitializeINSSettings(INSSettings& settings)
{
    settings = INSSettings{};
    settings.m_std_dev = 0.02;
}
