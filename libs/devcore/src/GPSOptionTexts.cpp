#include "OptionListStore.h"

#include <cstdint>
#include <devcore/GPSOptionTexts.h>

static const OptionText kNetworkTypeTexts[] = {
    {1, L"None"},
    {2, L"TCP/IP Direct"},
    {4, L"UDP/IP Direct"},
    {8, L"NTRIP"},
    {16, L"SpiderNET"},
    {32, L"Direct Dial"},
    {64, L"TCP/IP Network"},
    {128, L"UDP/IP Network"},
    {256, L"TCP/IP Server"},
    {512, L"Phone Server"},
    {1024, L"RTX"},
    {2048, L"IntRTK"},
    {4096, L"DynDNS"},
    {8192, L"Korvane Connect"},
    {16384, L"Atlas"},
};

static const OptionText kRadioTypeTexts[] = {
    {0, L"Internal Radio"},
    {1, L"Cable or Generic Device"},
    {2, L"Pacific Crest PDL"},
    {3, L"Satel 3AS"},
    {4, L"Airlink"},
    {5, L"RM730"},
    {6, L"Data Collector Internet"},
    {7, L"Data Collector Radio"},
    {8, L"ARWest"},
    {9, L"GSM Modem"},
    {10, L"TRL-35"},
    {11, L"Satel 2AS"},
    {12, L"ARWest AW435/435BT"},
    {13, L"Wavecom"},
    {14, L"Wavecom Open AT"},
    {15, L"Satel Satelline"},
    {16, L"Javad HPT435/402"},
    {17, L"Satel Bluetooth"},
    {18, L"Satel 35W"},
    {19, L"Microhard X920"},
    {20, L"Microhard L400"},
    {21, L"Parani LR-BT"},
    {22, L"ADL Vantage"},
    {23, L"Satel M3-R3"},
    {24, L"Pacific Crest XDL BT"},
    {25, L"Pacific Crest XDL"},
    {26, L"ADL Vantage Pro"},
    {27, L"ADL Sentry"},
    {28, L"Microhard Pico P400"},
    {32, L"Radio"},
    {33, L"Modem"},
    {34, L"TRM100"},
    {35, L"Data Collector Phone"},
    {36, L"Do not configure"},
};

// The settings list differs from the display list in the last entry only.
static const OptionText kRadioTypeIniTexts[] = {
    {0, L"Internal Radio"},
    {1, L"Cable or Generic Device"},
    {2, L"Pacific Crest PDL"},
    {3, L"Satel 3AS"},
    {4, L"Airlink"},
    {5, L"RM730"},
    {6, L"Data Collector Internet"},
    {7, L"Data Collector Radio"},
    {8, L"ARWest"},
    {9, L"GSM Modem"},
    {10, L"TRL-35"},
    {11, L"Satel 2AS"},
    {12, L"ARWest AW435/435BT"},
    {13, L"Wavecom"},
    {14, L"Wavecom Open AT"},
    {15, L"Satel Satelline"},
    {16, L"Javad HPT435/402"},
    {17, L"Satel Bluetooth"},
    {18, L"Satel 35W"},
    {19, L"Microhard X920"},
    {20, L"Microhard L400"},
    {21, L"Parani LR-BT"},
    {22, L"ADL Vantage"},
    {23, L"Satel M3-R3"},
    {24, L"Pacific Crest XDL BT"},
    {25, L"Pacific Crest XDL"},
    {26, L"ADL Vantage Pro"},
    {27, L"ADL Sentry"},
    {28, L"Microhard Pico P400"},
    {32, L"Radio"},
    {33, L"Modem"},
    {34, L"TRM100"},
    {35, L"Data Collector Phone"},
    {36, L"Use Current"},
};

