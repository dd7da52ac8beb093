#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zarvik {

// This device's identity on the games service: a random device id and a random 256-bit secret,
// made once and kept in `device.key` in the data directory, a file of its own that only its
// owner may read (made 0600, and put back to 0600 when found wider). The secret is what signs
// the player in: it is never logged, shown, or carried by an exported save. A key file that does
// not read is kept aside as `device.key.bad` and a new identity is made (a new player, whose
// runs start anew); a key file out of reach (no permission) is left as it is, and the game does
// not sign in that run (a new identity would be a stranger to the player's runs). Without a data
// directory the identity lives in memory for this run.
class DeviceKey {
public:
    static constexpr const char* kFileName = "device.key";
    static constexpr size_t kDeviceBytes = 16;
    static constexpr size_t kSecretBytes = 32;

    std::string device;  // 32 lower-case hexadecimal digits
    std::string secret;  // 64 lower-case hexadecimal digits

    // The key in `dataDir`, made when there is none. `notes` gets what a maintainer should know
    // (never the secret); `error` says why a new key could not be stored (it is then used for
    // this run only). A key file that is there but cannot be read gives no key, and `outOfReach`
    // says why.
    static std::optional<DeviceKey> LoadOrCreate(const std::filesystem::path& dataDir, std::vector<std::string>& notes,
                                                 std::optional<std::string>& error, bool syncToDisk = true,
                                                 std::optional<std::string>* outOfReach = nullptr);
    // A new identity from the system's source of randomness.
    static DeviceKey Make();
    // The file's text, and the key it holds; none when it is not a key file.
    static std::string Format(const DeviceKey& key);
    static std::optional<DeviceKey> Parse(const std::string& text);
    // `bytes` random bytes as hexadecimal, from the system's source of randomness.
    static std::string RandomHex(size_t bytes);
};

}  // namespace zarvik
