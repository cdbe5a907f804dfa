#pragma once
// One GNSS antenna model: its names, the geometry of its slant-height measure
// point (SHMP) and the vertical offsets of its L1 and L2 phase centres above
// the antenna reference point (ARP), each as an absolute and as a relative
// calibration. All lengths are metres.
//
// The offsets follow the NGS antenna calibration conventions: a relative
// calibration is referred to the AOAD/M_T reference antenna, so a relative L1
// offset is taken as the absolute one plus 18.8 mm and a relative L2 offset as
// the absolute one plus 7.9 mm when one kind has to stand in for the other.
//
// The record also reads and writes itself in the antenna file forms kept by
// GPSAntennas: a six-line section of the older text form and one "Antenna"
// element of the XML form.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <cstdint>

class TiXmlElement;
namespace pugi
{
class xml_node;
}

// Which calibration of the phase-centre offsets to use; any value other than
// ANTENNA_OFFSET_ABSOLUTE counts as relative.
enum AntennaOffsetType : int32_t
{
    ANTENNA_OFFSET_RELATIVE = 0,
    ANTENNA_OFFSET_ABSOLUTE = 1,
};

class GPSAntennaInfo
{
public:
    GPSAntennaInfo();
    GPSAntennaInfo(const String& manufacturer, const String& model);
    GPSAntennaInfo(const GPSAntennaInfo& other);
    GPSAntennaInfo& operator=(const GPSAntennaInfo& other);
    virtual ~GPSAntennaInfo();

    // Same manufacturer and model, both compared blind to case.
    bool operator==(const GPSAntennaInfo& other) const;
    // By manufacturer, then (same manufacturer ignoring case) by model, both in
    // the case-sensitive text order.
    bool operator<(const GPSAntennaInfo& other) const;

    // The phase-centre offset of the kind asked for (1 absolute, anything else
    // relative); with convert, the other kind stands in when this one is unknown.
    double CalculateL1Offset(AntennaOffsetType type, bool convert) const;
    double CalculateL2Offset(AntennaOffsetType type, bool convert) const;

    // One section of the older text form. The handle is a FILE*; a null handle
    // reads and writes nothing. Reading at the end of the file gives 0 and
    // leaves the record and the file position as they were.
    ErrorID ReadAntennaInfoSection(void*& file, bool user);
    void WriteAntennaInfoSection(void*& file) const;

    // One "Antenna" element of the XML form.
    ErrorID ReadAntennaInfoElement(pugi::xml_node element);
    // A new element that the caller links into its document (or deletes).
    TiXmlElement* WriteAntennaElement() const;

    String m_manufacturer;
    String m_model;
    String m_description;
    String m_alias;
    double m_radius;
    double m_shmp_offset;
    bool m_has_absolute;
    String m_absolute_source;
    double m_absolute_l1;
    double m_absolute_l2;
    bool m_has_relative;
    String m_relative_source;
    double m_relative_l1;
    double m_relative_l2;
    double m_extra_offset;

private:
    ErrorID ReadModelAndManufacturer(void*& file);
    ErrorID ReadAndParseInfoItem(void*& file, const wchar_t* key, String& value);
    ErrorID ReadAndParseInfoItem(void*& file, const wchar_t* key, double& value);
    void WriteModelAndManufacturer(void*& file) const;
    void WriteInfoItem(void*& file, const wchar_t* key, const String& value) const;
    void WriteInfoItem(void*& file, const wchar_t* key, double value) const;
    void WriteInfoElement(TiXmlElement* parent, const char* name, const String& value) const;
    void WriteInfoElement(TiXmlElement* parent, const char* name, double value) const;
};

// A length in metres as the antenna files write it: millimetres with one
// decimal when that is exact to 0.001 of the last digit, else with two.
String FormatAntennaMillimetres(double metres);