static const OptionText kInternalRadioTexts[] = {
    {0, L"Internal Radio"},
    {1, L"Internal UHF"},
    {2, L"Internal FH915+"},
    {3, L"Internal Spread Spectrum"},
    {4, L"Internal Satel"},
    {5, L"Ashtech U-Link"},
    {6, L"Magellan Radio"},
    {7, L"ARF7474B EU"},
    {8, L"ARF7474A NA"},
    {9, L"Internal PDL"},
    {10, L"Internal GSM"},
    {11, L"Leica 1100 Remote"},
    {12, L"Leica 1200 Remote"},
    {13, L"Bluetooth Cell"},
    {14, L"FC200-SS"},
    {15, L"GeoRadio"},
    {16, L"GFU23 Radio"},
    {17, L"Internal Korvane RM730"},
    {18, L"Internal FC Radio"},
    {19, L"None"},
    {20, L"Internal Digital UHF I/II"},
    {21, L"Internal CDMA"},
    {22, L"Internal GSM w/ FH915+"},
    {23, L"Internal GSM w/ Digital UHF"},
    {24, L"Cable"},
    {25, L"Internal GSM Dial"},
    {26, L"Internal GSM w/ Satel"},
    {27, L"Internal ADL"},
    {28, L"RC4 Radio"},
    {29, L"Internal Pacific Crest ADL"},
    {30, L"Internet/Phone"},
    {31, L"Ethernet"},
    {32, L"Internal Microhard n920"},
    {33, L"Internal Microhard nL400"},
    {34, L"LongLINK"},
    {35, L"Pacific Crest XDL"},
    {36, L"Internal Cellular"},
    {37, L"Receiver WiFi"},
    {38, L"Vx5/6 Internal Radio"},
    {39, L"Int. Radio"},
    {40, L"Intuicom 1200 DL"},
    {41, L"Pac Crest ADL"},
    {42, L"Pac Crest PDL"},
    {43, L"Satel 3AS(GFU14)"},
    {44, L"Satel TR1(SLR5)"},
    {45, L"Satelline 3AS"},
    {46, L"Satel OEM20"},
    {47, L"Microhard nL400"},
    {48, L"Satel OEM22"},
    {49, L"AirLink CDMA"},
    {50, L"Cinterion MC75i"},
    {51, L"MulitTech AllTel"},
    {52, L"MultiTech Bell"},
    {53, L"MultiTechVerizon"},
    {54, L"Siemens MC45"},
    {55, L"Siemens MC75"},
    {56, L"Telit CDMA(SLC1)"},
    {57, L"Telit GSM(SLG1)"},
    {58, L"Cinterion BGS2"},
    {59, L"CS SmartWorx"},
    {60, L"Cint. PXS8 UMTS"},
    {61, L"Cinterion PHS8"},
    {62, L"Vx6 Internal Radio"},
    {63, L"VSx6 Internal Radio"},
    {64, L"Internal ARWest"},
    {65, L"Receiver Bluetooth"},
    {66, L"LBand"},
    {67, L"SINCGARS"},
    {68, L"ADL Vantage Pro"},
    {69, L"ADL Foundation"},
    {70, L"Vx7 Internal Radio"},
    {71, L"R4S BT"},
    {72, L"Satel M3-TR4"},
};

// Settings texts: the radios that the receivers report in a second,
// vertical-bar-marked family are written with that bar.
static const OptionText kInternalRadioIniTexts[] = {
    {0, L"Internal Radio"},
    {1, L"Internal UHF"},
    {2, L"Internal FH915+"},
    {3, L"Internal Spread Spectrum"},
    {4, L"Internal Satel"},
    {5, L"Ashtech U-Link"},
    {6, L"Magellan Radio"},
    {7, L"ARF7474B EU"},
    {8, L"ARF7474A NA"},
    {9, L"Internal PDL"},
    {10, L"Internal GSM"},
    {11, L"Leica 1100 Remote"},
    {12, L"Leica 1200 Remote"},
    {13, L"Bluetooth Cell"},
    {14, L"FC200-SS"},
    {15, L"GeoRadio"},
    {16, L"GFU23 Radio"},
    {17, L"Internal Korvane RM730"},
    {18, L"Internal FC Radio"},
    {19, L"None"},
    {20, L"Internal Digital UHF I/II"},
    {21, L"Internal CDMA"},
    {22, L"Internal GSM w/ FH915+"},
    {23, L"Internal GSM w/ Digital UHF"},
    {24, L"Cable"},
    {25, L"Internal GSM Dial"},
    {26, L"Internal GSM w/ Satel"},
    {27, L"Internal ADL"},
    {28, L"RC4 Radio"},
    {29, L"Internal Pacific Crest ADL"},
    {30, L"Internet/Phone"},
    {31, L"Ethernet"},
    {32, L"Internal Microhard n920"},
    {33, L"Internal Microhard nL400"},
    {34, L"LongLINK"},
    {35, L"Pacific Crest XDL"},
    {36, L"Internal Cellular"},
    {37, L"Receiver WiFi"},
    {38, L"Vx5/6 Internal Radio"},
    {39, L"|Int. Radio"},
    {40, L"|Intuicom 1200 DL"},
    {41, L"|Pac Crest ADL"},
    {42, L"|Pac Crest PDL"},
    {43, L"|Satel 3AS(GFU14)"},
    {44, L"|Satel TR1(SLR5)"},
    {45, L"|Satelline 3AS"},
    {46, L"|Satel OEM20"},
    {47, L"|Microhard nL400"},
    {48, L"|Satel OEM22"},
    {49, L"AirLink CDMA"},
    {50, L"Cinterion MC75i"},
    {51, L"MulitTech AllTel"},
    {52, L"MultiTech Bell"},
    {53, L"MultiTechVerizon"},
    {54, L"Siemens MC45"},
    {55, L"Siemens MC75"},
    {56, L"Telit CDMA(SLC1)"},
    {57, L"Telit GSM(SLG1)"},
    {58, L"Cinterion BGS2"},
    {59, L"CS SmartWorx"},
    {60, L"Cint. PXS8 UMTS"},
    {61, L"Cinterion PHS8"},
    {62, L"Vx6 Internal Radio"},
    {63, L"VSx6 Internal Radio"},
    {64, L"Internal ARWest"},
    {65, L"Receiver Bluetooth"},
    {66, L"LBand"},
    {67, L"SINCGARS"},
    {68, L"ADL Vantage Pro"},
    {69, L"ADL Foundation"},
    {70, L"Vx7 Internal Radio"},
    {71, L"R4S BT"},
    {72, L"|Satel M3-TR4"},
};

