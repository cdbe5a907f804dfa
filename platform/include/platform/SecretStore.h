// Protection of stored secrets (passwords, PINs, keys) in files.
//
// A secret is sealed with a libsodium secret box (XSalsa20 stream cipher with
// a Poly1305 authenticator) under a key of this installation, kept in a key
// file that only its owner may read (mode 0600) and created with random bytes
// on first use. A sealed secret is one line of text: the prefix "ZSB1:"
// followed by the base64 form of the nonce and the box, so it can stand in a
// text file where the secret would stand.
//
// The key file is "secret.key" in the program's configuration folder
// ($XDG_CONFIG_HOME/zyvant, else $HOME/.config/zyvant; never the current
// folder) unless set with SetKeyFile. It is used only when it is a regular
// file of this user, mode 0600, of exactly 32 bytes and not a link.
//
// A lost key is not replaced behind the user's back: once something has been
// sealed (a marker beside the key file records it), a missing key file makes
// Protect and Unprotect fail and IsKeyLost answer true, so writers keep the
// sealed texts they cannot open instead of saving them back empty. Only
// StartNewKey, after the user has been told, lets a new key be made.
// All functions may be called from any thread.
#pragma once

#include <string>
#include <string_view>

class SecretStore
{
public:
    // Uses this key file from now on (the key is read again on next use).
    static void SetKeyFile(const std::string& path);
    static std::string KeyFile();

    // The sealed form of a secret; false (sealed left empty) when the key
    // cannot be read or created.
    static bool Protect(std::string_view secret, std::string& sealed);
    // The secret of a sealed text; false (secret left empty) when the text is
    // not sealed, was sealed under another key or was changed.
    static bool Unprotect(std::string_view sealed, std::string& secret);
    // The text has the form of a sealed secret (it may still fail to open).
    static bool IsProtected(std::string_view text);

    // Secrets were sealed under a key whose file is gone.
    static bool IsKeyLost();
    // Gives up the lost key: the next Protect makes a new one (texts sealed
    // under the old key stay unopenable). False when a key file is present.
    static bool StartNewKey();
};
