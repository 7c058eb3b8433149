#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "plugins/library/library_prober.h"

namespace vantor {

// A library file as the scan cache knows it: a result stays valid while these are unchanged.
struct FileIdentity {
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};
// False when the path names no regular file.
bool fileIdentity(const std::string& path, FileIdentity& out);

// What earlier scans found, by library path: entries that were found, libraries that are not
// plug-ins of the kind, and libraries that crashed or hung. Records are the same for every plug-in
// kind (each entry says its type). Kept in one file between runs; a damaged file reads as an empty
// cache.
class ScanCache {
public:
    struct Record {
        FileIdentity identity;
        ProbeResult result;  // Found, NotPlugin, Crashed or TimedOut
    };

    // Reads the cache file (a missing, foreign or damaged file gives an empty cache).
    void load(const std::string& path);
    // Replaces the cache file atomically; false when that failed.
    bool save(const std::string& path) const;

    // The remembered result for a library whose file has not changed: Found and NotPlugin as they
    // were; Crashed and TimedOut become SkippedCrashed and SkippedTimedOut. False when there is none.
    bool lookUp(const std::string& path, const FileIdentity& identity, ProbeResult& out) const;
    // Remembers a result worth remembering (Found, NotPlugin, Crashed, TimedOut); forgets the path
    // otherwise.
    void remember(const std::string& path, const FileIdentity& identity, const ProbeResult& result);
    void forget(const std::string& path) { records_.erase(path); }
    void clear() { records_.clear(); }
    // Forgets the libraries that were not plug-ins, so that the next scan loads them again (one
    // that did not load may load once what it needs is installed).
    void forgetNotPlugins();
    // Forgets libraries whose files are gone.
    void pruneMissing();
    size_t size() const { return records_.size(); }

    std::vector<uint8_t> bytes() const;
    void parse(const std::vector<uint8_t>& bytes);

private:
    std::map<std::string, Record> records_;
};

// A prober that asks the cache first and the inner prober only for libraries it does not know or
// that changed, then saves the cache when it learnt anything. The cache file is read at the first
// probe.
class CachedProber final : public LibraryProber {
public:
    CachedProber(LibraryProber& inner, std::string cachePath);
    std::vector<ProbeResult> probe(const std::vector<std::string>& paths) override;
    ScanCache& cache();

private:
    LibraryProber* inner_;
    std::string cachePath_;
    ScanCache cache_;
    bool loaded_ = false;
};

} // namespace vantor
