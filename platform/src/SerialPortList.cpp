#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <platform/SerialPortList.h>

namespace fs = std::filesystem;

namespace
{

std::mutex g_folders_lock;
std::string g_sys_class_tty;
std::string g_dev;

const char* const kKinds[] = {"ttyS", "ttyUSB", "ttyACM", "rfcomm"};

// The first line of a small sysfs attribute file, without surrounding blanks.
std::string ReadAttribute(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line))
        return std::string();
    auto not_space = [](unsigned char c) { return !std::isspace(c); };
    line.erase(line.begin(), std::find_if(line.begin(), line.end(), not_space));
    line.erase(std::find_if(line.rbegin(), line.rend(), not_space).base(), line.end());
    return line;
}

// "manufacturer product" of the USB device that the tty hangs below; the
// device folder is a few levels under it depending on the driver.
std::string UsbFriendlyName(const fs::path& tty_folder)
{
    std::error_code ec;
    fs::path folder = fs::canonical(tty_folder / "device", ec);
    if (ec)
        return std::string();
    for (int level = 0; level < 4 && !folder.empty(); ++level)
    {
        std::string product = ReadAttribute(folder / "product");
        if (!product.empty())
        {
            std::string maker = ReadAttribute(folder / "manufacturer");
            return maker.empty() ? product : maker + " " + product;
        }
        if (folder == folder.parent_path())
            break;
        folder = folder.parent_path();
    }
    return std::string();
}

// Kind index and number of a tty name; false for a name that is no serial
// device.
bool Classify(const std::string& name, int& kind, long& number)
{
    for (int k = static_cast<int>(std::size(kKinds)) - 1; k >= 0; --k)
    {
        const std::string prefix = kKinds[k];
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.size() > 6 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        kind = k;
        number = std::stol(digits);
        return true;
    }
    return false;
}

} // namespace

std::vector<SerialDeviceInfo> ListSerialDevices(const std::string& sys_class_tty, const std::string& dev)
{
    struct Found
    {
        int kind;
        long number;
        SerialDeviceInfo info;
    };
    std::vector<Found> found;
    std::error_code ec;
    for (fs::directory_iterator it(sys_class_tty, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string name = it->path().filename().string();
        int kind = 0;
        long number = 0;
        if (!Classify(name, kind, number))
            continue;
        const fs::path node = fs::path(dev) / name;
        std::error_code exists_ec;
        if (!fs::exists(node, exists_ec))
            continue;
        SerialDeviceInfo info;
        info.path = node.string();
        if (kind == 0)
        {
            // Placeholders for UARTs that are not fitted have type 0.
            const std::string type = ReadAttribute(it->path() / "type");
            if (type.empty() || type == "0")
                continue;
        }
        else if (kind == 3)
        {
            info.friendly_name = "Bluetooth";
            info.bluetooth = true;
        }
        else
            info.friendly_name = UsbFriendlyName(it->path());
        found.push_back({kind, number, info});
    }
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b)
              { return a.kind != b.kind ? a.kind < b.kind : a.number < b.number; });
    std::vector<SerialDeviceInfo> devices;
    for (Found& f : found)
        devices.push_back(std::move(f.info));
    return devices;
}

std::vector<SerialDeviceInfo> ListSerialDevices()
{
    std::string sys_class_tty, dev;
    {
        std::lock_guard<std::mutex> lock(g_folders_lock);
        sys_class_tty = g_sys_class_tty.empty() ? "/sys/class/tty" : g_sys_class_tty;
        dev = g_dev.empty() ? "/dev" : g_dev;
    }
    return ListSerialDevices(sys_class_tty, dev);
}

void SetSerialDeviceFolders(const std::string& sys_class_tty, const std::string& dev)
{
    std::lock_guard<std::mutex> lock(g_folders_lock);
    g_sys_class_tty = sys_class_tty;
    g_dev = dev;
}
