#pragma once
// NMEA 0183 output of a driver: on every update, decides which of the 27
// sentence kinds are due at their configured rates, builds each with the NMEA
// sentence builders from the cached GNSS reading, the satellites in view and
// the latest navigation, grid and own-position data of the main program, and
// sends it to the data-collector port and the NMEA log file.
//
// Slot i of the rate array stands for the sentence bit 1 << i (NMEAMessage).
// A rate of NMEA_RATE_OFF switches a slot off, NMEA_RATE_IMMEDIATE sends on
// every update; any other rate sends once the time of the data (with a
// reading) or the tick count (without one) has moved on by at least 95 % of
// its interval. Navigation data more than 3 s away from the reading's time is
// stale and its sentences are not built. Without a reading and a satellite
// list (a total station) only GGA from an own-position record, LLQ and LLK
// from grid data, and RTE are built.
//
// The writer takes no lock: one driver's updates must not overlap.

#include <basekit/Errors.h>
#include <cstdint>
#include <devcore/GPSOptionTexts.h>
#include <devcore/drivers/NMEAData.h>

class IPort;
class SimpleFileCache;
class VisibleSatList;
struct GPSSettings;

class NMEAWriter
{
public:
    // Size of the buffer that one slot's sentences are built into.
    static constexpr int SENTENCE_BUFFER_SIZE = 512;

    NMEAWriter();
    NMEAWriter(const NMEAWriter&) = delete;
    NMEAWriter& operator=(const NMEAWriter&) = delete;
    virtual ~NMEAWriter();

    // Deletes a writer; the deleter that drivers keep with their writer.
    static void Destroy(NMEAWriter* writer);

    // One update. port and cache may be null; data, when given, is stored by
    // its kind first. rates holds NMEA_MSG_COUNT rates (20 for null).
    // own_output_mask holds the sentence bits the receiver outputs itself,
    // skipped when driver_logs_nmea is set. reading, satellites and settings
    // are null for total stations. Returns the result of the last sentence
    // built: the builder's failure, else the send's result; 0 when none was
    // due.
    ErrorID Update(IPort* port, SimpleFileCache* cache, const NMEAData* data, const NMEAOutputRate* rates,
                   uint32_t own_output_mask, bool driver_logs_nmea, const GPSRawPoint* reading,
                   VisibleSatList* satellites, const GPSSettings* settings);

    // Sends the text to the port (500 ms time-out) when there is one, and
    // writes it to the cache when the cache is started. The cache's result
    // when it is started, else the port's.
    ErrorID SendNMEAToDCPort(IPort* port, SimpleFileCache* cache, const char* text, unsigned int length,
                             StatusReport* report);

    // Copy of the last record of kind NMEA_MSG_LLQ or NMEA_MSG_LLK.
    NMEAData m_grid;
    // Copy of the last record of kind NMEA_MSG_VTG.
    NMEAData m_navigation;
    // From the last record of kind NMEA_MSG_GGA.
    double m_geoid_separation = 0.0;
    // Millisecond time of each slot's last sentence; 0 at creation.
    uint32_t m_last_sent[NMEA_MSG_COUNT] = {};
    // GGA is written with the extended precision; the GNSS driver copies it
    // from its settings before every update.
    bool m_extended_gga = false;

private:
    // Builds the sentence of one slot into buffer (empty when nothing is
    // built); the builder's result.
    ErrorID BuildSentence(int slot, const NMEAData* data, const GPSRawPoint* reading,
                          VisibleSatList* satellites, const GPSSettings* settings, char talker, char* buffer);
};