static const OptionText kRtkTypeTexts[] = {
    {0, L"Leica"},          {1, L"RTCM 1 2"},        {2, L"RTCM 1 3"},        {3, L"RTCM 1 2 AC"},
    {4, L"RTCM 9 2"},       {5, L"RTCM 9 3"},        {6, L"RTCM 9 2 AC"},     {7, L"RTCM 18 19"},
    {8, L"RTCM 18 19 20"},  {9, L"RTCM 18 19 22"},   {10, L"RTCM 20 21"},     {11, L"RTCM 20 21 22"},
    {12, L"CMR"},           {13, L"RTCM 18 19 1 2"}, {14, L"RTCM 20 21 1 2"}, {15, L"CMR+"},
    {16, L"RTCM RTK"},      {17, L"RTCA"},           {18, L"NovAtel"},        {19, L"Proprietary"},
    {20, L"Aux 1 LB2"},     {21, L"Aux 2 LB2"},      {22, L"NMEA 1"},         {23, L"NMEA 2"},
    {24, L"NMEA 3"},        {25, L"RSIM 1"},         {26, L"RSIM 2"},         {27, L"RSIM 3"},
    {28, L"CMR 1"},         {29, L"CMR 2"},          {30, L"CMR 3"},          {31, L"Navcom"},
    {32, L"RTCM v3 3 5 7"}, {33, L"RTCM v3 4 6 8"},  {34, L"RTCM DGPS"},      {35, L"Starfire"},
    {36, L"RTCM v2.1"},     {37, L"RTCM v2.2"},      {38, L"RTCM v2.3"},      {39, L"RTCM v3.0"},
    {40, L"OMNISTAR"},      {41, L"CDGPS"},          {42, L"CPD/LRK"},        {43, L"RTCM FKP"},
    {44, L"DBEN"},          {45, L"RTCA GNSS"},      {46, L"Navcom Ultra"},   {47, L"L-DIF"},
    {48, L"ROX"},           {49, L"NCT_5B"},         {50, L"NCT_5E"},         {51, L"NCT"},
    {52, L"Auto"},          {53, L"ATOM"},           {54, L"ATOM Compact"},   {55, L"ATOM Super Compact"},
    {56, L"Veripos"},       {57, L"Leica 4G"},       {58, L"RTCM v3.1"},      {59, L"RTCM v3.2"},
    {60, L"SCMR"},          {61, L"SCMRX"},          {62, L"CMRX"},           {63, L"RTCM BD2"},
    {64, L"RTCM MSM"},      {65, L"NovatelX"},       {66, L"RTCM MSM3"},      {67, L"RTCM3.2 Compact"},
    {69, L"None"},
};

static const OptionText kRTKCalculationTexts[] = {{1, L"Delay"}, {2, L"Extrapolate"}};

static const OptionText kPosRateTexts[] = {
    {1, L"1 Hz"}, {2, L"2 Hz"}, {4, L"5 Hz"}, {8, L"10 Hz"}, {16, L"25 Hz"}, {32, L"20 Hz"},
};

static const OptionText kNMEAOutputRateTexts[] = {
    {0, L" "},
    {1, L"20 Hz"},
    {2, L"10 Hz"},
    {4, L"5 Hz"},
    {8, L"2 Hz"},
    {16, L"1 Hz"},
    {32, L"2 Sec"},
    {64, L"3 Sec"},
    {128, L"4 Sec"},
    {256, L"5 Sec"},
    {512, L"6 Sec"},
    {1024, L"7 Sec"},
    {2048, L"8 Sec"},
    {4096, L"9 Sec"},
    {8192, L"10 Sec"},
    {16384, L"20 Sec"},
    {32768, L"30 Sec"},
    {0x10000, L"40 Sec"},
    {0x20000, L"50 Sec"},
    {0x40000, L"60 Sec"},
    {0x80000, L"Immediate"},
};

