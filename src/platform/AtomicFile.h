#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarvik {

// Whole-file writes that never leave a half-written file under the real name: the bytes go to a
// temporary file beside it, are flushed to disk, and the temporary file is renamed over the old
// one. A process killed at any moment leaves either the old file or the new one.
//
// Temporary names carry the process id (`prefs.txt.1234.tmp`), so two processes never write
// through the same one; a name left by a killed process is swept when the data directory is taken.
//
// Where the file system can swap two names in one step (Linux), the new file takes the old one's
// name that way and the old file is then unlinked: a rename over a file whose bytes are not on
// the disk yet makes ext4 start writing them first, which waits for a busy disk.
class AtomicFile {
public:
    // What tells a file again without reading it: its identity, size and last change. A file
    // replaced by another is a new file; one written over in place has a new size or time.
    struct Stamp {
        uint64_t device = 0, inode = 0;
        int64_t size = -1;
        int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    // The stamp of the file at `path`; none when there is none (or it cannot be asked).
    static std::optional<Stamp> StampOf(const std::filesystem::path& path);

    // The file a write replaces, kept under another name: `as`, replaced whole. `bytes` are its
    // bytes, written under `as` where the file system has no way to give a file a second name.
    struct KeepPrevious {
        std::filesystem::path as;
        std::string_view bytes;
        std::optional<std::string> error;  // why it could not be kept (the new file is in place)
    };

    // Returns an error message, or nothing on success. `written` receives the new file's stamp.
    // With `keep`, the file replaced (when there was one) stays as `keep->as`. `mode` is the new
    // file's permissions (before the umask): 0600 for a secret only its owner may read.
    static std::optional<std::string> Write(const std::filesystem::path& path, std::string_view bytes,
                                            bool syncToDisk = true, Stamp* written = nullptr,
                                            KeepPrevious* keep = nullptr, unsigned mode = 0644);
    // Gives the file at `from` the name `to` as well, replacing whatever `to` was in one step, so
    // that `to` holds exactly `from`'s bytes without their being copied. Fails (leaving `to` as
    // it was) where the file system has no second names for a file; the bytes can be written then.
    static std::optional<std::string> Link(const std::filesystem::path& from, const std::filesystem::path& to,
                                           bool syncToDisk = true);
    // Adds `bytes` at the end of the file (made when missing), all of them or none: a write cut
    // short (a full disk) is taken back, so no partial line is ever left behind. A symbolic link
    // in the file's place is refused, never written through.
    static std::optional<std::string> Append(const std::filesystem::path& path, std::string_view bytes,
                                             bool syncToDisk = true);

    // What is read. A data file is one of the game's own files: only a regular file is read, and
    // opening it never waits (a pipe or a device put in its place is refused at once). A stream
    // is what the player names on the command line (a script, a replay): a pipe is read as it comes.
    enum class Source { dataFile, stream };
    // Why a read gave no bytes. A file out of reach is there but cannot be opened or read (no
    // permission: another user's file, one restored as root): it is not damaged, and a data file
    // out of reach is left as it is, never moved aside or written over. A file not ours is what
    // no game of ours leaves under that name (a pipe, a directory, too many bytes): damaged.
    enum class ReadFailure { none, missing, outOfReach, notOurs };
    // At most `maxBytes`: anything larger is refused as "too large". `error` says why nothing was
    // read ("cannot read DIR/prefs.txt: Permission denied"), `failure` what kind of why.
    static std::optional<std::vector<uint8_t>> ReadAll(const std::filesystem::path& path, std::string* error = nullptr,
                                                       size_t maxBytes = 64u << 20, Source source = Source::dataFile,
                                                       ReadFailure* failure = nullptr);

    // Moves a damaged file aside as `<name><suffix>` (or `<name><suffix>.N` when taken); returns the new path.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, const std::string& suffix);
    // As MoveAside, but the file keeps its own name too (a second name, where the file system has
    // them; else it is moved): the caller then replaces it, and no moment is left without either.
    static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path, const std::string& suffix);

    // `<path><suffix>`, or `<path><suffix>.N` for an N past 0: the names files are kept aside under.
    static std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix, int n = 0);
    // This process's temporary name for writing `path`.
    static std::filesystem::path TemporaryFor(const std::filesystem::path& path);
    // Whether `fileName` is a temporary name (any process's) for writing the file named `of`.
    static bool IsTemporaryName(const std::string& fileName, const std::string& of);
};

}  // namespace zarvik
