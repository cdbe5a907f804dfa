// RTK correction sources and their lists.
//
// An RtkBase is one correction source that a rover connects to (or one
// connection that a base serves): its label, how to reach it (phone number,
// address and IP port), credentials, the correction format it sends and a few
// network details. An RtkBaseList holds all sources of one kind of correction
// network and keeps them in one small text file per kind, one line per source:
//
//   label;phone;address;port;user;password;selected;gga;correction;solution
//
// with CR LF line ends. LocalRTKBase is the record of the local RTK server
// network and has a line of its own:
//
//   label;address;port;selected;gga;correction;area;station
//
// Fields are 8-bit text. A field that holds ';', '%', CR or LF is written with
// those characters as "%3B", "%25", "%0D" and "%0A", so that every text
// survives a save and a load; an older file reads unchanged unless a field
// holds one of these four sequences. Passwords are stored sealed with the
// platform's secret store; a plain password from an older file is still read
// and is sealed on the next save.
#pragma once

#include <basekit/Errors.h>
#include <basekit/SimpleList.h>
#include <basekit/String.h>
#include <devcore/GPSOptionTexts.h>
#include <string>
#include <string_view>
#include <vector>

// The longest text kept in a record's text field; longer text is cut.
constexpr size_t RTK_TEXT_FIELD_MAX = 255;
// The network solution type of a new record ("Single Base").
constexpr int RTK_SINGLE_BASE_SOLUTION = 1;
// The correction type of a format that was not recognised (it has no text).
constexpr RtkType RTK_TYPE_UNKNOWN = static_cast<RtkType>(68);

// Helpers for the record files of the correction sources.
class RtkRecordText
{
public:
    // A field as written: ';', '%', CR and LF become "%3B", "%25", "%0D", "%0A".
    static std::string Escape(std::string_view text);
    // The inverse of Escape; any other '%' stays as it is.
    static std::string Unescape(std::string_view field);
    // The fields of one line (after the CR or LF that ends it), unescaped.
    static std::vector<std::string> Split(std::string_view line);
    // Field i of the list, or empty text beyond its end, cut to max characters.
    static std::string Field(const std::vector<std::string>& fields, size_t i,
                             size_t max = RTK_TEXT_FIELD_MAX);
    // Decimal integer as the C library's atoi reads it (0 without digits).
    static int ToInt(const std::string& text);
    // Decimal number as atof reads it (0 without a number).
    static double ToDouble(const std::string& text);
    // The stored form of a password: empty stays empty, any other is sealed.
    // False when the secret store cannot seal it.
    static bool SealPassword(const std::string& password, std::string& field);
    // The password of a stored field, sealed or (older files) plain.
    static std::string OpenPassword(const std::string& field);
    // Text with trailing blanks, tabs, CR and LF removed.
    static std::string TrimRight(std::string text);
    // Copies text into a caller's buffer, cut to size - 1 and NUL-terminated.
    static void CopyOut(const std::string& text, char* buffer, int size);
    // The text, or empty for null, cut to max characters.
    static std::string Cut(const char* text, size_t max = RTK_TEXT_FIELD_MAX);
    // Replaces the file at path by the text through a temporary file; false
    // when it cannot be written (the old file is then untouched).
    static bool WriteFile(const String& path, const std::string& content);
    // The lines of the file at path; false when it cannot be opened.
    static bool ReadLines(const String& path, std::vector<std::string>& lines);
    // The correction type of a settings-file text (ignoring case); 68 for none.
    static RtkType CorrectionTypeFromText(const std::string& text);
    // The settings-file text of a correction type; empty for 68.
    static std::string CorrectionTypeText(RtkType type);
    // The network solution type of a text (ignoring case); 1 for none.
    static int SolutionTypeFromText(const std::string& text);
    static std::string SolutionTypeText(int type);
};

class RtkBase : public SimpleElement
{
public:
    explicit RtkBase(NetworkType type);
    RtkBase(const RtkBase& other) = default;
    RtkBase& operator=(const RtkBase& other) = default;
    ~RtkBase() override;

    SimpleElement* NewCopy() const override;
    // A plain base has no position: false, both left unchanged.
    virtual bool GetLatLon(double& latitude, double& longitude);
    virtual bool WantsNMEAGGA();
    virtual ErrorID SetNMEAGGA(bool on);
    // Reads a base line; ErrorID 20 for a null line. A short line is no error.
    virtual ErrorID Parse(const char* line, bool& selected);
    // The base line (with CR LF) in buffer, cut to size - 1.
    virtual ErrorID Write(char* buffer, int size, bool selected);
    virtual ErrorID GetLabel(char* buffer, int size);
    virtual ErrorID SetLabel(const char* text);
    virtual ErrorID GetPhone(char* buffer, int size);
    virtual ErrorID SetPhone(const char* text);
    // The 8-bit form of the address.
    virtual ErrorID GetAddress(char* buffer, int size);
    virtual ErrorID SetAddress(const String& text);
    virtual ErrorID GetPort(char* buffer, int size);
    virtual ErrorID Set_Port(const char* text);
    virtual ErrorID GetUserName(char* buffer, int size);
    virtual ErrorID SetUserName(const char* text);
    virtual ErrorID GetPassword(char* buffer, int size);
    virtual ErrorID SetPassword(const char* text);
    virtual ErrorID GetAreaAndStationID(int& area, int& station);
    virtual ErrorID SetAreaAndStationID(int area, int station);
    // The whole line as stored (password sealed); ErrorID 24 when the password
    // cannot be sealed.
    virtual ErrorID FormatLine(bool selected, std::string& line);

