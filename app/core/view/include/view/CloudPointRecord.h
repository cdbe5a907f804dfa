#pragma once
// The record of a stored point handed to the cloud-transfer program: 712
// bytes, little-endian, texts in UTF-16, each text field terminated and cut
// to its size less one character.
//
//   0   4  record size (712)      4   4  0
//   8  64  job name              72 128  installation identifier
// 200  64  point id             264  24  east, north, elevation (doubles)
// 288  64  description          352   8  reading time (s since 1970, ms)
// 360 352  the reading's position block
#include <array>
#include <cstdint>
#include <string>

struct CloudPointRecord
{
    static constexpr std::size_t kSize = 712;
    std::u16string jobName;
    std::u16string installation;
    std::u16string pointId;
    double east = 0.0;
    double north = 0.0;
    double elevation = 0.0;
    std::u16string description;
    uint32_t seconds = 0;
    uint32_t milliseconds = 0;
    // latitude, longitude (radians), ellipsoid height (m), horizontal and
    // vertical precision (m), PDOP, correction age (s); then the solution
    // status and the satellites used.
    double position[7] = {};
    int32_t solutionStatus = 0;
    int32_t satellites = 0;

    std::array<uint8_t, kSize> Serialize() const;
    // The identifier of this installation, made once per run.
    static const std::u16string& InstallationId();
};
