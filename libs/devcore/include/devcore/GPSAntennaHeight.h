#pragma once
// An antenna model together with the height the user measured on site, as a
// slant height (ground mark to the slant-height measure point, SHMP) or as a
// vertical height (ground mark to the antenna reference point, ARP), and the
// kind of phase-centre offset to use. It turns the entered value into the
// slant height, the vertical ARP height and the height of the L1 phase centre
// above the mark by plane right-triangle geometry on the antenna's radius and
// SHMP offset. All lengths are metres.

#include <devcore/GPSAntennaInfo.h>

class GPSAntennaHeight : public GPSAntennaInfo
{
public:
    GPSAntennaHeight();
    GPSAntennaHeight(const GPSAntennaHeight& other);
    GPSAntennaHeight& operator=(const GPSAntennaHeight& other);
    virtual ~GPSAntennaHeight();

    // Replaces every antenna field; the entered height and its kind stay.
    void SetAntenna(const GPSAntennaInfo& antenna, AntennaOffsetType type);
    void SetAntenna(const String& manufacturer, const String& model, const String& description, double radius,
                    double shmp_offset, bool has_absolute, const String& absolute_source, double absolute_l1,
                    double absolute_l2, bool has_relative, const String& relative_source, double relative_l1,
                    double relative_l2, AntennaOffsetType type, const String& alias);

    void SetGroundToARPHeight(double height, bool slant);
    void GetGroundToARPHeight(double& height, bool& slant) const;
    double UserEnteredARPToGround() const;
    bool GetSlant() const;

    double SlantARPToGround() const;
    double VerticalARPToGround() const;
    // Height of the L1 phase centre above the ground mark.
    double APCToGround() const;
    // Stores the height that gives back vertical through VerticalARPToGround,
    // keeping the slant or vertical kind.
    void SetVerticalARPToGround(double vertical);

    double L1Offset() const;
    double L2Offset() const;

    String Manufacturer() const;
    String Model() const;
    String Description() const;
    // The alias, or the model code when there is no alias.
    String AliasName() const;
    double Radius() const;
    double SHMPOffset() const;

    // The whole height as one text of 18 fields, each followed by "~".
    String GetValueString() const;
    // Reads a text made by GetValueString; missing trailing fields keep
    // their values.
    void SetValueFromString(String text);

    AntennaOffsetType m_offset_type;
    double m_height;
    bool m_slant;
};