static const OptionText kNMEAMsgsTexts[] = {
    {1, L"GGA"},         {2, L"GLL"},         {4, L"GNS"},        {8, L"GGK"},        {16, L"GGQ"},
    {32, L"GGK PT"},     {64, L"RMC"},        {128, L"VTG"},      {256, L"GSV"},      {512, L"GSA"},
    {1024, L"ZDA"},      {2048, L"GST"},      {4096, L"LLQ"},     {8192, L"APA"},     {16384, L"APB"},
    {32768, L"BWC"},     {0x10000, L"DTM"},   {0x20000, L"RMA"},  {0x40000, L"RMB"},  {0x80000, L"RTE"},
    {0x100000, L"STN"},  {0x200000, L"WCV"},  {0x400000, L"WNC"}, {0x800000, L"WPL"}, {0x1000000, L"XTE"},
    {0x2000000, L"ZTG"}, {0x4000000, L"LLK"},
};

static const OptionText kMultipathReductionTexts[] = {
    {1, L"None"},
    {2, L"Low"},
    {4, L"Medium"},
    {8, L"High"},
    {16, L"Severe"},
    {32, L"Open Sky"},
    {64, L"Survey Environment"},
    {128, L"High"},
    {256, L"Urban Canyon"},
};

static const OptionText kAmbiguityFixingTexts[] = {
    {1, L"Low"}, {2, L"Medium"}, {4, L"High"}, {8, L"Float"}, {16, L"95%"}, {32, L"99%"}, {64, L"99.9%"},
};

static const OptionText kDynamicsTexts[] = {
    {1, L"Static"}, {2, L"Quasi"}, {4, L"Walking"}, {8, L"Automobile"}, {16, L"Adaptive"},
};

static const OptionText kDGPSOptionsTexts[] = {
    {1, L"Radio Beacon"},
    {2, L"WAAS"},
    {4, L"SBAS"},
    {8, L"OmniSTAR"},
    {32, L"OmniSTAR HP"},
    {64, L"RTCM"},
    {128, L"Racal"},
    {256, L"e-Dif"},
    {512, L"StarFire"},
    {1024, L"All"},
    {2048, L"OmniSTAR VBS"},
    {4096, L"OmniSTAR G2"},
    {16384, L"None"},
    {32768, L"TERRASTAR D"},
    {0x10000, L"TERRASTAR M"},
};

static const OptionText kOmnistarRegionsTexts[] = {
    {1, L"AMSC-E (North/Central America)"},    {2, L"AMSC-C (North/Central America)"},
    {4, L"AMSC-W (North/Central America)"},    {8, L"AM-SAT (Americas/The Carribean)"},
    {16, L"AP-SAT (Asia/Pacific Islands)"},    {32, L"AFSAT (Africa)"},
    {64, L"EA-SAT (East Africa/Middle East)"}, {128, L"OPTUS (Australia/Far East)"},
};

static const OptionText kCDGPSZonesTexts[] = {
    {1, L"East"}, {2, L"E-Central"}, {4, L"W-Central"}, {8, L"West"}};

static const OptionText kRacalRegionsTexts[] = {
    {1, L"Eastern North America"},
    {2, L"Western North America"},
    {4, L"North American Mountains"},
};

static const OptionText kVeriposRegionsTexts[] = {
    {1, L"AOR(E)"},   {2, L"AOR(W)"},    {4, L"IOR"},      {8, L"POR"},
    {16, L"25 East"}, {32, L"109 East"}, {64, L"98 West"},
};

static const OptionText kNetworkProviderTexts[] = {
    {1, L"User"},    {2, L"Cingular"},     {4, L"T-Mobile"}, {8, L"MoviStar"},         {16, L"Telstra"},
    {32, L"Rogers"}, {64, L"AT&T I2GOLD"}, {128, L"AT&T"},   {256, L"AT&T Broadband"}, {512, L"Verizon"},
};

static const OptionText kQualityOptionsTexts[] = {
    {1, L"Low"}, {2, L"Medium"}, {4, L"Medium SW"}, {8, L"High"}};

static const OptionText kDGPSTypeTexts[] = {
    {0, L"DGPS"},
    {1, L"DGPS(RTCM)"},
    {2, L"DGPS(Beacon)"},
    {3, L"DGPS(WAAS)"},
    {4, L"DGPS(SBAS)"},
    {5, L"DGPS(OmniSTAR)"},
    {6, L"DGPS(OmniS XP)"},
    {7, L"DGPS(OmniS HP)"},
    {8, L"DGPS(e-Dif)"},
    {9, L"DGPS(Starfire)"},
    {10, L"DGPS(SF L1)"},
    {11, L"DGPS(SF GPS)"},
    {12, L"StarFire Dual"},
    {13, L"DGPS(CDGPS)"},
    {14, L"RTK X"},
    {15, L"DGPS(EGNOS)"},
    {16, L"DGPS(MSAS)"},
    {17, L"DGPS(GAGAN)"},
    {18, L"DGPS(PPP Float)"},
    {19, L"DGPS(PPP Fixed)"},
    {20, L"DGPS(INS)"},
    {21, L"DGPS(Unverified)"},
    {22, L"DGPS(Unverified+INS)"},
    {23, L"DGPS(SF GNSS)"},
    {24, L"StarFire Dual GNSS)"},
    {25, L"StarFire Degrade"},
    {26, L"RTK L1 Fixed"},
    {27, L"RTK WL Fixed"},
    {28, L"RTK L1 Float"},
    {29, L"RTK Dual Fixed"},
    {30, L"StarFire 2D"},
    {31, L"SDGPS"},
    {32, L"Tol Exceeded"},
    {33, L"TERRASTAR D"},
    {34, L"RTX"},
    {35, L"SureFix"},
    {36, L"aRTK"},
    {37, L"aRTK-Atlas"},
    {38, L"Atlas"},
};