    RtkType CorrectionType() const { return m_correction_type; }
    void SetCorrectionType(RtkType type) { m_correction_type = type; }
    NetworkType GetNetworkType() const { return m_network_type; }
    int GetNetworkSolutionType() const { return m_network_solution_type; }
    void SetNetworkSolutionType(int type) { m_network_solution_type = type; }
    // Takes over network type, label, phone, address, port, correction type,
    // user name, password and the GGA flag.
    void Copy(const RtkBase& other);

protected:
    std::string m_label;
    std::string m_phone;
    String m_address;
    std::string m_port;
    RtkType m_correction_type;
    int m_area_id;
    int m_station_id;
    std::string m_user_name;
    std::string m_password;
    bool m_nmea_gga;
    int m_network_solution_type;
    NetworkType m_network_type;
};

// A base of the local RTK server network, with the line format of its own.
class LocalRTKBase : public RtkBase
{
public:
    LocalRTKBase();
    SimpleElement* NewCopy() const override;
    ErrorID Parse(const char* line, bool& selected) override;
    ErrorID FormatLine(bool selected, std::string& line) override;
};

class RtkBaseList : public SimpleList
{
public:
    RtkBaseList();
    RtkBaseList(const RtkBaseList& other);
    RtkBaseList& operator=(const RtkBaseList& other);
    ~RtkBaseList() override;

    // Which fields of a base the screens offer for this kind of network.
    virtual bool ShowUserNamePassword();
    virtual bool ShowPhoneNumber();
    virtual bool ShowHostAndPort();
    virtual bool ShowBaseID();
    virtual bool ShowAreaAndGroupID();
    // Writes the list's file in folder; ErrorID 24 when it cannot be written
    // (the list then stays marked changed).
    virtual ErrorID Save(const String& folder);
    // Replaces the list with the records of its file in folder; a missing
    // file leaves the list unchanged and is no error.
    virtual ErrorID Load(const String& folder);
    // A new record of the list's kind (owned by the caller).
    virtual RtkBase* NewBase();

    NetworkType GetNetworkType() const { return m_network_type; }
    const String& GetFileName() const { return m_file_name; }
    // The path of the list's file in folder.
    String FilePath(const String& folder) const;
    RtkBase* FirstRtkBase();
    RtkBase* NextRtkBase();
    // The first record whose GetLabel text equals label (case counts).
    RtkBase* FindRtkBase(const char* label);
    RtkBase* SelectedBase();
    // Not supported: empties buffer and gives ErrorID 29.
    ErrorID Label(int index, char* buffer);
    void SetRoverPosition(double latitude, double longitude);

protected:
    RtkBaseList(NetworkType type, const wchar_t* file_name);

    NetworkType m_network_type;
    String m_file_name;
    String m_file_ext;
};

class NoNetworkBaseList : public RtkBaseList
{
public:
    NoNetworkBaseList();
    bool ShowBaseID() override { return true; }
};

class TCPBaseList : public RtkBaseList
{
public:
    TCPBaseList();
    bool ShowHostAndPort() override { return true; }
};

class UDPBaseList : public RtkBaseList
{
public:
    UDPBaseList();
    bool ShowHostAndPort() override { return true; }
};

class SpiderBaseList : public RtkBaseList
{
public:
    SpiderBaseList();
    bool ShowUserNamePassword() override { return true; }
    bool ShowHostAndPort() override { return true; }
};

class DirectDialBaseList : public RtkBaseList
{
public:
    DirectDialBaseList();
    bool ShowPhoneNumber() override { return true; }
};

class TCPNetworkBaseList : public RtkBaseList
{
public:
    TCPNetworkBaseList();
    bool ShowHostAndPort() override { return true; }
};

class UDPNetworkBaseList : public RtkBaseList
{
public:
    UDPNetworkBaseList();
    bool ShowHostAndPort() override { return true; }
};

class LocalRTKBaseList : public RtkBaseList
{
public:
    LocalRTKBaseList();
    bool ShowHostAndPort() override { return true; }
    bool ShowAreaAndGroupID() override { return true; }
    RtkBase* NewBase() override;
};

// The dynamic-DNS list always offers the two update services.
class DynDNSBaseList : public RtkBaseList
{
public:
    DynDNSBaseList();
    bool ShowUserNamePassword() override { return true; }
    bool ShowHostAndPort() override { return true; }
    ErrorID Load(const String& folder) override;
};

class KCBaseList : public RtkBaseList
{
public:
    KCBaseList();
    bool ShowHostAndPort() override { return true; }
};

class KCRoverList : public RtkBaseList
{
public:
    KCRoverList();
    bool ShowHostAndPort() override { return true; }
};

// A new, empty list of the kind for the network type (owned by the caller);
// null for a type without a list. The Korvane Connect type gives the base
// list when base is true, else the rover list.
RtkBaseList* GetRTKBaseList(NetworkType type, bool base);
