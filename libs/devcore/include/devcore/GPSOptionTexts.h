#pragma once
// The GNSS option enumerations (correction link, radio and internal radio or
// modem, correction format, rates, NMEA output, differential source and
// service regions, solution quality options) with their display and settings
// texts, and the few GNSS texts that are not list-based (solution type,
// source datum, elevation reference point, OmniSTAR frequencies).
//
// The lists live in the option-text store (OptionTextStore.h) and follow its
// rules: Get...UIString / Get...INIString give an empty text for a value
// without an entry, Get...FromString the lowest value whose text equals the
// given one ignoring case, else the enumeration's default.

#include <cstdint>
#include <devcore/OptionTextStore.h>

enum NetworkType : int32_t
{
    NETWORK_NONE = 1,
    NETWORK_TCPIP_DIRECT = 2,
    NETWORK_UDPIP_DIRECT = 4,
    NETWORK_NTRIP = 8,
    NETWORK_SPIDERNET = 16,
    NETWORK_DIRECT_DIAL = 32,
    NETWORK_TCPIP_NETWORK = 64,
    NETWORK_UDPIP_NETWORK = 128,
    NETWORK_TCPIP_SERVER = 256,
    NETWORK_PHONE_SERVER = 512,
    NETWORK_RTX = 1024,
    NETWORK_INTRTK = 2048,
    NETWORK_DYNDNS = 4096,
    NETWORK_KORVANE_CONNECT = 8192,
    NETWORK_ATLAS = 16384
};

enum RadioType : int32_t
{
    RADIO_INTERNAL = 0,
    RADIO_CABLE_OR_GENERIC = 1,
    RADIO_PACIFIC_CREST_PDL = 2,
    RADIO_SATEL_3AS = 3,
    RADIO_AIRLINK = 4,
    RADIO_RM730 = 5,
    RADIO_DC_INTERNET = 6,
    RADIO_DC_RADIO = 7,
    RADIO_ARWEST = 8,
    RADIO_GSM_MODEM = 9,
    RADIO_TRL35 = 10,
    RADIO_SATEL_2AS = 11,
    RADIO_ARWEST_AW435 = 12,
    RADIO_WAVECOM = 13,
    RADIO_WAVECOM_OPEN_AT = 14,
    RADIO_SATEL_SATELLINE = 15,
    RADIO_JAVAD_HPT435 = 16,
    RADIO_SATEL_BLUETOOTH = 17,
    RADIO_SATEL_35W = 18,
    RADIO_MICROHARD_X920 = 19,
    RADIO_MICROHARD_L400 = 20,
    RADIO_PARANI_LR_BT = 21,
    RADIO_ADL_VANTAGE = 22,
    RADIO_SATEL_M3_R3 = 23,
    RADIO_PACIFIC_CREST_XDL_BT = 24,
    RADIO_PACIFIC_CREST_XDL = 25,
    RADIO_ADL_VANTAGE_PRO = 26,
    RADIO_ADL_SENTRY = 27,
    RADIO_MICROHARD_PICO_P400 = 28,
    RADIO_RADIO = 32,
    RADIO_MODEM = 33,
    RADIO_TRM100 = 34,
    RADIO_DC_PHONE = 35,
    RADIO_DO_NOT_CONFIGURE = 36
};