static const OptionText kDGPSTypeIniTexts[] = {
    {0, L"DGPS"},
    {1, L"DGPS(RTCM)"},
    {2, L"DGPS(Beacon)"},
    {3, L"DGPS(WAAS)"},
    {4, L"DGPS(SBAS)"},
    {5, L"DGPS(OmniSTAR)"},
    {6, L"DGPS(OmniS XP)"},
    {7, L"DGPS(OmniS HP)"},
    {8, L"DGPS(e-Dif)"},
    {9, L"DGPS(Starfire)"},
    {10, L"DGPS(SF L1)"},
    {11, L"StarFire GPS"},
    {12, L"StarFire dual"},
    {13, L"DGPS(CDGPS)"},
    {14, L"RTK X"},
    {15, L"EGNOS"},
    {16, L"MSAS"},
    {17, L"GAGAN"},
    {18, L"DGPS(PPP Float)"},
    {19, L"DGPS(PPP Fixed)"},
    {20, L"DGPS(INS)"},
    {21, L"DGPS(Unverified)"},
    {22, L"DGPS(Unverified+INS)"},
    {23, L"DGPS(SF GNSS)"},
    {24, L"StarFire Dual GNSS"},
    {25, L"StarFire Degrade"},
    {26, L"RTK L1 Fixed"},
    {27, L"RTK WL Fixed"},
    {28, L"RTK L1 Float"},
    {29, L"RTK Dual Fixed"},
    {30, L"StarFire 2D"},
    {31, L"SDGPS"},
    {32, L"Tol Exceeded"},
    {33, L"TERRASTAR D"},
    {34, L"RTX"},
    {35, L"SureFix"},
    {36, L"aRTK"},
    {37, L"aRTK-Atlas"},
    {38, L"Atlas"},
};

static const OptionText kNetworkSolutionTypeTexts[] = {
    {1, L"Single Base"}, {2, L"VRS"},   {4, L"FKP"},  {8, L"Reserved"},
    {16, L"Nearest"},    {32, L"iMAX"}, {64, L"MAX"},
};

// ---------------------------------------------------------------------------
// Network type

OptionStringMap& GetNetworkTypeStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_NETWORK_TYPE_UI, SLOT_NETWORK_TYPE_INI, kNetworkTypeTexts);
}

String GetNetworkTypeUIString(NetworkType value)
{
    return OptionTextOf(GetNetworkTypeStringMap(true), value);
}

String GetNetworkTypeINIString(NetworkType value)
{
    return OptionTextOf(GetNetworkTypeStringMap(false), value);
}

NetworkType GetNetworkTypeFromString(const String& text, bool ui)
{
    return static_cast<NetworkType>(OptionValueOf(GetNetworkTypeStringMap(ui), text, NETWORK_NONE));
}

OptionStringMap GetNetworkMap(bool ui)
{
    return GetNetworkTypeStringMap(ui);
}

// ---------------------------------------------------------------------------
// Radio type and internal radio

OptionStringMap& GetRadioTypeStringMap(bool ui)
{
    return PairOptionList(ui, SLOT_RADIO_TYPE_UI, SLOT_RADIO_TYPE_INI, kRadioTypeTexts,
                          CountOf(kRadioTypeTexts), kRadioTypeIniTexts, CountOf(kRadioTypeIniTexts));
}

String GetRadioTypeUIString(RadioType value)
{
    return OptionTextOf(GetRadioTypeStringMap(true), value);
}

String GetRadioTypeINIString(RadioType value)
{
    return OptionTextOf(GetRadioTypeStringMap(false), value);
}

RadioType GetRadioTypeFromString(const String& text, bool ui)
{
    return static_cast<RadioType>(OptionValueOf(GetRadioTypeStringMap(ui), text, RADIO_INTERNAL));
}

String GetRadioTypeOrInternalUIString(RadioType radio, InternalRadio internal)
{
    if (radio != RADIO_INTERNAL)
        return GetRadioTypeUIString(radio);
    return OptionTextOf(GetInternalRadioStringMap(true), internal);
}

