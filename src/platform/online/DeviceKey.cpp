/*
 * Makes, stores and reads back the id and secret by which a device signs in. LoadOrCreate reads
 * the file and hands its text to Parse; a missing or unreadable key leads to Make and a write of
 * what Format gives. A file out of reach ends the call before anything is moved or written.
 * Problems go back to the caller through the notes and the two optional strings.
 */
#include "platform/online/DeviceKey.h"

#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/AtomicFile.h"
#include "platform/TextWords.h"

namespace zarvik {

namespace fs = std::filesystem;

namespace {
constexpr const char* kMagic = "zarvik-device";
constexpr mode_t kOwnerOnly = 0600;
constexpr size_t kMaxFileBytes = 4096;

// Upper-case digits are refused, as RandomHex writes lower-case ones.
bool Hex(std::string_view s, size_t digits) {
    if (s.size() != digits) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
}  // namespace

std::string DeviceKey::RandomHex(size_t bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    unsigned char buf[256];
    while (bytes > 0) {
        // getentropy gives at most 256 bytes a call, so 300 bytes are asked for as 256 and then
        // 44, and come back as 600 digits.
        const size_t n = std::min(bytes, sizeof buf);
        // The kernel's (or the browser's) source of randomness: never the game's seeded streams.
        if (::getentropy(buf, n) != 0) throw std::runtime_error("no source of randomness for the device's key");
        for (size_t i = 0; i < n; ++i) {
            out += kDigits[buf[i] >> 4];
            out += kDigits[buf[i] & 0xF];
        }
        bytes -= n;
    }
    return out;
}

DeviceKey DeviceKey::Make() {
    DeviceKey k;
    k.device = RandomHex(kDeviceBytes);
    k.secret = RandomHex(kSecretBytes);
    return k;
}

std::string DeviceKey::Format(const DeviceKey& key) {
    return std::string(kMagic) + " 1\ndevice " + key.device + "\nsecret " + key.secret + "\n";
}

// The first line with words must be the header. The device and secret lines may follow in either
// order, once each: the empty() tests refuse a second one. An unknown line refuses the whole text,
// while blank lines and a missing last newline are accepted.
std::optional<DeviceKey> DeviceKey::Parse(const std::string& text) {
    DeviceKey k;
    bool header = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line =
            std::string_view(text).substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text.size() : nl + 1;
        auto w = SplitWords(line);
        if (w.empty()) continue;
        if (!header) {
            if (w.size() != 2 || w[0] != kMagic || w[1] != "1") return std::nullopt;
            header = true;
        } else if (w.size() == 2 && w[0] == "device" && k.device.empty() && Hex(w[1], kDeviceBytes * 2)) {
            k.device = std::string(w[1]);
        } else if (w.size() == 2 && w[0] == "secret" && k.secret.empty() && Hex(w[1], kSecretBytes * 2)) {
            k.secret = std::string(w[1]);
        } else {
            return std::nullopt;
        }
    }
    // A text cut short, with a line missing, is no key.
    if (!header || k.device.empty() || k.secret.empty()) return std::nullopt;
    return k;
}

std::optional<DeviceKey> DeviceKey::LoadOrCreate(const fs::path& dataDir, std::vector<std::string>& notes,
                                                 std::optional<std::string>& error, bool syncToDisk,
                                                 std::optional<std::string>* outOfReach) {
    // With no directory nothing is read or stored, and each call gives a new identity.
    if (dataDir.empty()) return Make();
    const fs::path file = dataDir / kFileName;
    std::error_code ec;
    // symlink_status looks at the link itself, so a link that leads nowhere still counts as a file
    // that is there.
    if (fs::exists(fs::symlink_status(file, ec))) {
        std::string why;
        AtomicFile::ReadFailure failure{};
        auto bytes = AtomicFile::ReadAll(file, &why, kMaxFileBytes, AtomicFile::Source::dataFile, &failure);
        // Must come before the move aside below, which would replace a key that is merely out of
        // reach for now.
        if (!bytes && failure == AtomicFile::ReadFailure::outOfReach) {
            if (outOfReach) *outOfReach = why;
            return std::nullopt;
        }
        if (bytes) {
            if (auto key = Parse(std::string(bytes->begin(), bytes->end()))) {
                struct stat st {};
                // The mask picks the group's and others' bits: 0644 leaves 0044 and is tightened,
                // 0600 leaves 0. The key is returned whichever way the chmod goes.
                if (::stat(file.c_str(), &st) == 0 && (st.st_mode & 0077) != 0) {
                    // Others could read the secret: from now on only its owner can.
                    if (::chmod(file.c_str(), kOwnerOnly) == 0)
                        notes.push_back("Device key was readable by others; now only by its owner");
                    else
                        notes.push_back("Device key is readable by others and could not be made private");
                }
                return *key;
            }
            why = "it is not a device key";
        }
        // Reached when the read failed or the text did not parse, with `why` telling which. The
        // old file is moved before the new one is written under the same name.
        auto aside = AtomicFile::MoveAside(file, ".bad");
        notes.push_back("Device key could not be read (" + why + "); kept as " +
                        (aside ? aside->string() : std::string("(could not move it)")) + ", a new one is made");
    }
    DeviceKey key = Make();
    // A failed write does not stop the call: the key is returned with the error set.
    if (auto err = AtomicFile::Write(file, Format(key), syncToDisk, nullptr, nullptr, kOwnerOnly)) error = *err;
    return key;
}

}  // namespace zarvik
