// Shell and system stand-ins, events named across programs, and the local
// channel through which programs of the same user find each other's
// top-level windows and post private messages to them.
#include "WindowState.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <platform/Shell.h>
#include <platform/Sync.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace
{
// ---- The user's folder -----------------------------------------------------------

// A folder of our own: a real folder (no link), owned by us, closed to others.
bool PrivateFolder(const std::string& path, bool create)
{
    if (create)
        mkdir(path.c_str(), 0700);
    struct stat st
    {
    };
    if (lstat(path.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

// Names become file names only as hex, so no name can reach another path.
std::string HexName(const std::wstring& name)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (wchar_t c : name)
        for (int shift = 28; shift >= 0; shift -= 4)
            out += digits[(static_cast<uint32_t>(c) >> shift) & 0xF];
    return out;
}

// ---- Sounds, wake-up registrations --------------------------------------------------

std::mutex g_shellMutex;
std::wstring g_lastSound;
struct Registration
{
    uintptr_t handle;
    std::wstring application;
};
std::vector<Registration> g_registrations;
uintptr_t g_nextRegistration = 0x51000;

std::string Narrow(const std::wstring& s)
{
    std::string out;
    for (wchar_t wc : s)
    {
        uint32_t c = static_cast<uint32_t>(wc);
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800)
        {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | ((c >> 18) & 0x07));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::wstring Widen(const std::string& s)
{
    std::wstring out;
    for (size_t i = 0; i < s.size();)
    {
        unsigned char b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0))
        {
            out += L'\xFFFD';
            ++i;
            continue;
        }
        uint32_t c = extra == 0 ? b : (b & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        out += static_cast<wchar_t>(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// ---- The channel ---------------------------------------------------------------------

constexpr uint32_t kMagic = 0x4357595A; // "ZYWC"
enum : uint32_t
{
    kFind = 1,
    kPost = 2,
    kExists = 3,
    kActivate = 4,
    kReply = 5,
};

struct Packet
{
    uint32_t kind = 0;
    uint64_t token = 0;
    uint64_t handle = 0;
    uint32_t message = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
    std::string className;
    std::string title;
    bool hasClass = false;
    bool hasTitle = false;
};

void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put64(std::vector<uint8_t>& b, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutText(std::vector<uint8_t>& b, bool present, const std::string& s)
{
    Put32(b, present ? static_cast<uint32_t>(s.size()) : 0xFFFFFFFFu);
    if (present)
        b.insert(b.end(), s.begin(), s.end());
}

std::vector<uint8_t> Encode(const Packet& p)
{
    std::vector<uint8_t> b;
    Put32(b, kMagic);
    Put32(b, p.kind);
    Put64(b, p.token);
    Put64(b, p.handle);
    Put32(b, p.message);
    Put64(b, p.wParam);
    Put64(b, static_cast<uint64_t>(p.lParam));
    PutText(b, p.hasClass, p.className);
    PutText(b, p.hasTitle, p.title);
    return b;
}

// Checks every length against the datagram before reading.
bool Decode(const uint8_t* d, size_t n, Packet& p)
{
    size_t at = 0;
    auto get32 = [&](uint32_t& v)
    {
        if (n - at < 4)
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(d[at + static_cast<size_t>(i)]) << (8 * i);
        at += 4;
        return true;
    };
    auto get64 = [&](uint64_t& v)
    {
        if (n - at < 8)
            return false;
        v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<uint64_t>(d[at + static_cast<size_t>(i)]) << (8 * i);
        at += 8;
        return true;
    };
    auto getText = [&](bool& present, std::string& s)
    {
        uint32_t len = 0;
        if (!get32(len))
            return false;
        present = len != 0xFFFFFFFFu;
        if (!present)
            return true;
        if (len > 1024 || n - at < len)
            return false;
        s.assign(reinterpret_cast<const char*>(d + at), len);
        at += len;
        return true;
    };
    uint32_t magic = 0;
    uint64_t lp = 0;
    if (!get32(magic) || magic != kMagic || !get32(p.kind) || !get64(p.token) || !get64(p.handle) ||
        !get32(p.message) || !get64(p.wParam) || !get64(lp) || !getText(p.hasClass, p.className) ||
        !getText(p.hasTitle, p.title))
        return false;
    p.lParam = static_cast<int64_t>(lp);
    return true;
}

sockaddr_un Address(const std::string& path, socklen_t& len)
{
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + std::strlen(a.sun_path) + 1);
    return a;
}

std::string g_serverPath;

void RemoveServerSocket()
{
    if (!g_serverPath.empty())
        unlink(g_serverPath.c_str());
}

bool IsLocalTopLevel(HWND h)
{
    return IsWindow(h) && GetAncestor(h, GA_ROOT) == h && !RemoteWindowExists(h);
}

void Serve(int fd)
{
    uint8_t buffer[4096];
    for (;;)
    {
        sockaddr_un from{};
        socklen_t fromLen = sizeof from;
        ssize_t n = recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        Packet in;
        if (!Decode(buffer, static_cast<size_t>(n), in))
            continue;
        Packet out;
        out.kind = kReply;
        out.token = in.token;
        HWND h = reinterpret_cast<HWND>(static_cast<uintptr_t>(in.handle));
        switch (in.kind)
        {
        case kFind:
        {
            std::wstring cls = Widen(in.className), title = Widen(in.title);
            out.handle = reinterpret_cast<uintptr_t>(
                FindLocalWindow(in.hasClass ? cls.c_str() : nullptr, in.hasTitle ? title.c_str() : nullptr));
            break;
        }
        case kPost:
            // Only private numbers: their parameters are plain numbers, never
            // pointers into this program.
            out.handle =
                in.message >= WM_USER && in.message <= 0xBFFF && IsLocalTopLevel(h) &&
                PostMessageW(h, in.message, static_cast<WPARAM>(in.wParam), static_cast<LPARAM>(in.lParam));
            break;
        case kExists:
            out.handle = IsLocalTopLevel(h) ? 1 : 0;
            break;
        case kActivate:
            out.handle = IsLocalTopLevel(h) && SetForegroundWindow(h) ? 1 : 0;
            break;
        default:
            continue;
        }
        if (fromLen > offsetof(sockaddr_un, sun_path))
        {
            auto reply = Encode(out);
            sendto(fd, reply.data(), reply.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), fromLen);
        }
    }
}

// A request to the program behind `path`; false when it does not answer.
bool Ask(const std::string& path, Packet request, uint64_t& answer)
{
    static std::atomic<uint64_t> counter{1};
    std::string folder = WindowChannelFolder();
    if (folder.empty())
        return false;
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    request.token = counter++;
    std::string own = folder + "/c" + std::to_string(getpid()) + "-" + std::to_string(request.token);
    socklen_t ownLen = 0;
    sockaddr_un ownAddr = Address(own, ownLen);
    unlink(own.c_str());
    bool ok = bind(fd, reinterpret_cast<sockaddr*>(&ownAddr), ownLen) == 0;
    socklen_t toLen = 0;
    sockaddr_un to = Address(path, toLen);
    auto data = Encode(request);
    if (ok && sendto(fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&to), toLen) < 0)
    {
        if (errno == ECONNREFUSED)
            unlink(path.c_str()); // left behind by a program that ended
        ok = false;
    }
    bool answered = false;
    if (ok)
    {
        timeval tv{0, 500000};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        uint8_t buffer[256];
        for (int tries = 0; tries < 4 && !answered; ++tries)
        {
            ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n < 0)
                break;
            Packet reply;
            if (Decode(buffer, static_cast<size_t>(n), reply) && reply.kind == kReply &&
                reply.token == request.token)
            {
                answer = reply.handle;
                answered = true;
            }
        }
    }
    close(fd);
    unlink(own.c_str());
    return answered;
}

struct RemoteWindow
{
    std::string path;
    uint64_t handle;
};
std::map<HWND, RemoteWindow> g_remote;
uintptr_t g_nextRemote = 0x7E0000000000ull;

bool LookupRemote(HWND h, RemoteWindow& out)
{
    std::lock_guard<std::mutex> lock(g_shellMutex);
    auto it = g_remote.find(h);
    if (it == g_remote.end())
        return false;
    out = it->second;
    return true;
}

HWND FindRemoteWindow(LPCWSTR className, LPCWSTR windowName)
{
    std::string folder = WindowChannelFolder();
    if (folder.empty())
        return nullptr;
    Packet request;
    request.kind = kFind;
    request.hasClass = className != nullptr;
    request.hasTitle = windowName != nullptr;
    if (className)
        request.className = Narrow(className);
    if (windowName)
        request.title = Narrow(windowName);
    std::string self = "w" + std::to_string(getpid());
    std::vector<std::string> peers;
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (dirent* e = readdir(dir))
        {
            std::string name = e->d_name;
            if (name.size() > 1 && name[0] == 'w' && name != self &&
                name.find_first_not_of("0123456789", 1) == std::string::npos)
                peers.push_back(folder + "/" + name);
        }
        closedir(dir);
    }
    for (const std::string& peer : peers)
    {
        uint64_t handle = 0;
        if (Ask(peer, request, handle) && handle)
        {
            std::lock_guard<std::mutex> lock(g_shellMutex);
            for (auto& [proxy, r] : g_remote)
                if (r.path == peer && r.handle == handle)
                    return proxy;
            HWND proxy = reinterpret_cast<HWND>(g_nextRemote++);
            g_remote[proxy] = RemoteWindow{peer, handle};
            return proxy;
        }
    }
    return nullptr;
}

bool AskRemote(HWND h, Packet request)
{
    RemoteWindow r;
    if (!LookupRemote(h, r))
        return false;
    request.handle = r.handle;
    uint64_t answer = 0;
    return Ask(r.path, request, answer) && answer != 0;
}

} // namespace

std::string WindowChannelFolder()
{
    static const std::string folder = []
    {
        std::string uid = std::to_string(getuid());
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime && *runtime && PrivateFolder(runtime, false))
        {
            std::string f = std::string(runtime) + "/zyvant-windows";
            if (PrivateFolder(f, true))
                return f;
        }
        std::string f = "/tmp/zyvant-windows-" + uid;
        return PrivateFolder(f, true) ? f : std::string();
    }();
    return folder;
}