// Running numbers 0 to 72; INTERNAL_RADIO_END ends the radio lists of the
// option records and the modem table.
enum InternalRadio : int32_t
{
    INTERNAL_RADIO_INTERNAL_RADIO = 0,
    INTERNAL_RADIO_INTERNAL_UHF = 1,
    INTERNAL_RADIO_INTERNAL_FH915_PLUS = 2,
    INTERNAL_RADIO_INTERNAL_SPREAD_SPECTRUM = 3,
    INTERNAL_RADIO_INTERNAL_SATEL = 4,
    INTERNAL_RADIO_ASHTECH_U_LINK = 5,
    INTERNAL_RADIO_MAGELLAN_RADIO = 6,
    INTERNAL_RADIO_ARF7474B_EU = 7,
    INTERNAL_RADIO_ARF7474A_NA = 8,
    INTERNAL_RADIO_INTERNAL_PDL = 9,
    INTERNAL_RADIO_INTERNAL_GSM = 10,
    INTERNAL_RADIO_LEICA_1100_REMOTE = 11,
    INTERNAL_RADIO_LEICA_1200_REMOTE = 12,
    INTERNAL_RADIO_BLUETOOTH_CELL = 13,
    INTERNAL_RADIO_FC200_SS = 14,
    INTERNAL_RADIO_GEORADIO = 15,
    INTERNAL_RADIO_GFU23_RADIO = 16,
    INTERNAL_RADIO_INTERNAL_KORVANE_RM730 = 17,
    INTERNAL_RADIO_INTERNAL_FC_RADIO = 18,
    INTERNAL_RADIO_NONE = 19,
    INTERNAL_RADIO_INTERNAL_DIGITAL_UHF_I_II = 20,
    INTERNAL_RADIO_INTERNAL_CDMA = 21,
    INTERNAL_RADIO_INTERNAL_GSM_W_FH915_PLUS = 22,
    INTERNAL_RADIO_INTERNAL_GSM_W_DIGITAL_UHF = 23,
    INTERNAL_RADIO_CABLE = 24,
    INTERNAL_RADIO_INTERNAL_GSM_DIAL = 25,
    INTERNAL_RADIO_INTERNAL_GSM_W_SATEL = 26,
    INTERNAL_RADIO_INTERNAL_ADL = 27,
    INTERNAL_RADIO_RC4_RADIO = 28,
    INTERNAL_RADIO_INTERNAL_PACIFIC_CREST_ADL = 29,
    INTERNAL_RADIO_INTERNET_PHONE = 30,
    INTERNAL_RADIO_ETHERNET = 31,
    INTERNAL_RADIO_INTERNAL_MICROHARD_N920 = 32,
    INTERNAL_RADIO_INTERNAL_MICROHARD_NL400 = 33,
    INTERNAL_RADIO_LONGLINK = 34,
    INTERNAL_RADIO_PACIFIC_CREST_XDL = 35,
    INTERNAL_RADIO_INTERNAL_CELLULAR = 36,
    INTERNAL_RADIO_RECEIVER_WIFI = 37,
    INTERNAL_RADIO_VX5_6_INTERNAL_RADIO = 38,
    INTERNAL_RADIO_INT_RADIO = 39,
    INTERNAL_RADIO_INTUICOM_1200_DL = 40,
    INTERNAL_RADIO_PAC_CREST_ADL = 41,
    INTERNAL_RADIO_PAC_CREST_PDL = 42,
    INTERNAL_RADIO_SATEL_3AS_GFU14 = 43,
    INTERNAL_RADIO_SATEL_TR1_SLR5 = 44,
    INTERNAL_RADIO_SATELLINE_3AS = 45,
    INTERNAL_RADIO_SATEL_OEM20 = 46,
    INTERNAL_RADIO_MICROHARD_NL400 = 47,
    INTERNAL_RADIO_SATEL_OEM22 = 48,
    INTERNAL_RADIO_AIRLINK_CDMA = 49,
    INTERNAL_RADIO_CINTERION_MC75I = 50,
    INTERNAL_RADIO_MULITTECH_ALLTEL = 51,
    INTERNAL_RADIO_MULTITECH_BELL = 52,
    INTERNAL_RADIO_MULTITECHVERIZON = 53,
    INTERNAL_RADIO_SIEMENS_MC45 = 54,
    INTERNAL_RADIO_SIEMENS_MC75 = 55,
    INTERNAL_RADIO_TELIT_CDMA_SLC1 = 56,
    INTERNAL_RADIO_TELIT_GSM_SLG1 = 57,
    INTERNAL_RADIO_CINTERION_BGS2 = 58,
    INTERNAL_RADIO_CS_SMARTWORX = 59,
    INTERNAL_RADIO_CINT_PXS8_UMTS = 60,
    INTERNAL_RADIO_CINTERION_PHS8 = 61,
    INTERNAL_RADIO_VX6_INTERNAL_RADIO = 62,
    INTERNAL_RADIO_VSX6_INTERNAL_RADIO = 63,
    INTERNAL_RADIO_INTERNAL_ARWEST = 64,
    INTERNAL_RADIO_RECEIVER_BLUETOOTH = 65,
    INTERNAL_RADIO_LBAND = 66,
    INTERNAL_RADIO_SINCGARS = 67,
    INTERNAL_RADIO_ADL_VANTAGE_PRO = 68,
    INTERNAL_RADIO_ADL_FOUNDATION = 69,
    INTERNAL_RADIO_VX7_INTERNAL_RADIO = 70,
    INTERNAL_RADIO_R4S_BT = 71,
    INTERNAL_RADIO_SATEL_M3_TR4 = 72,
    INTERNAL_RADIO_END = 73
};

