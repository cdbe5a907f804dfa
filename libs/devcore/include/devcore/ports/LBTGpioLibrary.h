#pragma once
// The GPIO library of hand-helds with a long-range Bluetooth module. The
// module's power, reset and mode lines are general-purpose I/O lines that a
// small library of the hand-held's maker drives, one library per hand-held
// platform ("lbtgpio_ss.dll" and "lbtgpio_ti.dll"), loaded by name. The
// state (platform, library, entry points) is process-wide and unguarded: the
// module's power control loads the library when it is created and unloads it
// when it is destroyed.
//
// On a machine without these libraries nothing is loaded: the loader answers
// -1, line writes do nothing and line reads answer 1.
//
// The platform is recognised from the device description, which this system
// reads from the machine's product name (/sys/class/dmi/id/product_name).

// Line levels as the library numbers them.
constexpr int LBT_GPIO_HIGH = 3;
constexpr int LBT_GPIO_LOW = 2;

// -1 when no library could be loaded, 0 when an entry point is missing
// (those resolved before it stay usable), else the library's init result.
int LoadLBTGpioLibrary();
// 1 when the device description was read (the platform is then 0, 1 or -1),
// 0 when it could not be read (the platform stays as it was).
int DetectLBTPlatform();
// The platform number of a device description: 0 "SPRUCE GSM II", 1
// "BEAVER S11WEHH", -1 any other (exact comparison).
int LBTPlatformFromDescription(const char* description);
// Writes the level to the line; the library's result, 0 when it is not loaded.
int LBTSetGpio(int line, int value);
// The line's level; 1 when the library is not loaded.
int LBTGetGpioStatus(int line);
// De-initialises and unloads the library and forgets its entry points; -1.
int UnloadLBTGpioLibrary();

// The entry points of a GPIO library, for hand-helds whose GPIO driver is
// reached another way and for tests that play the hardware. Installing them
// replaces what is loaded (without unloading a library); null entries are
// missing ones.
struct LBTGpioEntryPoints
{
    int (*set_gpio)(int line, int value) = nullptr;
    int (*get_gpio_status)(int line) = nullptr;
    int (*init)() = nullptr;
    void (*deinit)() = nullptr;
};
void InstallLBTGpioEntryPoints(const LBTGpioEntryPoints& entry_points);

// The long-range Bluetooth module's GPIO control as the module ports use it.
// 0 when the library was loaded with all its entry points and its init
// answered 0; otherwise what LoadLBTGpioLibrary answered (never 0 for a
// missing entry point: -2 then).
int LRBT_AllocGPIO();
void LRBT_SetGPIO(int line, int level);
int LRBT_GetGPIOStatus(int line);
// De-initialises and unloads the library.
void LRBT_DeInitGPIO();
