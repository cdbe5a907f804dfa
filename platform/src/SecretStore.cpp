#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <platform/Folders.h>
#include <platform/SecretStore.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr std::string_view kPrefix = "ZSB1:";
constexpr int kBase64Variant = sodium_base64_VARIANT_ORIGINAL;

std::mutex g_lock;
std::string g_keyFile;
bool g_keyLoaded = false;
bool g_keyLost = false;
bool g_markerMade = false;
unsigned char g_key[crypto_secretbox_KEYBYTES];

std::string DefaultKeyFile()
{
    const std::string folder = Folders::ConfigFolder();
    if (folder.empty() || folder[0] != '/')
        return std::string(); // never the current folder: no key at all
    return folder + "/secret.key";
}

bool ReadAll(int fd, unsigned char* buffer, size_t size)
{
    size_t done = 0;
    while (done < size)
    {
        const ssize_t n = ::read(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const unsigned char* buffer, size_t size)
{
    size_t done = 0;
    while (done < size)
    {
        const ssize_t n = ::write(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void MakeParentFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
}

// The marker beside the key file that says secrets have been sealed under
// the key: a missing key with the marker present means the key was lost, and
// making a new one would silently turn every stored secret into rubbish.
std::string MarkerFile()
{
    return g_keyFile + ".used";
}

bool MarkerExists()
{
    struct stat st;
    return ::lstat(MarkerFile().c_str(), &st) == 0;
}

void MakeMarker()
{
    if (g_markerMade)
        return;
    const int fd = ::open(MarkerFile().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno == EEXIST)
        g_markerMade = true;
    if (fd >= 0)
        ::close(fd);
}

// Reads the key file, which must be a regular file (not a link) of this user
// that nobody else can read or write, holding exactly one key.
bool ReadKeyFile()
{
    const int fd = ::open(g_keyFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
              (st.st_mode & 077) == 0 && st.st_size == static_cast<off_t>(sizeof(g_key));
    ok = ok && ReadAll(fd, g_key, sizeof(g_key));
    ::close(fd);
    if (!ok)
        sodium_memzero(g_key, sizeof(g_key));
    return ok;
}

// Reads the key. With create, a missing key file is made with a random key,
// but only while nothing has been sealed under an earlier key (no marker).
// Called with g_lock held.
bool LoadKey(bool create)
{
    if (g_keyLoaded)
        return true;
    if (sodium_init() < 0)
        return false;
    if (g_keyFile.empty())
        g_keyFile = DefaultKeyFile();
    if (g_keyFile.empty())
        return false;

    struct stat st;
    if (::lstat(g_keyFile.c_str(), &st) == 0)
    {
        g_keyLoaded = ReadKeyFile();
        return g_keyLoaded;
    }
    if (errno != ENOENT)
        return false;
    if (MarkerExists())
    {
        g_keyLost = true;
        return false;
    }
    if (!create)
        return false;

    MakeParentFolders(g_keyFile);
    // Written under a random temporary name and linked into place, so a
    // reader never sees a half-written key and two creators agree on one key.
    std::string pattern = g_keyFile + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const std::string temporary = pattern;
    unsigned char key[crypto_secretbox_KEYBYTES];
    crypto_secretbox_keygen(key);
    const bool written = ::fchmod(fd, 0600) == 0 && WriteAll(fd, key, sizeof(key)) && ::fsync(fd) == 0;
    ::close(fd);
    sodium_memzero(key, sizeof(key));
    if (!written)
    {
        ::unlink(temporary.c_str());
        return false;
    }
    bool linked = ::link(temporary.c_str(), g_keyFile.c_str()) == 0;
    int error = linked ? 0 : errno;
    if (!linked && (error == EPERM || error == EOPNOTSUPP))
    {
        // A file system without hard links: a plain rename, which may replace
        // a key placed meanwhile by another process.
        linked = ::rename(temporary.c_str(), g_keyFile.c_str()) == 0;
        error = linked ? 0 : errno;
    }
    ::unlink(temporary.c_str());
    if (!linked && error != EEXIST)
        return false;
    // Either our key or one another process placed first.
    g_keyLoaded = ReadKeyFile();
    return g_keyLoaded;
}
} // namespace

void SecretStore::SetKeyFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_keyFile = path;
    g_keyLoaded = false;
    g_keyLost = false;
    g_markerMade = false;
    sodium_memzero(g_key, sizeof(g_key));
}

bool SecretStore::IsKeyLost()
{
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_keyLoaded && !g_keyLost)
        LoadKey(false);
    return g_keyLost;
}

bool SecretStore::StartNewKey()
{
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_keyFile.empty())
        g_keyFile = DefaultKeyFile();
    if (g_keyFile.empty())
        return false;
    struct stat st;
    if (::lstat(g_keyFile.c_str(), &st) == 0 || errno != ENOENT)
        return false; // a key is there: nothing was lost
    if (::unlink(MarkerFile().c_str()) != 0 && errno != ENOENT)
        return false;
    g_keyLost = false;
    g_markerMade = false;
    return true;
}

std::string SecretStore::KeyFile()
{
    std::lock_guard<std::mutex> lock(g_lock);
    return g_keyFile.empty() ? DefaultKeyFile() : g_keyFile;
}

bool SecretStore::IsProtected(std::string_view text)
{
    return text.substr(0, kPrefix.size()) == kPrefix;
}

bool SecretStore::Protect(std::string_view secret, std::string& sealed)
{
    sealed.clear();
    std::lock_guard<std::mutex> lock(g_lock);
    if (!LoadKey(true))
        return false;
    MakeMarker();

    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + secret.size());
    unsigned char* nonce = box.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), nonce, g_key);

    std::string text(sodium_base64_encoded_len(box.size(), kBase64Variant), '\0');
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), kBase64Variant);
    text.resize(std::char_traits<char>::length(text.c_str()));
    sealed = std::string(kPrefix) + text;
    return true;
}

bool SecretStore::Unprotect(std::string_view sealed, std::string& secret)
{
    secret.clear();
    if (!IsProtected(sealed))
        return false;
    const std::string_view text = sealed.substr(kPrefix.size());
    if (text.empty())
        return false;

    std::vector<unsigned char> box(text.size());
    size_t boxLength = 0;
    if (sodium_base642bin(box.data(), box.size(), text.data(), text.size(), nullptr, &boxLength, nullptr,
                          kBase64Variant) != 0 ||
        boxLength < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return false;

    std::lock_guard<std::mutex> lock(g_lock);
    // Opening never makes a key: a new key could not open this text anyway.
    if (!LoadKey(false))
        return false;
    const unsigned char* nonce = box.data();
    const unsigned char* cipher = box.data() + crypto_secretbox_NONCEBYTES;
    const size_t cipherLength = boxLength - crypto_secretbox_NONCEBYTES;
    std::string plain(cipherLength - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), cipher, cipherLength,
                                   nonce, g_key) != 0)
        return false;
    secret = std::move(plain);
    return true;
}