// Running numbers; 68 has no text and ends the correction-format lists of the
// option records.
enum RtkType : int32_t
{
    RTK_LEICA = 0,
    RTK_RTCM_1_2 = 1,
    RTK_RTCM_1_3 = 2,
    RTK_RTCM_1_2_AC = 3,
    RTK_RTCM_9_2 = 4,
    RTK_RTCM_9_3 = 5,
    RTK_RTCM_9_2_AC = 6,
    RTK_RTCM_18_19 = 7,
    RTK_RTCM_18_19_20 = 8,
    RTK_RTCM_18_19_22 = 9,
    RTK_RTCM_20_21 = 10,
    RTK_RTCM_20_21_22 = 11,
    RTK_CMR = 12,
    RTK_RTCM_18_19_1_2 = 13,
    RTK_RTCM_20_21_1_2 = 14,
    RTK_CMR_PLUS = 15,
    RTK_RTCM_RTK = 16,
    RTK_RTCA = 17,
    RTK_NOVATEL = 18,
    RTK_PROPRIETARY = 19,
    RTK_AUX_1_LB2 = 20,
    RTK_AUX_2_LB2 = 21,
    RTK_NMEA_1 = 22,
    RTK_NMEA_2 = 23,
    RTK_NMEA_3 = 24,
    RTK_RSIM_1 = 25,
    RTK_RSIM_2 = 26,
    RTK_RSIM_3 = 27,
    RTK_CMR_1 = 28,
    RTK_CMR_2 = 29,
    RTK_CMR_3 = 30,
    RTK_NAVCOM = 31,
    RTK_RTCM_V3_3_5_7 = 32,
    RTK_RTCM_V3_4_6_8 = 33,
    RTK_RTCM_DGPS = 34,
    RTK_STARFIRE = 35,
    RTK_RTCM_V2_1 = 36,
    RTK_RTCM_V2_2 = 37,
    RTK_RTCM_V2_3 = 38,
    RTK_RTCM_V3_0 = 39,
    RTK_OMNISTAR = 40,
    RTK_CDGPS = 41,
    RTK_CPD_LRK = 42,
    RTK_RTCM_FKP = 43,
    RTK_DBEN = 44,
    RTK_RTCA_GNSS = 45,
    RTK_NAVCOM_ULTRA = 46,
    RTK_L_DIF = 47,
    RTK_ROX = 48,
    RTK_NCT_5B = 49,
    RTK_NCT_5E = 50,
    RTK_NCT = 51,
    RTK_AUTO = 52,
    RTK_ATOM = 53,
    RTK_ATOM_COMPACT = 54,
    RTK_ATOM_SUPER_COMPACT = 55,
    RTK_VERIPOS = 56,
    RTK_LEICA_4G = 57,
    RTK_RTCM_V3_1 = 58,
    RTK_RTCM_V3_2 = 59,
    RTK_SCMR = 60,
    RTK_SCMRX = 61,
    RTK_CMRX = 62,
    RTK_RTCM_BD2 = 63,
    RTK_RTCM_MSM = 64,
    RTK_NOVATELX = 65,
    RTK_RTCM_MSM3 = 66,
    RTK_RTCM3_2_COMPACT = 67,
    RTK_TYPE_END = 68,
    RTK_NONE = 69
};