OptionStringMap GetRadioMap(bool ui)
{
    return GetRadioTypeStringMap(ui);
}

OptionStringMap& GetInternalRadioStringMap(bool ui)
{
    return PairOptionList(ui, SLOT_INTERNAL_RADIO_UI, SLOT_INTERNAL_RADIO_INI, kInternalRadioTexts,
                          CountOf(kInternalRadioTexts), kInternalRadioIniTexts,
                          CountOf(kInternalRadioIniTexts));
}

String GetInternalRadioINIString(InternalRadio value)
{
    return OptionTextOf(GetInternalRadioStringMap(false), value);
}

// The internal radios that are modems, ended by the end mark.
static const InternalRadio kModems[] = {
    INTERNAL_RADIO_INTERNAL_GSM,
    INTERNAL_RADIO_BLUETOOTH_CELL,
    INTERNAL_RADIO_INTERNAL_CDMA,
    INTERNAL_RADIO_INTERNAL_GSM_W_FH915_PLUS,
    INTERNAL_RADIO_INTERNAL_GSM_W_DIGITAL_UHF,
    INTERNAL_RADIO_INTERNAL_GSM_DIAL,
    INTERNAL_RADIO_INTERNAL_GSM_W_SATEL,
    INTERNAL_RADIO_INTERNAL_CELLULAR,
    INTERNAL_RADIO_AIRLINK_CDMA,
    INTERNAL_RADIO_CINTERION_MC75I,
    INTERNAL_RADIO_MULITTECH_ALLTEL,
    INTERNAL_RADIO_MULTITECH_BELL,
    INTERNAL_RADIO_MULTITECHVERIZON,
    INTERNAL_RADIO_SIEMENS_MC45,
    INTERNAL_RADIO_SIEMENS_MC75,
    INTERNAL_RADIO_TELIT_CDMA_SLC1,
    INTERNAL_RADIO_TELIT_GSM_SLG1,
    INTERNAL_RADIO_CINTERION_BGS2,
    INTERNAL_RADIO_CS_SMARTWORX,
    INTERNAL_RADIO_CINT_PXS8_UMTS,
    INTERNAL_RADIO_CINTERION_PHS8,
    INTERNAL_RADIO_END,
};

bool IsModem(InternalRadio value)
{
    for (const InternalRadio* modem = kModems; *modem != INTERNAL_RADIO_END; ++modem)
    {
        if (*modem == value)
            return true;
    }
    return false;
}

bool IsModem(const InternalRadio* values, unsigned int count)
{
    if (values == nullptr)
        return false;
    for (unsigned int i = 0; i < count && values[i] != INTERNAL_RADIO_END; ++i)
    {
        if (IsModem(values[i]))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Correction format, calculation, rates

OptionStringMap& GetRtkTypeStringMap(bool)
{
    return RefilledOptionList(SLOT_RTK_TYPE, kRtkTypeTexts, CountOf(kRtkTypeTexts));
}

String GetRtkTypeUIString(RtkType value)
{
    return OptionTextOf(GetRtkTypeStringMap(true), value);
}

String GetRtkTypeINIString(RtkType value)
{
    return OptionTextOf(GetRtkTypeStringMap(false), value);
}

RtkType GetRtkTypeFromString(const String& text, bool ui)
{
    return static_cast<RtkType>(OptionValueOf(GetRtkTypeStringMap(ui), text, RTK_CMR));
}

OptionStringMap& GetRTKCalculationStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_RTK_CALCULATION_UI, SLOT_RTK_CALCULATION_INI, kRTKCalculationTexts);
}

String GetRtkCalculationUIString(RTKCalculation value)
{
    return OptionTextOf(GetRTKCalculationStringMap(true), value);
}

String GetRtkCalculationINIString(RTKCalculation value)
{
    return OptionTextOf(GetRTKCalculationStringMap(false), value);
}

RTKCalculation GetRtkCalculationFromString(const String& text, bool ui)
{
    return static_cast<RTKCalculation>(
        OptionValueOf(GetRTKCalculationStringMap(ui), text, RTK_CALCULATION_EXTRAPOLATE));
}

OptionStringMap& GetPosRateStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_POS_RATE_UI, SLOT_POS_RATE_INI, kPosRateTexts);
}

String GetPosRateUIString(PosRate value)
{
    return OptionTextOf(GetPosRateStringMap(true), value);
}

String GetPosRateINIString(PosRate value)
{
    return OptionTextOf(GetPosRateStringMap(false), value);
}

PosRate GetPosRateFromString(const String& text, bool ui)
{
    return static_cast<PosRate>(OptionValueOf(GetPosRateStringMap(ui), text, POS_RATE_1HZ));
}

OptionStringMap& GetNMEAOutputRateStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_NMEA_OUTPUT_RATE_UI, SLOT_NMEA_OUTPUT_RATE_INI, kNMEAOutputRateTexts);
}

String GetNMEAOutputRateUIString(NMEAOutputRate value)
{
    return OptionTextOf(GetNMEAOutputRateStringMap(true), value);
}

String GetNMEAOutputRateINIString(NMEAOutputRate value)
{
    return OptionTextOf(GetNMEAOutputRateStringMap(false), value);
}

NMEAOutputRate GetNMEAOutputRateFromString(const String& text, bool ui)
{
    return static_cast<NMEAOutputRate>(OptionValueOf(GetNMEAOutputRateStringMap(ui), text, NMEA_RATE_1HZ));
}

OptionStringMap& GetNMEAMsgsStringMap(bool)
{
    return SharedOptionList(SLOT_NMEA_MSGS, kNMEAMsgsTexts, CountOf(kNMEAMsgsTexts));
}

// ---------------------------------------------------------------------------
// Solution quality options

OptionStringMap& GetMultipathReductionStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_MULTIPATH_UI, SLOT_MULTIPATH_INI, kMultipathReductionTexts);
}

String GetMultipathUIString(MultipathReduction value)
{
    return OptionTextOf(GetMultipathReductionStringMap(true), value);
}

String GetMultipathINIString(MultipathReduction value)
{
    return OptionTextOf(GetMultipathReductionStringMap(false), value);
}

MultipathReduction GetMultipathReductionFromString(const String& text, bool ui)
{
    return static_cast<MultipathReduction>(
        OptionValueOf(GetMultipathReductionStringMap(ui), text, MULTIPATH_NONE));
}

OptionStringMap& GetAmbiguityFixingStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_AMBIGUITY_UI, SLOT_AMBIGUITY_INI, kAmbiguityFixingTexts);
}

String GetAmbiguityFixingUIString(AmbiguityFixing value)
{
    return OptionTextOf(GetAmbiguityFixingStringMap(true), value);
}

String GetAmbiguityFixingINIString(AmbiguityFixing value)
{
    return OptionTextOf(GetAmbiguityFixingStringMap(false), value);
}

AmbiguityFixing GetAmbiguityFixingFromString(const String& text, bool ui)
{
    return static_cast<AmbiguityFixing>(OptionValueOf(GetAmbiguityFixingStringMap(ui), text, AMBIGUITY_HIGH));
}

OptionStringMap& GetDynamicsStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_DYNAMICS_UI, SLOT_DYNAMICS_INI, kDynamicsTexts);
}

String GetDynamicsUIString(Dynamics value)
{
    return OptionTextOf(GetDynamicsStringMap(true), value);
}

String GetDynamicsINIString(Dynamics value)
{
    return OptionTextOf(GetDynamicsStringMap(false), value);
}

Dynamics GetDynamicsFromString(const String& text, bool ui)
{
    return static_cast<Dynamics>(OptionValueOf(GetDynamicsStringMap(ui), text, DYNAMICS_WALKING));
}

// ---------------------------------------------------------------------------
// Differential source and service regions

OptionStringMap& GetDGPSOptionsStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_DGPS_OPTIONS_UI, SLOT_DGPS_OPTIONS_INI, kDGPSOptionsTexts);
}

String GetDGPSOptionUIString(DGPSOptions value)
{
    return OptionTextOf(GetDGPSOptionsStringMap(true), value);
}

String GetDGPSOptionINIString(DGPSOptions value)
{
    return OptionTextOf(GetDGPSOptionsStringMap(false), value);
}

DGPSOptions GetDGPSOptionFromString(const String& text, bool ui)
{
    return static_cast<DGPSOptions>(OptionValueOf(GetDGPSOptionsStringMap(ui), text, DGPS_NONE));
}

OptionStringMap& GetOmnistarRegionsStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_OMNISTAR_REGIONS_UI, SLOT_OMNISTAR_REGIONS_INI, kOmnistarRegionsTexts);
}

OmniFreq MapRegionBitEncodedIntToOmniFreq(unsigned int region)
{
    switch (region)
    {
    case OMNISTAR_REGION_AMSC_E:
        return 15578450;
    case OMNISTAR_REGION_AMSC_C:
        return 15578350;
    case OMNISTAR_REGION_AMSC_W:
        return 15578550;
    case OMNISTAR_REGION_AM_SAT:
    case OMNISTAR_REGION_AP_SAT:
        return 15399325;
    case OMNISTAR_REGION_AFSAT:
    case OMNISTAR_REGION_EA_SAT:
        return 15399125;
    case OMNISTAR_REGION_OPTUS:
        return 15399625;
    default:
        return 0;
    }
}

