#include <cerrno>
#include <cstdio>
#include <cstring>
#include <devcore/ports/LBTGpioLibrary.h>
#include <platform/DebugOutput.h>
#include <platform/DynamicLoader.h>
#include <string>

namespace
{

constexpr const char* kLibraryVersion = "V1.0.0";
constexpr const char* kDescriptionFile = "/sys/class/dmi/id/product_name";

int s_platform = 0;
void* s_library = nullptr;
LBTGpioEntryPoints s_entry;
bool s_all_resolved = false;

void DebugText(const char* format, const char* a = "", const char* b = "")
{
    char text[256];
    std::snprintf(text, sizeof text, format, a, b);
    OutputDebugText(text);
}

template <class F> bool Resolve(F& entry, const char* name)
{
    entry = reinterpret_cast<F>(FindSharedLibrarySymbol(s_library, name));
    return entry != nullptr;
}

} // namespace

int LBTPlatformFromDescription(const char* description)
{
    if (description == nullptr)
        return -1;
    if (std::strcmp(description, "SPRUCE GSM II") == 0)
        return 0;
    if (std::strcmp(description, "BEAVER S11WEHH") == 0)
        return 1;
    return -1;
}

int DetectLBTPlatform()
{
    FILE* file = std::fopen(kDescriptionFile, "r");
    if (file == nullptr)
    {
        DebugText("LBTLIB RegOpenKeyEx Err:%s\r\n", std::to_string(errno).c_str());
        return 0;
    }
    char description[128] = {};
    const bool read = std::fgets(description, sizeof description, file) != nullptr;
    std::fclose(file);
    if (!read)
    {
        DebugText("LBTLIB RegQueryValueEx Err: %s\r\n", "0");
        return 0;
    }
    description[std::strcspn(description, "\r\n")] = '\0';
    s_platform = LBTPlatformFromDescription(description);
    if (s_platform == 0)
        OutputDebugText("Current Platform: T17\r\n");
    else if (s_platform == 1)
        OutputDebugText("Current Platform: T18\r\n");
    else
        OutputDebugText("UnKnown Platform!\r\n");
    return 1;
}

int LoadLBTGpioLibrary()
{
    const std::string built = std::string(__DATE__) + " " + __TIME__;
    DebugText("+++++++++ LBTLib Ver:%s  %s +++++++++\r\n", kLibraryVersion, built.c_str());
    DetectLBTPlatform();
    void* handle = s_library;
    if (s_platform == 0)
        handle = LoadSharedLibrary("lbtgpio_ss.dll");
    else if (s_platform == 1)
        handle = LoadSharedLibrary("lbtgpio_ti.dll");
    if (handle != s_library && s_library != nullptr)
        FreeSharedLibrary(s_library);
    s_library = handle;
    s_all_resolved = false;
    if (s_library == nullptr)
        return -1;
    s_entry = LBTGpioEntryPoints{};
    if (!Resolve(s_entry.set_gpio, "__setgpio") || !Resolve(s_entry.get_gpio_status, "__getgpiostatus") ||
        !Resolve(s_entry.init, "__lbtgpio_init") || !Resolve(s_entry.deinit, "__lbtgpio_deinit"))
        return 0;
    s_all_resolved = true;
    return s_entry.init();
}

int LBTSetGpio(int line, int value)
{
    if (s_entry.set_gpio == nullptr)
        return 0;
    return s_entry.set_gpio(line, value);
}

int LBTGetGpioStatus(int line)
{
    if (s_entry.get_gpio_status == nullptr)
        return 1;
    return s_entry.get_gpio_status(line);
}

int UnloadLBTGpioLibrary()
{
    if (s_entry.deinit != nullptr)
        s_entry.deinit();
    if (s_library != nullptr)
        FreeSharedLibrary(s_library);
    s_library = nullptr;
    s_entry = LBTGpioEntryPoints{};
    s_all_resolved = false;
    return -1;
}

void InstallLBTGpioEntryPoints(const LBTGpioEntryPoints& entry_points)
{
    s_entry = entry_points;
    s_all_resolved = entry_points.set_gpio != nullptr && entry_points.get_gpio_status != nullptr &&
                     entry_points.init != nullptr && entry_points.deinit != nullptr;
}

int LRBT_AllocGPIO()
{
    // Installed entry points stand for a library that is already loaded.
    if (s_library == nullptr && s_all_resolved)
        return s_entry.init();
    const int result = LoadLBTGpioLibrary();
    if (result == 0 && !s_all_resolved)
        return -2;
    return result;
}

void LRBT_SetGPIO(int line, int level)
{
    LBTSetGpio(line, level);
}

int LRBT_GetGPIOStatus(int line)
{
    return LBTGetGpioStatus(line);
}

void LRBT_DeInitGPIO()
{
    UnloadLBTGpioLibrary();
}
