// The library's objects with static storage, defined together so that they are
// built at load in this order and freed at unload in the reverse order.

#include <devcore/DriverEnvironment.h>
#include <devcore/GPSDriver.h>
#include <devcore/JuniperSystems.h>
#include <devcore/TSTargets.h>

autocreate_ptr<DriverEnvironment> g_environment;
autocreate_ptr<GPSAntennas> GPSDriver::m_antennas;

// The predefined targets: name, type, ID, prism constant (mm), aperture,
// channel, lowest and highest channel.
const TSTargetInfo TARGET_LEICA_360(L"Leica 360", static_cast<TargetType>(1), static_cast<PrismOffset>(1),
                                    -11.3, -1.0, -1, -1, -1);
const TSTargetInfo TARGET_LEICA_MINI360(L"Leica Mini 360", static_cast<TargetType>(1),
                                        static_cast<PrismOffset>(2), -4.4, -1.0, -1, -1, -1);
const TSTargetInfo TARGET_LEICA_0MM(L"Leica 0mm", static_cast<TargetType>(1), static_cast<PrismOffset>(4),
                                    0.0, -1.0, -1, -1, -1);
const TSTargetInfo TARGET_LEICA_CIRCLE(L"Leica Circle", static_cast<TargetType>(1),
                                       static_cast<PrismOffset>(8), -34.4, -1.0, -1, -1, -1);
const TSTargetInfo TARGET_LEICA_MINI(L"Leica Mini", static_cast<TargetType>(1), static_cast<PrismOffset>(16),
                                     -16.9, -1.0, -1, -1, -1);
const TSTargetInfo TARGET_REFLTAPE(L"ReflTape", static_cast<TargetType>(1), static_cast<PrismOffset>(32), 0.0,
                                   -1.0, -1, -1, -1);
const TSTargetInfo TARGET_STANDARD_NEG30(L"-30mm", static_cast<TargetType>(1), static_cast<PrismOffset>(64),
                                         -30.0, -1.0, -1, -1, -1);
const TSTargetInfo TARGET_STANDARD_NEG40(L"-40mm", static_cast<TargetType>(1), static_cast<PrismOffset>(128),
                                         -40.0, -1.0, -1, -1, -1);
const TSTargetInfo TARGET_STANDARD_0MM(L"0.0mm", static_cast<TargetType>(1), static_cast<PrismOffset>(512),
                                       0.0, -1.0, -1, -1, -1);
const TSTargetInfo TARGET_LEICAROBUST(L"MPR122 (360)", static_cast<TargetType>(1),
                                      static_cast<PrismOffset>(1024), -6.3, -1.0, -1, -1, -1);
const TSTargetInfo TARGET_SOKKIA_NEG7_360(L"Sokkia 360", static_cast<TargetType>(1),
                                          static_cast<PrismOffset>(2048), -7.0, 34.0, -1, -1, -1);
const TSTargetInfo TARGET_LEICA_GRZ121(L"GRZ121", static_cast<TargetType>(1), static_cast<PrismOffset>(4096),
                                       -11.3, -1.0, -1, -1, -1);
const TSTargetInfo TARGET_TRIMBLE_MT900(L"MT900", static_cast<TargetType>(1), static_cast<PrismOffset>(8192),
                                        0.0, -1.0, 1, 1, 16);
const TSTargetInfo TARGET_TOPCON_A6_360_0(L"A6 360", static_cast<TargetType>(1),
                                          static_cast<PrismOffset>(16384), 0.0, -1.0, -1, -1, -1);
const TSTargetInfo TARGET_TOPCON_A7_NEG2(L"A7 360", static_cast<TargetType>(1),
                                         static_cast<PrismOffset>(32768), -2.0, -1.0, -1, -1, -1);
const TSTargetInfo TARGET_PRISM_USER(L"User Defined", static_cast<TargetType>(1),
                                     static_cast<PrismOffset>(65536), 0.0, -1.0, -1, -1, -1);
const TSTargetInfo TARGET_SOKKIA_NEG7(L"Sokkia Std", static_cast<TargetType>(1),
                                      static_cast<PrismOffset>(131072), -7.0, 58.0, -1, -1, -1);
const TSTargetInfo TARGET_GENERIC_PRISM(L"Prism", static_cast<TargetType>(1),
                                        static_cast<PrismOffset>(134217728), 0.0, -1.0, -1, -1, -1);
const TSTargetInfo TARGET_TRIMBLE_360_W_SRID(L"360 w/ SR-ID", static_cast<TargetType>(1),
                                             static_cast<PrismOffset>(268435456), 0.0, -1.0, 1, 1, 8);
const TSTargetInfo TARGET_TRIMBLE_MT1000(L"MT1000", static_cast<TargetType>(1),
                                         static_cast<PrismOffset>(262144), 10.0, -1.0, -1, -1, -1);
const TSTargetInfo TARGET_KORVANE_360_7MM(L"Korvane 7mm", static_cast<TargetType>(1),
                                          static_cast<PrismOffset>(524288), -7.0, -1.0, -1, -1, -1);
const TSTargetInfo TARGET_TARGET_SHEET(L"Target Sheet", static_cast<TargetType>(2),
                                       static_cast<PrismOffset>(0), 0.0, 20.0, -1, -1, -1);
const TSTargetInfo TARGET_REFLECTORLESS(L"Reflectorless", static_cast<TargetType>(4),
                                        static_cast<PrismOffset>(0), 0.0, -1.0, -1, -1, -1);
const TSTargetInfo TARGET_LR_REFLECTORLESS(L"LR Reflectorless", static_cast<TargetType>(8),
                                           static_cast<PrismOffset>(0), 0.0, -1.0, -1, -1, -1);
const TSTargetInfo TARGET_LR_PRISM(L"LR Prism", static_cast<TargetType>(16), static_cast<PrismOffset>(0), 0.0,
                                   -1.0, -1, -1, -1);

DynamicLibrary JuniperSystems::s_js_lib;