unsigned int MapOmniFreqToRegionBEI(OmniFreq frequency)
{
    switch (frequency)
    {
    case 15578450:
        return OMNISTAR_REGION_AMSC_E;
    case 15578350:
        return OMNISTAR_REGION_AMSC_C;
    case 15578550:
        return OMNISTAR_REGION_AMSC_W;
    case 15399325:
        return OMNISTAR_REGION_AM_SAT;
    case 15399125:
        return OMNISTAR_REGION_AFSAT;
    case 15399625:
        return OMNISTAR_REGION_OPTUS;
    default:
        return OMNISTAR_REGION_NONE;
    }
}

OptionStringMap& GetCDGPSZonesStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_CDGPS_ZONES_UI, SLOT_CDGPS_ZONES_INI, kCDGPSZonesTexts);
}

OptionStringMap& GetRacalRegionsStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_RACAL_REGIONS_UI, SLOT_RACAL_REGIONS_INI, kRacalRegionsTexts);
}

OptionStringMap& GetVeriposRegionsStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_VERIPOS_REGIONS_UI, SLOT_VERIPOS_REGIONS_INI, kVeriposRegionsTexts);
}

OptionStringMap& GetNetworkProviderStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_NETWORK_PROVIDER_UI, SLOT_NETWORK_PROVIDER_INI, kNetworkProviderTexts);
}

OptionStringMap& GetQualityOptionsStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_QUALITY_OPTIONS_UI, SLOT_QUALITY_OPTIONS_INI, kQualityOptionsTexts);
}

OptionStringMap& GetDGPSTypeStringMap(bool ui)
{
    return PairOptionList(ui, SLOT_DGPS_TYPE_UI, SLOT_DGPS_TYPE_INI, kDGPSTypeTexts, CountOf(kDGPSTypeTexts),
                          kDGPSTypeIniTexts, CountOf(kDGPSTypeIniTexts));
}

OptionStringMap& GetNetworkSolutionTypeStringMap(bool ui)
{
    return SameTextsPairList(ui, SLOT_NETWORK_SOLUTION_TYPE_UI, SLOT_NETWORK_SOLUTION_TYPE_INI,
                             kNetworkSolutionTypeTexts);
}

// ---------------------------------------------------------------------------
// Texts outside the lists

String GetGPSSolutionTypeString(GPSSolutionType value)
{
    switch (value)
    {
    case GPS_SOLUTION_AUTONOMOUS:
        return String(L"Autonomous");
    case GPS_SOLUTION_DGPS:
        return String(L"DGPS");
    case GPS_SOLUTION_FLOAT:
        return String(L"Float");
    case GPS_SOLUTION_FIXED:
        return String(L"Fixed");
    default:
        return String(L"None");
    }
}

GPSSolutionType GetGPSSolutionTypeFromString(const String& text)
{
    if (text.IsSame(L"None"))
        return GPS_SOLUTION_NONE;
    if (text.IsSame(L"Autonomous"))
        return GPS_SOLUTION_AUTONOMOUS;
    if (text.IsSame(L"DGPS"))
        return GPS_SOLUTION_DGPS;
    if (text.IsSame(L"Float"))
        return GPS_SOLUTION_FLOAT;
    if (text.IsSame(L"Fixed"))
        return GPS_SOLUTION_FIXED;
    return GPS_SOLUTION_AUTONOMOUS;
}

String SourceDatumTypeString(SourceDatumType value)
{
    switch (value)
    {
    case SOURCE_DATUM_NONE:
        return String(L"None");
    case SOURCE_DATUM_LOCAL_XYZ:
        return String(L"Local XYZ");
    case SOURCE_DATUM_WGS84:
        return String(L"WGS84");
    case SOURCE_DATUM_NAD83:
        return String(L"NAD83");
    case SOURCE_DATUM_ETRS89:
        return String(L"ETRS89");
    case SOURCE_DATUM_GDA94:
        return String(L"GDA94");
    case SOURCE_DATUM_PZ90_02:
        return String(L"PZ90.02");
    case SOURCE_DATUM_BEIDOU:
        return String(L"BEIDOU");
    case SOURCE_DATUM_ITRF08:
        return String(L"ITRF08");
    default:
        return String(L"Unknown");
    }
}

const char* GetElevationTypeOffset(ElevationType value)
{
    switch (static_cast<uint32_t>(value) & ELEVATION_POINT_MASK)
    {
    case ELEVATION_APC:
        return "APC";
    case ELEVATION_ARP:
        return "ARP";
    case ELEVATION_GROUND:
        return "GND";
    default:
        return "UNK";
    }
}

OptionStringMap* NewGPSSimulationSourceStringMap(bool)
{
    OptionStringMap* list = new OptionStringMap;
    (*list)[0] = L"Start from this position";
    (*list)[1] = L"Always use this position";
    (*list)[2] = L"RW5 Simulator";
    return list;
}