enum RTKCalculation : int32_t
{
    RTK_CALCULATION_DELAY = 1,
    RTK_CALCULATION_EXTRAPOLATE = 2
};

enum PosRate : int32_t
{
    POS_RATE_1HZ = 1,
    POS_RATE_2HZ = 2,
    POS_RATE_5HZ = 4,
    POS_RATE_10HZ = 8,
    POS_RATE_25HZ = 16,
    POS_RATE_20HZ = 32
};

// Output rate of one NMEA sentence; 0 means that it is not output.
enum NMEAOutputRate : int32_t
{
    NMEA_RATE_OFF = 0,
    NMEA_RATE_20HZ = 1,
    NMEA_RATE_10HZ = 2,
    NMEA_RATE_5HZ = 4,
    NMEA_RATE_2HZ = 8,
    NMEA_RATE_1HZ = 16,
    NMEA_RATE_2SEC = 32,
    NMEA_RATE_3SEC = 64,
    NMEA_RATE_4SEC = 128,
    NMEA_RATE_5SEC = 256,
    NMEA_RATE_6SEC = 512,
    NMEA_RATE_7SEC = 1024,
    NMEA_RATE_8SEC = 2048,
    NMEA_RATE_9SEC = 4096,
    NMEA_RATE_10SEC = 8192,
    NMEA_RATE_20SEC = 16384,
    NMEA_RATE_30SEC = 32768,
    NMEA_RATE_40SEC = 0x10000,
    NMEA_RATE_50SEC = 0x20000,
    NMEA_RATE_60SEC = 0x40000,
    NMEA_RATE_IMMEDIATE = 0x80000
};

// The NMEA sentences of the NMEA message list; the sentence with bit 1 << i
// owns entry i of the per-sentence output-rate arrays of the settings.
enum NMEAMessage : int32_t
{
    NMEA_MSG_GGA = 1,
    NMEA_MSG_GLL = 2,
    NMEA_MSG_GNS = 4,
    NMEA_MSG_GGK = 8,
    NMEA_MSG_GGQ = 16,
    NMEA_MSG_GGK_PT = 32,
    NMEA_MSG_RMC = 64,
    NMEA_MSG_VTG = 128,
    NMEA_MSG_GSV = 256,
    NMEA_MSG_GSA = 512,
    NMEA_MSG_ZDA = 1024,
    NMEA_MSG_GST = 2048,
    NMEA_MSG_LLQ = 4096,
    NMEA_MSG_APA = 8192,
    NMEA_MSG_APB = 16384,
    NMEA_MSG_BWC = 32768,
    NMEA_MSG_DTM = 0x10000,
    NMEA_MSG_RMA = 0x20000,
    NMEA_MSG_RMB = 0x40000,
    NMEA_MSG_RTE = 0x80000,
    NMEA_MSG_STN = 0x100000,
    NMEA_MSG_WCV = 0x200000,
    NMEA_MSG_WNC = 0x400000,
    NMEA_MSG_WPL = 0x800000,
    NMEA_MSG_XTE = 0x1000000,
    NMEA_MSG_ZTG = 0x2000000,
    NMEA_MSG_LLK = 0x4000000,
    NMEA_MSG_COUNT = 27
};

enum MultipathReduction : int32_t
{
    MULTIPATH_NONE = 1,
    MULTIPATH_LOW = 2,
    MULTIPATH_MEDIUM = 4,
    MULTIPATH_HIGH = 8,
    MULTIPATH_SEVERE = 16,
    MULTIPATH_OPEN_SKY = 32,
    MULTIPATH_SURVEY_ENVIRONMENT = 64,
    MULTIPATH_HIGH_2 = 128,
    MULTIPATH_URBAN_CANYON = 256
};

enum AmbiguityFixing : int32_t
{
    AMBIGUITY_LOW = 1,
    AMBIGUITY_MEDIUM = 2,
    AMBIGUITY_HIGH = 4,
    AMBIGUITY_FLOAT = 8,
    AMBIGUITY_95 = 16,
    AMBIGUITY_99 = 32,
    AMBIGUITY_99_9 = 64
};

