#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <platform/DebugOutput.h>
#include <platform/Folders.h>
#include <platform/Registry.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr const char* kHeader = "ZYVREG 1";
// A store larger than this is not a registry of this program.
constexpr off_t kMaxStoreBytes = 16 * 1024 * 1024;
constexpr DWORD kMaxValueBytes = 1024 * 1024;
constexpr size_t kMaxNameChars = 255;
constexpr size_t kMaxPathChars = 1024;

// ---- Text ---------------------------------------------------------------------

std::wstring Fold(std::wstring_view text)
{
    std::wstring folded(text);
    for (wchar_t& c : folded)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return folded;
}

void AppendUtf8(std::string& out, wchar_t wc)
{
    uint32_t c = static_cast<uint32_t>(wc);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80)
        out.push_back(static_cast<char>(c));
    else if (c < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    else if (c < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool DecodeUtf8(std::string_view text, std::wstring& out)
{
    out.clear();
    for (size_t i = 0; i < text.size();)
    {
        unsigned char b = static_cast<unsigned char>(text[i]);
        uint32_t c;
        size_t extra;
        if (b < 0x80)
            c = b, extra = 0;
        else if ((b & 0xE0) == 0xC0)
            c = b & 0x1F, extra = 1;
        else if ((b & 0xF0) == 0xE0)
            c = b & 0x0F, extra = 2;
        else if ((b & 0xF8) == 0xF0)
            c = b & 0x07, extra = 3;
        else
            return false;
        if (i + extra >= text.size())
            return false;
        for (size_t k = 1; k <= extra; ++k)
        {
            unsigned char n = static_cast<unsigned char>(text[i + k]);
            if ((n & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (n & 0x3F);
        }
        out.push_back(static_cast<wchar_t>(c));
        i += extra + 1;
    }
    return true;
}

// Field text: UTF-8 with "%XX" for "%", space, controls and DEL, so a field
// never holds a separator or a line break. An empty field is "%".
std::string Escape(std::string_view text)
{
    if (text.empty())
        return "%";
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (char ch : text)
    {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == '%' || c == 0x7F)
        {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
        else
            out.push_back(ch);
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool Unescape(std::string_view field, std::string& out)
{
    out.clear();
    if (field == "%")
        return true;
    for (size_t i = 0; i < field.size(); ++i)
    {
        if (field[i] != '%')
        {
            out.push_back(field[i]);
            continue;
        }
        if (i + 2 >= field.size())
            return false;
        int hi = HexDigit(field[i + 1]);
        int lo = HexDigit(field[i + 2]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return true;
}

std::string ToHex(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        return "-";
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes)
    {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

bool FromHex(std::string_view text, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (text == "-")
        return true;
    if (text.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < text.size(); i += 2)
    {
        int hi = HexDigit(text[i]);
        int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return true;
}

uint32_t Crc32(std::string_view text)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (char ch : text)
    {
        crc ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (start <= line.size())
    {
        size_t space = line.find(' ', start);
        if (space == std::string_view::npos)
        {
            fields.push_back(line.substr(start));
            break;
        }
        fields.push_back(line.substr(start, space - start));
        start = space + 1;
    }
    return fields;
}

// ---- The model ------------------------------------------------------------------

struct Value
{
    std::wstring name;
    DWORD type = REG_NONE;
    std::vector<uint8_t> data;
};

struct Key
{
    std::wstring path;                    // as created, components joined by "\"
    std::map<std::wstring, Value> values; // by folded name
};

// Root number (1 current user, 2 local machine) -> folded path -> key. The
// root itself is the key with the empty path, which always exists.
using Model = std::map<int, std::map<std::wstring, Key>>;

struct OpenKey
{
    int root = 0;
    std::wstring folded;
};

struct Store
{
    std::mutex lock;
    std::string file;       // empty: the default
    std::string loadedPath; // the store file the model was read from
    Model model;
    bool loaded = false;
    bool damaged = false;
    // What was on disk at the last load or save.
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    std::map<uintptr_t, OpenKey> handles;
    uintptr_t nextHandle = 0x1000;
    std::wstring profileKey;
    std::wstring profileName;
};

Store& TheStore()
{
    static Store store;
    return store;
}

std::string StorePath(const Store& store)
{
    return store.file.empty() ? Folders::ConfigFolder() + "/registry.dat" : store.file;
}

std::string FolderOf(const std::string& path)
{
    std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int RootNumber(HKEY key)
{
    if (key == HKEY_CURRENT_USER)
        return 1;
    if (key == HKEY_LOCAL_MACHINE)
        return 2;
    return 0;
}

void EnsureRoots(Model& model)
{
    for (int root : {1, 2})
        model[root].try_emplace(std::wstring());
}

// Splits a key path at "\" (and "/"), dropping empty components. False for a
// component that is "." or ".." or too long.
bool SplitKeyPath(std::wstring_view path, std::vector<std::wstring>& parts)
{
    parts.clear();
    if (path.size() > kMaxPathChars)
        return false;
    std::wstring current;
    auto flush = [&]()
    {
        if (current.empty())
            return true;
        if (current.size() > kMaxNameChars)
            return false;
        parts.push_back(current);
        current.clear();
        return true;
    };
    for (wchar_t c : path)
    {
        if (c == L'\\')
        {
            if (!flush())
                return false;
        }
        else
            current.push_back(c);
    }
    return flush();
}

std::wstring JoinPath(const std::wstring& base, const std::vector<std::wstring>& parts)
{
    std::wstring path = base;
    for (const std::wstring& part : parts)
    {
        if (!path.empty())
            path.push_back(L'\\');
        path += part;
    }
    return path;
}

std::string EncodeWide(std::wstring_view text)
{
    std::string out;
    for (wchar_t c : text)
        AppendUtf8(out, c);
    return out;
}

std::string Record(const std::string& body)
{
    char crc[16];
    std::snprintf(crc, sizeof(crc), "%08x", Crc32(body));
    return std::string(crc) + " " + body + "\n";
}

std::string Serialise(const Model& model)
{
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [root, keys] : model)
        for (const auto& [folded, key] : keys)
        {
            std::string path = Escape(EncodeWide(key.path));
            if (!folded.empty())
                text += Record("K " + std::to_string(root) + " " + path);
            for (const auto& [valueFolded, value] : key.values)
                text +=
                    Record("V " + std::to_string(root) + " " + path + " " + Escape(EncodeWide(value.name)) +
                           " " + std::to_string(value.type) + " " + ToHex(value.data));
        }
    return text;
}

// Adds a key (and its parents) to the model; returns it.
Key& AddKey(Model& model, int root, const std::wstring& path)
{
    std::vector<std::wstring> parts;
    SplitKeyPath(path, parts);
    std::wstring built;
    Key* key = &model[root][std::wstring()];
    for (const std::wstring& part : parts)
    {
        built = built.empty() ? part : built + L"\\" + part;
        auto [it, added] = model[root].try_emplace(Fold(built));
        if (added)
            it->second.path = built;
        key = &it->second;
    }
    return *key;
}

// One record line into the model; false when it does not read.
bool ParseRecord(std::string_view line, Model& model)
{
    if (line.size() < 10 || line[8] != ' ')
        return false;
    std::string_view body = line.substr(9);
    uint32_t stored = 0;
    for (size_t i = 0; i < 8; ++i)
    {
        int digit = HexDigit(line[i]);
        if (digit < 0)
            return false;
        stored = stored * 16 + static_cast<uint32_t>(digit);
    }
    if (stored != Crc32(body))
        return false;
    std::vector<std::string_view> fields = SplitFields(body);
    if (fields.size() < 3 || (fields[1] != "1" && fields[1] != "2"))
        return false;
    int root = fields[1][0] - '0';
    std::string raw;
    std::wstring path;
    std::vector<std::wstring> parts;
    if (!Unescape(fields[2], raw) || !DecodeUtf8(raw, path) || !SplitKeyPath(path, parts))
        return false;
    path = JoinPath(std::wstring(), parts);
    if (fields[0] == "K" && fields.size() == 3)
    {
        AddKey(model, root, path);
        return true;
    }
    if (fields[0] != "V" || fields.size() != 6)
        return false;
    std::wstring name;
    if (!Unescape(fields[3], raw) || !DecodeUtf8(raw, name) || name.size() > kMaxNameChars)
        return false;
    char* end = nullptr;
    std::string typeText(fields[4]);
    errno = 0;
    unsigned long type = std::strtoul(typeText.c_str(), &end, 10);
    if (typeText.empty() || *end != '\0' || errno != 0 || type > 0xFFFFFFFFul)
        return false;
    Value value;
    value.name = name;
    value.type = static_cast<DWORD>(type);
    if (!FromHex(fields[5], value.data) || value.data.size() > kMaxValueBytes)
        return false;
    AddKey(model, root, path).values[Fold(name)] = value;
    return true;
}

void RememberDiskState(Store& store, const struct stat& info)
{
    store.device = info.st_dev;
    store.inode = info.st_ino;
    store.size = info.st_size;
    store.modified = info.st_mtim;
}

bool DiskChanged(const Store& store, const struct stat& info)
{
    return info.st_dev != store.device || info.st_ino != store.inode || info.st_size != store.size ||
           info.st_mtim.tv_sec != store.modified.tv_sec || info.st_mtim.tv_nsec != store.modified.tv_nsec;
}

bool WriteWhole(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size())
    {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool EnsureStoreFolder(const std::string& folder)
{
    struct stat info
    {
    };
    if (::stat(folder.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    std::string parent = FolderOf(folder);
    if (parent != folder && !EnsureStoreFolder(parent))
        return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// Writes the model through a temporary file and a rename.
bool Save(Store& store, const Model& model)
{
    const std::string path = StorePath(store);
    const std::string folder = FolderOf(path);
    if (!EnsureStoreFolder(folder))
        return false;
    std::string temp = path + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    ::fchmod(fd, 0600);
    bool ok = WriteWhole(fd, Serialise(model)) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = ::rename(name.data(), path.c_str()) == 0;
    if (!ok)
    {
        ::unlink(name.data());
        return false;
    }
    if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0)
    {
        ::fsync(dir);
        ::close(dir);
    }
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) == 0)
        RememberDiskState(store, info);
    return true;
}

// Reads the store file into the model when it changed on disk since the
// last load or save. A damaged file is kept beside as "registry.damaged"
// and replaced by what still reads.
void Refresh(Store& store)
{
    const std::string path = StorePath(store);
    if (store.loaded && store.loadedPath != path)
    {
        // The configuration folder moved (another ZYVANT_HOME).
        store.model.clear();
        store.loaded = false;
        store.size = -1;
    }
    store.loadedPath = path;
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
    {
        if (!store.loaded || store.size != -1)
        {
            store.model.clear();
            store.size = -1;
            store.inode = 0;
            store.damaged = false;
        }
        store.loaded = true;
        EnsureRoots(store.model);
        return;
    }
    if (store.loaded && !DiskChanged(store, info))
        return;

    Model model;
    bool damaged = false;
    std::string text;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !S_ISREG(info.st_mode))
        damaged = true;
    else
    {
        if (info.st_size > kMaxStoreBytes)
            damaged = true;
        const size_t limit = static_cast<size_t>(std::min<off_t>(info.st_size, kMaxStoreBytes));
        text.resize(limit);
        size_t done = 0;
        while (done < limit)
        {
            ssize_t n = ::read(fd, text.data() + done, limit - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        text.resize(done);
    }
    if (fd >= 0)
        ::close(fd);

    size_t start = 0;
    bool first = true;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
        {
            damaged = true; // cut short in the middle of a record
            break;
        }
        std::string_view line(text.data() + start, end - start);
        if (first)
        {
            // A file without our header is foreign or has lost its start;
            // its lines are still tried as records.
            if (line != kHeader)
            {
                damaged = true;
                ParseRecord(line, model);
            }
            first = false;
        }
        else if (!ParseRecord(line, model))
            damaged = true;
        start = end + 1;
    }
    if (text.empty())
        damaged = true; // even an empty store holds its header

    EnsureRoots(model);
    store.model = std::move(model);
    store.loaded = true;
    store.damaged = damaged;
    RememberDiskState(store, info);
    if (damaged)
    {
        OutputDebugText(("Registry::Refresh damaged store " + path +
                         " refused; rebuilt from the records that "
                         "still read\n")
                            .c_str());
        // The damaged file is kept for whoever wants to look at it.
        std::string aside = FolderOf(path) + "/registry.damaged";
        const bool keptAside = ::rename(path.c_str(), aside.c_str()) == 0;
        if (!Save(store, store.model))
        {
            OutputDebugText(("Registry::Refresh cannot rewrite " + path + "\n").c_str());
            if (keptAside)
                ::rename(aside.c_str(), path.c_str());
        }
    }
}

// Holds the lock file of the store for one change across processes.
class StoreFileLock
{
public:
    explicit StoreFileLock(const std::string& storePath)
    {
        if (!EnsureStoreFolder(FolderOf(storePath)))
            return;
        fd_ = ::open((storePath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR)
            {
            }
    }
    ~StoreFileLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    StoreFileLock(const StoreFileLock&) = delete;
    StoreFileLock& operator=(const StoreFileLock&) = delete;

private:
    int fd_ = -1;
};

// The root and folded path an open key or root stands for.
bool Resolve(Store& store, HKEY key, OpenKey& where)
{
    if (int root = RootNumber(key))
    {
        where.root = root;
        where.folded.clear();
        return true;
    }
    auto it = store.handles.find(reinterpret_cast<uintptr_t>(key));
    if (it == store.handles.end())
        return false;
    where = it->second;
    return true;
}

const Key* FindKey(const Store& store, const OpenKey& where)
{
    auto root = store.model.find(where.root);
    if (root == store.model.end())
        return nullptr;
    auto it = root->second.find(where.folded);
    return it == root->second.end() ? nullptr : &it->second;
}

HKEY NewHandle(Store& store, int root, const std::wstring& folded)
{
    uintptr_t id = store.nextHandle++;
    store.handles[id] = OpenKey{root, folded};
    return reinterpret_cast<HKEY>(id);
}

// Applies a change to the store under the lock file: the change works on a
// fresh copy of what is on disk, which is saved whole; on failure nothing
// changes. change returns ERROR_SUCCESS or an error that cancels the save.
template <typename Change> LONG Modify(Store& store, Change change)
{
    StoreFileLock fileLock(StorePath(store));
    Refresh(store);
    Model copy = store.model;
    LONG result = change(copy);
    if (result != ERROR_SUCCESS)
        return result;
    if (!Save(store, copy))
    {
        OutputDebugText(("Registry::Modify cannot write " + StorePath(store) + "\n").c_str());
        return ERROR_CANTWRITE;
    }
    store.model = std::move(copy);
    return ERROR_SUCCESS;
}

std::wstring NameOf(LPCWSTR name)
{
    return name == nullptr ? std::wstring() : std::wstring(name);
}
} // namespace

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result)
{
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    Store& store = TheStore();
    std::lock_guard<std::mutex> guard(store.lock);
    OpenKey where;
    if (!Resolve(store, key, where))
        return ERROR_INVALID_HANDLE;
    std::vector<std::wstring> parts;
    if (!SplitKeyPath(NameOf(subKey), parts))
        return ERROR_INVALID_PARAMETER;
    Refresh(store);
    const Key* base = FindKey(store, where);
    if (base == nullptr)
        return ERROR_FILE_NOT_FOUND; // the open key was removed meanwhile
    std::wstring folded = Fold(JoinPath(base->path, parts));
    if (FindKey(store, OpenKey{where.root, folded}) == nullptr)
        return ERROR_FILE_NOT_FOUND;
    *result = NewHandle(store, where.root, folded);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                     PHKEY result, LPDWORD disposition)
{
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    Store& store = TheStore();
    std::lock_guard<std::mutex> guard(store.lock);
    OpenKey where;
    if (!Resolve(store, key, where))
        return ERROR_INVALID_HANDLE;
    std::vector<std::wstring> parts;
    if (!SplitKeyPath(NameOf(subKey), parts))
        return ERROR_INVALID_PARAMETER;
    Refresh(store);
    const Key* base = FindKey(store, where);
    if (base == nullptr)
        return ERROR_FILE_NOT_FOUND;
    const std::wstring path = JoinPath(base->path, parts);
    const std::wstring folded = Fold(path);
    bool created = false;
    if (FindKey(store, OpenKey{where.root, folded}) == nullptr)
    {
        LONG status = Modify(store,
                             [&](Model& model)
                             {
                                 AddKey(model, where.root, path);
                                 return ERROR_SUCCESS;
                             });
        if (status != ERROR_SUCCESS)
            return status;
        created = true;
    }
    if (disposition != nullptr)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = NewHandle(store, where.root, folded);
    return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size)
{
    if (data != nullptr && size == nullptr)
        return ERROR_INVALID_PARAMETER;
    Store& store = TheStore();
    std::lock_guard<std::mutex> guard(store.lock);
    OpenKey where;
    if (!Resolve(store, key, where))
        return ERROR_INVALID_HANDLE;
    Refresh(store);
    const Key* found = FindKey(store, where);
    if (found == nullptr)
        return ERROR_FILE_NOT_FOUND;
    auto it = found->values.find(Fold(NameOf(name)));
    if (it == found->values.end())
        return ERROR_FILE_NOT_FOUND;
    const Value& value = it->second;
    if (type != nullptr)
        *type = value.type;
    const DWORD needed = static_cast<DWORD>(value.data.size());
    if (data != nullptr)
    {
        if (*size < needed)
        {
            *size = needed;
            return ERROR_MORE_DATA;
        }
        if (needed > 0)
            std::memcpy(data, value.data.data(), needed);
    }
    if (size != nullptr)
        *size = needed;
    return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    if ((data == nullptr && size != 0) || size > kMaxValueBytes)
        return ERROR_INVALID_PARAMETER;
    const std::wstring valueName = NameOf(name);
    if (valueName.size() > kMaxNameChars)
        return ERROR_INVALID_PARAMETER;
    Store& store = TheStore();
    std::lock_guard<std::mutex> guard(store.lock);
    OpenKey where;
    if (!Resolve(store, key, where))
        return ERROR_INVALID_HANDLE;
    Value value;
    value.name = valueName;
    value.type = type;
    if (size > 0)
        value.data.assign(data, data + size);
    return Modify(store,
                  [&](Model& model)
                  {
                      auto root = model.find(where.root);
                      if (root == model.end())
                          return ERROR_FILE_NOT_FOUND;
                      auto found = root->second.find(where.folded);
                      if (found == root->second.end())
                          return ERROR_FILE_NOT_FOUND;
                      auto [it, added] = found->second.values.try_emplace(Fold(valueName), value);
                      if (!added)
                      {
                          // Keeps the spelling the value was created with.
                          it->second.type = value.type;
                          it->second.data = value.data;
                      }
                      return ERROR_SUCCESS;
                  });
}

LONG RegDeleteValueW(HKEY key, LPCWSTR name)
{
    Store& store = TheStore();
    std::lock_guard<std::mutex> guard(store.lock);
    OpenKey where;
    if (!Resolve(store, key, where))
        return ERROR_INVALID_HANDLE;
    const std::wstring folded = Fold(NameOf(name));
    return Modify(store,
                  [&](Model& model)
                  {
                      auto root = model.find(where.root);
                      if (root == model.end())
                          return ERROR_FILE_NOT_FOUND;
                      auto found = root->second.find(where.folded);
                      if (found == root->second.end() || found->second.values.erase(folded) == 0)
                          return ERROR_FILE_NOT_FOUND;
                      return ERROR_SUCCESS;
                  });
}

LONG RegCloseKey(HKEY key)
{
    if (RootNumber(key) != 0)
        return ERROR_SUCCESS;
    Store& store = TheStore();
    std::lock_guard<std::mutex> guard(store.lock);
    return store.handles.erase(reinterpret_cast<uintptr_t>(key)) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// ---- Profile ------------------------------------------------------------------------

namespace
{
bool ProfileSectionPath(const std::wstring& section, std::wstring& path)
{
    Store& store = TheStore();
    std::lock_guard<std::mutex> guard(store.lock);
    if (store.profileKey.empty() || store.profileName.empty())
        return false;
    path = L"Software\\" + store.profileKey + L"\\" + store.profileName + L"\\" + section;
    return true;
}
} // namespace

void SetRegistryKey(const std::wstring& registryKey, const std::wstring& profileName)
{
    Store& store = TheStore();
    std::lock_guard<std::mutex> guard(store.lock);
    store.profileKey = registryKey;
    store.profileName = profileName;
}

std::wstring GetProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR defaultValue)
{
    const std::wstring fallback = defaultValue == nullptr ? std::wstring() : std::wstring(defaultValue);
    std::wstring path;
    if (section == nullptr || entry == nullptr || !ProfileSectionPath(section, path))
        return fallback;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return fallback;
    DWORD type = 0;
    DWORD size = 0;
    std::wstring text = fallback;
    if (RegQueryValueExW(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ)
    {
        std::vector<BYTE> bytes(size);
        if (RegQueryValueExW(key, entry, nullptr, &type, bytes.data(), &size) == ERROR_SUCCESS)
        {
            std::wstring read(size / sizeof(wchar_t), L'\0');
            if (!read.empty())
                std::memcpy(read.data(), bytes.data(), read.size() * sizeof(wchar_t));
            read.resize(std::wcslen(read.c_str()));
            text = read;
        }
    }
    RegCloseKey(key);
    return text;
}

BOOL WriteProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR value)
{
    std::wstring path;
    if (section == nullptr || !ProfileSectionPath(section, path))
        return FALSE;
    HKEY key = nullptr;
    if (entry == nullptr)
    {
        // Deletes every value of the section.
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
            return TRUE;
        Store& store = TheStore();
        std::vector<std::wstring> names;
        {
            std::lock_guard<std::mutex> guard(store.lock);
            OpenKey where;
            Resolve(store, key, where);
            Refresh(store);
            if (const Key* found = FindKey(store, where))
                for (const auto& [folded, stored] : found->values)
                    names.push_back(stored.name);
        }
        bool ok = true;
        for (const std::wstring& name : names)
            ok = RegDeleteValueW(key, name.c_str()) == ERROR_SUCCESS && ok;
        RegCloseKey(key);
        return ok ? TRUE : FALSE;
    }
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return FALSE;
    LONG status;
    if (value == nullptr)
    {
        status = RegDeleteValueW(key, entry);
        if (status == ERROR_FILE_NOT_FOUND)
            status = ERROR_SUCCESS;
    }
    else
    {
        const size_t bytes = (std::wcslen(value) + 1) * sizeof(wchar_t);
        status = RegSetValueExW(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                static_cast<DWORD>(bytes));
    }
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? TRUE : FALSE;
}

// ---- Store control -------------------------------------------------------------------

void Registry::SetStoreFile(const std::string& path)
{
    Store& store = TheStore();
    std::lock_guard<std::mutex> guard(store.lock);
    store.file = path;
    store.model.clear();
    store.loaded = false;
    store.damaged = false;
    store.size = -1;
    store.handles.clear();
}

std::string Registry::StoreFile()
{
    Store& store = TheStore();
    std::lock_guard<std::mutex> guard(store.lock);
    return StorePath(store);
}

bool Registry::LastLoadDamaged()
{
    Store& store = TheStore();
    std::lock_guard<std::mutex> guard(store.lock);
    Refresh(store);
    return store.damaged;
}
