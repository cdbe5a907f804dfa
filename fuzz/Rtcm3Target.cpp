// RTCM 3 correction streams: framing, CRC and the messages the program reads.
#include "FuzzSupport.h"

#include <devcore/ports/RTCM3Parser.h>
#include <geoshift/ProjectionParameters.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RTCM3Parser parser;
    // In uneven pieces, as a network delivers them.
    size_t at = 0;
    unsigned piece = 1;
    while (at < size)
    {
        unsigned int length = static_cast<unsigned int>(std::min<size_t>(size - at, piece));
        piece = piece * 3 % 1500 + 1;
        const unsigned char* chunk = data + at;
        at += length;
        unsigned int frame_length = 0;
        while (const unsigned char* frame = parser.FindMessage(chunk, length, frame_length))
        {
            ProjectionParameters projection;
            GridParameters grid;
            String text;
            int station = 0;
            double x = 0, y = 0, z = 0;
            switch (parser.MessageNumber(frame))
            {
            case 1005:
            case 1006:
                parser.Parse1005(frame, frame_length, x, y, z);
                break;
            case 1007:
            case 1008:
                parser.Parse1007(frame, frame_length, text, station);
                break;
            case 1033:
                parser.Parse1033(frame, frame_length, text, station);
                break;
            case 1021:
            case 1022:
                parser.Parse1021(frame, frame_length, projection);
                break;
            case 1023:
                parser.Parse1023(frame, frame_length, grid);
                break;
            case 1025:
            case 1026:
            case 1027:
                parser.Parse1025(frame, frame_length, projection);
                break;
            case 1029:
                parser.Parse1029(frame, frame_length, text);
                break;
            default:
                break;
            }
        }
    }
    String antenna;
    int station = 0;
    double x = 0, y = 0, z = 0;
    parser.GetReferenceStation(data, static_cast<unsigned int>(size), &antenna, &station, &x, &y, &z);
    return 0;
}