namespace winlayer
{
void EnsureWindowChannel()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       std::string folder = WindowChannelFolder();
                       if (folder.empty())
                           return;
                       int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
                       if (fd < 0)
                           return;
                       std::string path = folder + "/w" + std::to_string(getpid());
                       unlink(path.c_str());
                       socklen_t len = 0;
                       sockaddr_un a = Address(path, len);
                       if (bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0)
                       {
                           close(fd);
                           return;
                       }
                       g_serverPath = path;
                       std::atexit(RemoveServerSocket);
                       std::thread(Serve, fd).detach();
                   });
}
} // namespace winlayer

bool RemoteWindowExists(HWND hwnd)
{
    RemoteWindow r;
    if (!LookupRemote(hwnd, r))
        return false;
    Packet p;
    p.kind = kExists;
    return AskRemote(hwnd, p);
}

bool RemoteWindowPost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message < WM_USER || message > 0xBFFF)
        return false;
    Packet p;
    p.kind = kPost;
    p.message = message;
    p.wParam = wParam;
    p.lParam = lParam;
    return AskRemote(hwnd, p);
}

bool RemoteWindowActivate(HWND hwnd)
{
    Packet p;
    p.kind = kActivate;
    return AskRemote(hwnd, p);
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName)
{
    if (HWND local = FindLocalWindow(className, windowName))
        return local;
    return FindRemoteWindow(className, windowName);
}

