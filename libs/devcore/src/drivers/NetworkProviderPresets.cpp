#include <algorithm>
#include <array>
#include <basekit/DebugLog.h>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <devcore/DriverEnvironment.h>
#include <devcore/drivers/NetworkProviderPresets.h>
#include <dirent.h>
#include <fnmatch.h>
#include <mutex>
#include <platform/Files.h>
#include <platform/SecretStore.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace
{
constexpr DebugFilter kFilter = RADIO;
constexpr size_t kMaxFileSize = 64 * 1024;

struct CarrierPreset
{
    NetworkProvider provider;
    std::string apn;
    std::string user;
    std::string password;
    std::string dial;
};

// The shipped defaults of the carriers' presets. They are written to the
// carrier presets file when it is created and are used from there; the table
// serves only when no such file can be kept.
const CarrierPreset kCarrierDefaults[] = {
    {NETWORK_PROVIDER_CINGULAR, "isp.cingular", "ISP@CINGULARGPRS.COM", "PELTORAX7", "*99***1#"},
    {NETWORK_PROVIDER_T_MOBILE, "internet2.voicestream.com", "quarvel", "quarvel", "*99***1#"},
    {NETWORK_PROVIDER_MOVISTAR, "movistar.es", "grelpond", "grelpond", "*99***1#"},
    {NETWORK_PROVIDER_TELSTRA, "telstra.internet", "wimbrax", "wimbrax", "*99***1#"},
    {NETWORK_PROVIDER_ROGERS, "internet.com", "hinkdol4", "zun", "*99***1#"},
    {NETWORK_PROVIDER_ATT_I2GOLD, "i2gold", "", "", "*99***1#"},
    {NETWORK_PROVIDER_ATT, "proxy", "WAP@CINGULARGPRS.COM", "PELTORAX7", "*99***1#"},
    {NETWORK_PROVIDER_ATT_BROADBAND, "broadband", "", "", ""},
    {NETWORK_PROVIDER_VERIZON, "", "", "", "#777"},
};

const std::array<std::pair<CSDMode, const char*>, 12> kCSDNames = {{
    {CSD_MODE_ANALOG, "Analog"},
    {CSD_MODE_DIGITAL, "Digital"},
    {CSD_MODE_ISDN_V110, "ISDN V.110"},
    {CSD_MODE_ISDN_V120, "ISDN V.120"},
    {CSD_MODE_AUTO, "Auto"},
    {CSD_MODE_V32_AUTO, "V.32_auto"},
    {CSD_MODE_V34_9600, "V.34_9600baud"},
    {CSD_MODE_V34_14400, "V.34_14400baud"},
    {CSD_MODE_V110_AUTO, "V.110_auto"},
    {CSD_MODE_V110_14400, "V.110_14400baud"},
    {CSD_MODE_V120_AUTO, "V.120_auto"},
    {CSD_MODE_V120_14400, "V.120_14400baud"},
}};

// Serialises the preset files of this process.
std::mutex g_presetLock;

bool Logging()
{
    return g_debug->IsDebugLoggingOn(kFilter);
}

// What a log shows of a secret: whether there is one, never its text.
const char* Masked(std::string_view secret)
{
    return secret.empty() ? "" : "****";
}

std::string Bounded(const char* text, size_t size)
{
    if (text == nullptr)
        return std::string();
    return std::string(text, strnlen(text, size));
}

void CopyOut(char* destination, const std::string& source, size_t size)
{
    if (destination == nullptr)
        return;
    const size_t n = std::min(source.size(), size - 1);
    std::memcpy(destination, source.data(), n);
    destination[n] = '\0';
}

std::string TrimRight(std::string text)
{
    const size_t end = text.find_last_not_of(" \t\r\n\v\f");
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

bool SameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

const char* CSDModeName(CSDMode mode)
{
    for (const auto& entry : kCSDNames)
        if (entry.first == mode)
            return entry.second;
    return "";
}

// The system path of a file in the driver configuration folder; empty when
// no folder is set.
std::string ConfigFile(const std::string& name)
{
    const String folder = g_environment->ConfigPath();
    if (folder.IsEmpty())
        return std::string();
    std::string path = Files::ToSystemPath(std::wstring_view(folder.c_str(), folder.Length()));
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + name;
}

// A preset name may only name a file inside the configuration folder.
bool IsSafePresetName(const std::string& name)
{
    return !name.empty() && name.find_first_of("/\\") == std::string::npos &&
           name.find("..") == std::string::npos;
}

bool ReadTextFile(const std::string& path, std::string& content)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    content.clear();
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0 && content.size() < kMaxFileSize)
        content.append(buffer, n);
    std::fclose(file);
    if (content.size() > kMaxFileSize)
        content.resize(kMaxFileSize);
    return true;
}