enum Dynamics : int32_t
{
    DYNAMICS_STATIC = 1,
    DYNAMICS_QUASI = 2,
    DYNAMICS_WALKING = 4,
    DYNAMICS_AUTOMOBILE = 8,
    DYNAMICS_ADAPTIVE = 16
};

enum DGPSOptions : int32_t
{
    DGPS_RADIO_BEACON = 1,
    DGPS_WAAS = 2,
    DGPS_SBAS = 4,
    DGPS_OMNISTAR = 8,
    DGPS_OMNISTAR_HP = 32,
    DGPS_RTCM = 64,
    DGPS_RACAL = 128,
    DGPS_EDIF = 256,
    DGPS_STARFIRE = 512,
    DGPS_ALL = 1024,
    DGPS_OMNISTAR_VBS = 2048,
    DGPS_OMNISTAR_G2 = 4096,
    DGPS_NONE = 16384,
    DGPS_TERRASTAR_D = 32768,
    DGPS_TERRASTAR_M = 0x10000
};

enum OmnistarRegions : int32_t
{
    OMNISTAR_REGION_AMSC_E = 1,
    OMNISTAR_REGION_AMSC_C = 2,
    OMNISTAR_REGION_AMSC_W = 4,
    OMNISTAR_REGION_AM_SAT = 8,
    OMNISTAR_REGION_AP_SAT = 16,
    OMNISTAR_REGION_AFSAT = 32,
    OMNISTAR_REGION_EA_SAT = 64,
    OMNISTAR_REGION_OPTUS = 128,
    // No region: a frequency outside the table.
    OMNISTAR_REGION_NONE = 256
};

// An OmniSTAR satellite frequency in units of 100 Hz (15578450 is 1557.8450 MHz).
typedef int32_t OmniFreq;

// A height's kind and reference point: the low two bits give the height
// system (1 ellipsoidal, 2 above the geoid), bits 16 to 18 the point of the
// antenna to which the height refers.
enum ElevationType : int32_t
{
    ELEVATION_NONE = 0,
    ELEVATION_ELLIPSOIDAL = 1,
    ELEVATION_ORTHOMETRIC = 2,
    ELEVATION_SYSTEM_MASK = 3,
    ELEVATION_GROUND = 0x10000,
    ELEVATION_ARP = 0x20000,
    ELEVATION_APC = 0x40000,
    ELEVATION_POINT_MASK = 0x70000,
    ELEVATION_APC_ELLIPSOIDAL = 0x40001
};

enum GPSSolutionType : int32_t
{
    GPS_SOLUTION_NONE = 0,
    GPS_SOLUTION_AUTONOMOUS = 1,
    GPS_SOLUTION_DGPS = 2,
    GPS_SOLUTION_FLOAT = 3,
    GPS_SOLUTION_FIXED = 4
};

enum SourceDatumType : int32_t
{
    SOURCE_DATUM_NONE = 1,
    SOURCE_DATUM_LOCAL_XYZ = 2,
    SOURCE_DATUM_WGS84 = 4,
    SOURCE_DATUM_NAD83 = 8,
    SOURCE_DATUM_ETRS89 = 16,
    SOURCE_DATUM_GDA94 = 32,
    SOURCE_DATUM_PZ90_02 = 64,
    SOURCE_DATUM_BEIDOU = 128,
    SOURCE_DATUM_ITRF08 = 256
};

OptionStringMap& GetNetworkTypeStringMap(bool ui);
String GetNetworkTypeUIString(NetworkType value);
String GetNetworkTypeINIString(NetworkType value);
NetworkType GetNetworkTypeFromString(const String& text, bool ui);
// A copy of the network-type list of the chosen form.
OptionStringMap GetNetworkMap(bool ui);

OptionStringMap& GetRadioTypeStringMap(bool ui);
String GetRadioTypeUIString(RadioType value);
String GetRadioTypeINIString(RadioType value);
RadioType GetRadioTypeFromString(const String& text, bool ui);
// The display text of the radio type, or for the internal radio type (0) the
// display text of the internal radio.
String GetRadioTypeOrInternalUIString(RadioType radio, InternalRadio internal);
// A copy of the radio-type list of the chosen form.
OptionStringMap GetRadioMap(bool ui);