// ---- Shell stand-ins -----------------------------------------------------------------------

BOOL SHFullScreen(HWND window, DWORD)
{
    return IsWindow(window);
}

BOOL SHSipPreference(HWND window, int request)
{
    return IsWindow(window) && request >= SIP_UP && request <= SIP_INPUTDIALOG ? TRUE : FALSE;
}

BOOL CommandBar_Show(HWND commandBar, BOOL show)
{
    if (!IsWindow(commandBar))
        return FALSE;
    ShowWindow(commandBar, show ? SW_SHOWNA : SW_HIDE);
    return TRUE;
}

BOOL PlaySoundW(LPCWSTR sound, HINSTANCE, DWORD)
{
    std::lock_guard<std::mutex> lock(g_shellMutex);
    if (!sound)
    {
        g_lastSound.clear();
        return TRUE;
    }
    std::string path = Narrow(sound);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return FALSE;
    g_lastSound = sound;
    return TRUE;
}

BOOL sndPlaySoundW(LPCWSTR sound, UINT flags)
{
    return PlaySoundW(sound, nullptr, flags | SND_FILENAME);
}

std::wstring LastSoundPlayed()
{
    std::lock_guard<std::mutex> lock(g_shellMutex);
    return g_lastSound;
}

void keybd_event(BYTE virtualKey, BYTE, DWORD flags, ULONG_PTR)
{
    InjectKey(virtualKey, !(flags & KEYEVENTF_KEYUP));
}

BOOL CeRunAppAtEvent(LPCWSTR application, long event)
{
    if (!application)
        return FALSE;
    std::lock_guard<std::mutex> lock(g_shellMutex);
    std::wstring app = application;
    if (event == NOTIFICATION_EVENT_NONE)
    {
        g_registrations.erase(std::remove_if(g_registrations.begin(), g_registrations.end(),
                                             [&app](const Registration& r) { return r.application == app; }),
                              g_registrations.end());
        return TRUE;
    }
    if (event != NOTIFICATION_EVENT_WAKEUP)
        return FALSE;
    g_registrations.push_back(Registration{g_nextRegistration++, app});
    return TRUE;
}