std::vector<std::string> SplitLines(const std::string& content)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < content.size())
    {
        const size_t end = content.find('\n', start);
        if (end == std::string::npos)
        {
            lines.push_back(content.substr(start));
            break;
        }
        lines.push_back(content.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Replaces a file through a temporary file and a rename, so a failure leaves
// the old file whole.
bool WriteTextFile(const std::string& path, const std::string& content)
{
    return Files::ReplaceFileContents(path, content);
}

// The stored form of a secret line; false when it cannot be sealed (the
// secret is then not written at all).
bool SealLine(const std::string& secret, std::string& line)
{
    // While the key of the stored secrets is lost, an empty secret may be one
    // that could not be opened: writing it would destroy the sealed one.
    if (secret.empty())
    {
        line.clear();
        return !SecretStore::IsKeyLost();
    }
    return SecretStore::Protect(secret, line);
}

// A secret line as read: sealed lines are opened, plain ones taken as they
// stand. A sealed line that cannot be opened gives nothing.
std::string OpenLine(const std::string& line)
{
    if (!SecretStore::IsProtected(line))
        return line;
    std::string secret;
    if (!SecretStore::Unprotect(line, secret) && Logging())
        g_debug->WriteDebugComment(kFilter, "NetworkProviderPresets a protected line cannot be opened");
    return secret;
}

std::string CarrierFileContent(const std::vector<CarrierPreset>& presets, bool& ok)
{
    ok = true;
    std::string content = "# Carrier presets: <provider>.apn, .user, .password, .dial\n";
    for (const CarrierPreset& preset : presets)
    {
        std::string sealed;
        if (!SealLine(preset.password, sealed))
            ok = false;
        const std::string key = std::to_string(static_cast<int>(preset.provider));
        content += key + ".apn=" + preset.apn + "\n";
        content += key + ".user=" + preset.user + "\n";
        content += key + ".password=" + sealed + "\n";
        content += key + ".dial=" + preset.dial + "\n";
    }
    return content;
}

// The carriers' presets: from the carrier presets file, which is created
// with the shipped defaults when missing. Called with g_presetLock held.
std::vector<CarrierPreset> LoadCarrierPresets()
{
    std::vector<CarrierPreset> presets(std::begin(kCarrierDefaults), std::end(kCarrierDefaults));
    const std::string path = ConfigFile(NETWORK_PROVIDERS_FILE);
    if (path.empty())
        return presets;

    std::string content;
    if (!ReadTextFile(path, content))
    {
        if (!Files::DirExists(path.substr(0, path.rfind('/'))))
            return presets;
        bool sealed = false;
        const std::string fresh = CarrierFileContent(presets, sealed);
        if (!sealed || !WriteTextFile(path, fresh))
        {
            if (Logging())
                g_debug->WriteDebugComment(kFilter, "NetworkProviderPresets cannot create %s", path.c_str());
        }
        return presets;
    }

    for (const std::string& raw : SplitLines(content))
    {
        const std::string line = TrimRight(raw);
        if (line.empty() || line[0] == '#')
            continue;
        const size_t dot = line.find('.');
        const size_t equals = line.find('=');
        if (dot == std::string::npos || equals == std::string::npos || dot > equals)
            continue;
        const int provider = std::atoi(line.substr(0, dot).c_str());
        const std::string field = line.substr(dot + 1, equals - dot - 1);
        const std::string value = line.substr(equals + 1);
        for (CarrierPreset& preset : presets)
        {
            if (preset.provider != provider)
                continue;
            if (field == "apn")
                preset.apn = value;
            else if (field == "user")
                preset.user = value;
            else if (field == "password")
                preset.password = OpenLine(value);
            else if (field == "dial")
                preset.dial = value;
        }
    }
    return presets;
}

struct PresetParts
{
    std::string apn, user, password, dial, pin, puk;
};

// Reads a preset file; false when it cannot be opened or is empty.
bool ReadPresetFile(const std::string& path, PresetParts& parts, CSDMode& mode)
{
    std::string content;
    if (!ReadTextFile(path, content))
        return false;
    const std::vector<std::string> lines = SplitLines(content);
    if (lines.empty())
        return false;
    auto line = [&](size_t i) { return i < lines.size() ? TrimRight(lines[i]) : std::string(); };
    parts.apn = line(0);
    parts.user = line(1);
    parts.password = OpenLine(line(2));
    parts.dial = line(3);
    parts.pin = OpenLine(line(4));
    parts.puk = OpenLine(line(5));
    if (lines.size() > 6)
    {
        const std::string name = line(6);
        for (const auto& entry : kCSDNames)
            if (SameNoCase(name, entry.second))
                mode = entry.first;
    }
    return true;
}
} // namespace

bool GetNetworkProviderSettings(NetworkProvider provider, char* apn, char* user, char* password, char* dial,
                                char* pin, char* puk, CSDMode& mode)
{
    const std::string name = Bounded(apn, NETWORK_APN_SIZE - 1);
    PresetParts parts;
    bool found = false;
    std::string source;
    {
        std::lock_guard<std::mutex> lock(g_presetLock);
        const bool builtIn = provider >= NETWORK_PROVIDER_CINGULAR && provider <= NETWORK_PROVIDER_VERIZON &&
                             (provider & (provider - 1)) == 0;
        if (builtIn)
        {
            for (const CarrierPreset& preset : LoadCarrierPresets())
            {
                if (preset.provider != provider)
                    continue;
                parts.apn = preset.apn;
                parts.user = preset.user;
                parts.password = preset.password;
                parts.dial = preset.dial;
                found = true;
            }
            source = "built-in";
        }
        else
        {
            if (provider == NETWORK_PROVIDER_USER)
                source = ConfigFile("User.apn");
            else if (IsSafePresetName(name))
                source = ConfigFile(name + ".apn");
            else if (!name.empty() && Logging())
                g_debug->WriteDebugComment(kFilter, "GetNetworkProviderSettings refused preset name %s",
                                           name.c_str());
            if (!source.empty())
            {
                found = ReadPresetFile(source, parts, mode);
                if (!found)
                    parts = PresetParts();
            }
        }
    }

    CopyOut(apn, parts.apn, NETWORK_APN_SIZE);
    CopyOut(user, parts.user, NETWORK_USER_SIZE);
    CopyOut(password, parts.password, NETWORK_PASSWORD_SIZE);
    CopyOut(dial, parts.dial, NETWORK_DIAL_SIZE);
    CopyOut(pin, parts.pin, NETWORK_PIN_SIZE);
    CopyOut(puk, parts.puk, NETWORK_PUK_SIZE);
    if (Logging())
        g_debug->WriteDebugComment(
            kFilter,
            "GetNetworkProviderSettings provider=%d from %s found=%d apn=%s user=%s password=%s dial=%s "
            "pin=%s puk=%s",
            static_cast<int>(provider), source.c_str(), found ? 1 : 0, parts.apn.c_str(), parts.user.c_str(),
            Masked(parts.password), parts.dial.c_str(), Masked(parts.pin), Masked(parts.puk));
    return found;
}

bool SetNetworkProviderSettings(NetworkProvider provider, const char* apn, const char* user,
                                const char* password, const char* dial, const char* pin, const char* puk,
                                CSDMode mode)
{
    PresetParts parts;
    parts.apn = Bounded(apn, NETWORK_APN_SIZE - 1);
    if (parts.apn.empty())
        return false;
    parts.user = Bounded(user, NETWORK_USER_SIZE - 1);
    parts.password = Bounded(password, NETWORK_PASSWORD_SIZE - 1);
    parts.dial = Bounded(dial, NETWORK_DIAL_SIZE - 1);
    parts.pin = Bounded(pin, NETWORK_PIN_SIZE - 1);
    parts.puk = Bounded(puk, NETWORK_PUK_SIZE - 1);

    if (Logging())
        g_debug->WriteDebugComment(
            kFilter,
            "SetNetworkProviderSettings provider=%d apn=%s user=%s password=%s dial=%s pin=%s puk=%s",
            static_cast<int>(provider), parts.apn.c_str(), parts.user.c_str(), Masked(parts.password),
            parts.dial.c_str(), Masked(parts.pin), Masked(parts.puk));

    std::string password_line, pin_line, puk_line;
    if (!SealLine(parts.password, password_line) || !SealLine(parts.pin, pin_line) ||
        !SealLine(parts.puk, puk_line))
    {
        if (Logging())
            g_debug->WriteDebugComment(kFilter,
                                       "SetNetworkProviderSettings cannot protect the secrets; not written");
        return false;
    }
    const std::string content = parts.apn + "\n" + parts.user + "\n" + password_line + "\n" + parts.dial +
                                "\n" + pin_line + "\n" + puk_line + "\n" + CSDModeName(mode) + "\n";

    std::lock_guard<std::mutex> lock(g_presetLock);
    const std::string userFile = ConfigFile("User.apn");
    bool ok = !userFile.empty() && WriteTextFile(userFile, content);
    if (provider == NETWORK_PROVIDER_USER || provider >= NETWORK_PROVIDER_CUSTOM)
    {
        if (!IsSafePresetName(parts.apn))
        {
            if (Logging())
                g_debug->WriteDebugComment(kFilter, "SetNetworkProviderSettings refused preset name %s",
                                           parts.apn.c_str());
            ok = false;
        }
        else
        {
            const std::string presetFile = ConfigFile(parts.apn + ".apn");
            if (presetFile.empty() || !WriteTextFile(presetFile, content))
                ok = false;
        }
    }
    return ok;
}

NetworkProvider GetNetworkProviderFromServerOrDial(const char* apn, const char* dial)
{
    const std::string server = Bounded(apn, 4096);
    const std::string number = Bounded(dial, 4096);
    std::vector<CarrierPreset> presets;
    {
        std::lock_guard<std::mutex> lock(g_presetLock);
        presets = LoadCarrierPresets();
    }
    auto marker = [&](NetworkProvider provider)
    {
        for (const CarrierPreset& preset : presets)
            if (preset.provider == provider)
                return preset.apn;
        return std::string();
    };
    // Cingular is recognised by the AT&T preset's APN, so a modem set up with
    // the AT&T preset reports Cingular; AT&T itself is never reported.
    const std::pair<NetworkProvider, NetworkProvider> order[] = {
        {NETWORK_PROVIDER_CINGULAR, NETWORK_PROVIDER_ATT},
        {NETWORK_PROVIDER_T_MOBILE, NETWORK_PROVIDER_T_MOBILE},
        {NETWORK_PROVIDER_MOVISTAR, NETWORK_PROVIDER_MOVISTAR},
        {NETWORK_PROVIDER_TELSTRA, NETWORK_PROVIDER_TELSTRA},
        {NETWORK_PROVIDER_ROGERS, NETWORK_PROVIDER_ROGERS},
        {NETWORK_PROVIDER_ATT_I2GOLD, NETWORK_PROVIDER_ATT_I2GOLD},
        {NETWORK_PROVIDER_ATT_BROADBAND, NETWORK_PROVIDER_ATT_BROADBAND},
    };
    for (const auto& [result, markerOf] : order)
    {
        const std::string text = marker(markerOf);
        if (!text.empty() && server.find(text) != std::string::npos)
            return result;
    }
    if (number.find("#777") != std::string::npos)
        return NETWORK_PROVIDER_VERIZON;
    return NETWORK_PROVIDER_USER;
}

bool GetMatchingFiles(const String& pattern, StringList& names)
{
    names.clear();
    const std::string path = Files::ToSystemPath(std::wstring_view(pattern.c_str(), pattern.Length()));
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string filePattern = slash == std::string::npos ? path : path.substr(slash + 1);
    if (filePattern.empty())
        return false;

    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return false;
    std::vector<std::string> found;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (::fnmatch(filePattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0)
            continue;
        const size_t dot = name.rfind('.');
        found.push_back(dot == std::string::npos || dot == 0 ? name : name.substr(0, dot));
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end());
    for (const std::string& name : found)
    {
        String text;
        if (!text.AssignUTF8(name.c_str()))
            text = String(name.c_str());
        names.push_back(text);
    }
    return !names.empty();
}