OptionStringMap& GetInternalRadioStringMap(bool ui);
String GetInternalRadioINIString(InternalRadio value);
// True when one of the first count values is a modem; the scan also stops at
// INTERNAL_RADIO_END.
bool IsModem(const InternalRadio* values, unsigned int count);
bool IsModem(InternalRadio value);

OptionStringMap& GetRtkTypeStringMap(bool ui);
String GetRtkTypeUIString(RtkType value);
String GetRtkTypeINIString(RtkType value);
RtkType GetRtkTypeFromString(const String& text, bool ui);

OptionStringMap& GetRTKCalculationStringMap(bool ui);
String GetRtkCalculationUIString(RTKCalculation value);
String GetRtkCalculationINIString(RTKCalculation value);
RTKCalculation GetRtkCalculationFromString(const String& text, bool ui);

OptionStringMap& GetPosRateStringMap(bool ui);
String GetPosRateUIString(PosRate value);
String GetPosRateINIString(PosRate value);
PosRate GetPosRateFromString(const String& text, bool ui);

OptionStringMap& GetNMEAOutputRateStringMap(bool ui);
String GetNMEAOutputRateUIString(NMEAOutputRate value);
String GetNMEAOutputRateINIString(NMEAOutputRate value);
NMEAOutputRate GetNMEAOutputRateFromString(const String& text, bool ui);

OptionStringMap& GetNMEAMsgsStringMap(bool ui);

OptionStringMap& GetMultipathReductionStringMap(bool ui);
String GetMultipathUIString(MultipathReduction value);
String GetMultipathINIString(MultipathReduction value);
MultipathReduction GetMultipathReductionFromString(const String& text, bool ui);

OptionStringMap& GetAmbiguityFixingStringMap(bool ui);
String GetAmbiguityFixingUIString(AmbiguityFixing value);
String GetAmbiguityFixingINIString(AmbiguityFixing value);
AmbiguityFixing GetAmbiguityFixingFromString(const String& text, bool ui);

OptionStringMap& GetDynamicsStringMap(bool ui);
String GetDynamicsUIString(Dynamics value);
String GetDynamicsINIString(Dynamics value);
Dynamics GetDynamicsFromString(const String& text, bool ui);

OptionStringMap& GetDGPSOptionsStringMap(bool ui);
String GetDGPSOptionUIString(DGPSOptions value);
String GetDGPSOptionINIString(DGPSOptions value);
DGPSOptions GetDGPSOptionFromString(const String& text, bool ui);

OptionStringMap& GetOmnistarRegionsStringMap(bool ui);
// The satellite frequency of a region bit; 0 for anything else.
OmniFreq MapRegionBitEncodedIntToOmniFreq(unsigned int region);
// The region bit of a frequency; OMNISTAR_REGION_NONE for anything else.
unsigned int MapOmniFreqToRegionBEI(OmniFreq frequency);

OptionStringMap& GetCDGPSZonesStringMap(bool ui);
OptionStringMap& GetRacalRegionsStringMap(bool ui);
OptionStringMap& GetVeriposRegionsStringMap(bool ui);
OptionStringMap& GetNetworkProviderStringMap(bool ui);
OptionStringMap& GetQualityOptionsStringMap(bool ui);
OptionStringMap& GetDGPSTypeStringMap(bool ui);
OptionStringMap& GetNetworkSolutionTypeStringMap(bool ui);

String GetGPSSolutionTypeString(GPSSolutionType value);
// Exact, case-sensitive match; Autonomous for any other text.
GPSSolutionType GetGPSSolutionTypeFromString(const String& text);
String SourceDatumTypeString(SourceDatumType value);
// "APC", "ARP" or "GND" by the reference-point bits; "UNK" for none or several.
const char* GetElevationTypeOffset(ElevationType value);

// A new list of the GNSS simulation sources, owned by the caller.
OptionStringMap* NewGPSSimulationSourceStringMap(bool ui);