BOOL CeGetUserNotificationHandles(HANDLE* handles, DWORD count, DWORD* needed)
{
    if (!needed)
        return FALSE;
    std::lock_guard<std::mutex> lock(g_shellMutex);
    *needed = static_cast<DWORD>(g_registrations.size());
    for (DWORD i = 0; handles && i < count && i < g_registrations.size(); ++i)
        handles[i] = reinterpret_cast<HANDLE>(g_registrations[i].handle);
    return TRUE;
}

std::wstring UserNotificationApplication(HANDLE notification)
{
    std::lock_guard<std::mutex> lock(g_shellMutex);
    for (const Registration& r : g_registrations)
        if (reinterpret_cast<HANDLE>(r.handle) == notification)
            return r.application;
    return std::wstring();
}

BOOL CeClearUserNotification(HANDLE notification)
{
    std::lock_guard<std::mutex> lock(g_shellMutex);
    auto it = std::find_if(g_registrations.begin(), g_registrations.end(),
                           [notification](const Registration& r)
                           { return reinterpret_cast<HANDLE>(r.handle) == notification; });
    if (it == g_registrations.end())
        return FALSE;
    g_registrations.erase(it);
    return TRUE;
}

// ---- Events named across programs ----------------------------------------------------------

std::shared_ptr<SharedNamedEvent> SharedNamedEvent::Open(const std::wstring& name, bool manualReset,
                                                         bool initialState, bool* existed)
{
    std::string folder = WindowChannelFolder();
    if (folder.empty())
        return nullptr;
    // A file name holds at most 255 bytes: names whose spelled-out form is
    // longer (32 characters and more) are known by a hash of the whole name.
    std::string spelled = HexName(name);
    if (spelled.size() > 200)
    {
        std::string bytes;
        for (wchar_t c : name)
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes += static_cast<char>((static_cast<uint32_t>(c) >> shift) & 0xFF);
        unsigned char hash[32];
        if (sodium_init() < 0 ||
            crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(bytes.data()),
                               bytes.size(), nullptr, 0) != 0)
            return nullptr;
        static const char digits[] = "0123456789abcdef";
        spelled = "h";
        for (unsigned char b : hash)
        {
            spelled += digits[b >> 4];
            spelled += digits[b & 0xF];
        }
    }
    std::string path = folder + "/e" + spelled;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return nullptr;
    std::shared_ptr<SharedNamedEvent> e(new SharedNamedEvent);
    e->fd_ = fd;
    flock(fd, LOCK_EX);
    // Byte 0: the mode ('M' manual, 'A' auto); byte 1: the state.
    char state[2] = {0, 0};
    bool had = pread(fd, state, 2, 0) == 2;
    if (existed)
        *existed = had;
    if (!had)
    {
        state[0] = manualReset ? 'M' : 'A';
        state[1] = initialState ? '1' : '0';
        if (pwrite(fd, state, 2, 0) != 2)
            e.reset();
    }
    flock(fd, LOCK_UN);
    return e;
}

SharedNamedEvent::~SharedNamedEvent()
{
    if (fd_ >= 0)
        close(fd_);
}

bool SharedNamedEvent::Set()
{
    flock(fd_, LOCK_EX);
    bool ok = pwrite(fd_, "1", 1, 1) == 1;
    flock(fd_, LOCK_UN);
    return ok;
}

bool SharedNamedEvent::Reset()
{
    flock(fd_, LOCK_EX);
    bool ok = pwrite(fd_, "0", 1, 1) == 1;
    flock(fd_, LOCK_UN);
    return ok;
}

unsigned long SharedNamedEvent::Wait(unsigned long milliseconds)
{
    auto start = std::chrono::steady_clock::now();
    for (;;)
    {
        flock(fd_, LOCK_EX);
        char state[2] = {0, 0};
        bool read = pread(fd_, state, 2, 0) == 2;
        bool set = read && state[1] == '1';
        if (set && state[0] == 'A' && pwrite(fd_, "0", 1, 1) != 1)
            read = false;
        flock(fd_, LOCK_UN);
        if (!read)
            return WAIT_FAILED;
        if (set)
            return WAIT_OBJECT_0;
        auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        if (milliseconds != INFINITE && static_cast<unsigned long>(waited.count()) >= milliseconds)
            return WAIT_TIMEOUT;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
