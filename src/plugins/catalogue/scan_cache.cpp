/*
 * Remembers scan results between runs, so that only new or changed plug-ins are probed again.
 * ScanCache maps each path to a file identity (size and modification time) and a result, and
 * converts the map to and from a binary file. CachedProber wraps another prober: it answers what
 * it can from the cache, passes the rest on in one batch, then stores, prunes and saves. A library
 * that crashed or timed out is reported as skipped until its identity changes.
 */
#include "plugins/catalogue/scan_cache.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

#include "engine/disk/byte_reader.h"
#include "engine/disk/file_stream.h"
#include "plugins/catalogue/short_text.h"

namespace vantor {

namespace {
// The first four bytes of the file; parse() ignores a file that starts otherwise.
constexpr char MAGIC[] = "VSC2";
// This and MAX_RECORDS bind both directions: bytes() cuts longer lists to the limit, and parse()
// rejects a file that claims more.
constexpr uint16_t MOST_PARTS = 1024;
constexpr uint32_t MAX_RECORDS = 65536;

// The outcomes worth keeping. parse() also uses this to refuse status bytes that bytes() would not
// have come from a remembered result.
bool remembered(ProbeResult::Status s) {
    using S = ProbeResult::Status;
    return s == S::Found || s == S::NotPlugin || s == S::Crashed || s == S::TimedOut;
}
} // namespace

namespace {
int64_t modifiedNs(const struct stat& st) {
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// The order of fields must match readEntryFields exactly, as the file carries no field names.
void writeEntryFields(FileStream& out, const ProbeResult& result) {
    const CatalogueEntry& e = result.entry;
    out.writeU8(static_cast<uint8_t>(result.status));
    writeShortText(out, result.reason);
    out.writeI32(e.mode);
    out.writeI32(e.type);
    for (const std::string* t : {&e.name, &e.typeName, &e.description, &e.version}) writeShortText(out, *t);
}

bool readEntryFields(ByteReader& r, ProbeResult& result) {
    uint8_t status = 0;
    CatalogueEntry& e = result.entry;
    bool ok = r.readU8(status) && readShortText(r, result.reason) && r.readI32(e.mode) && r.readI32(e.type);
    // Once a read has failed, ok keeps the remaining ones from running.
    for (std::string* t : {&e.name, &e.typeName, &e.description, &e.version}) ok = ok && readShortText(r, *t);
    // Cast without a check; parse() tests the status of the record and of each part afterwards.
    result.status = static_cast<ProbeResult::Status>(status);
    return ok && (e.mode == 0 || e.mode == 1);
}
} // namespace

bool fileIdentity(const std::string& path, FileIdentity& out) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) {
        // A bundle directory (LV2): the sum of its files' sizes and the latest of their times.
        std::error_code error;
        // Starts from the directory's own time, so adding or removing a file shows even when the
        // sizes agree. Files of 100 and 250 bytes give size 350. Subdirectories are not entered.
        out = FileIdentity{0, modifiedNs(st)};
        for (const auto& item : std::filesystem::directory_iterator(path, error)) {
            struct stat f {};
            if (stat(item.path().c_str(), &f) != 0 || !S_ISREG(f.st_mode)) continue;
            out.size += static_cast<uint64_t>(f.st_size);
            out.modifiedNs = std::max(out.modifiedNs, modifiedNs(f));
        }
        return !error;
    }
    if (!S_ISREG(st.st_mode)) return false;
    out.size = static_cast<uint64_t>(st.st_size);
    out.modifiedNs = modifiedNs(st);
    return true;
}

// A file that can't be read or parsed leaves the cache empty, which costs only a new scan.
void ScanCache::load(const std::string& path) {
    records_.clear();
    std::vector<uint8_t> data;
    if (readWholeFile(path, data, size_t(64) << 20)) parse(data);
}

bool ScanCache::save(const std::string& path) const {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    FileStream file;
    const std::vector<uint8_t> data = bytes();
    if (!file.create(path)) return false;
    if (!file.write(data.data(), data.size()) || !file.close()) {
        file.abandon();
        return false;
    }
    return true;
}

std::vector<uint8_t> ScanCache::bytes() const {
    FileStream out;
    out.createMemory();
    out.write(MAGIC, 4);
    out.writeU32(static_cast<uint32_t>(std::min<size_t>(records_.size(), MAX_RECORDS)));
    uint32_t written = 0;
    for (const auto& [path, record] : records_) {
        // Stops at the number written in the header: with 65537 records the count says 65536 and
        // the last one is left out.
        if (written++ == MAX_RECORDS) break;
        writeShortText(out, path);
        // 64-bit values are stored as two words, low word first: 5000000000 becomes 705032704 and
        // 1, which parse() joins again.
        out.writeU32(static_cast<uint32_t>(record.identity.size));
        out.writeU32(static_cast<uint32_t>(record.identity.size >> 32));
        out.writeU32(static_cast<uint32_t>(record.identity.modifiedNs));
        out.writeU32(static_cast<uint32_t>(static_cast<uint64_t>(record.identity.modifiedNs) >> 32));
        writeEntryFields(out, record.result);
        const size_t parts = std::min<size_t>(record.result.parts.size(), MOST_PARTS);
        out.writeU16(static_cast<uint16_t>(parts));
        for (size_t i = 0; i < parts; ++i) {
            writeEntryFields(out, record.result.parts[i]);
            writeShortText(out, record.result.parts[i].entry.uri);
        }
    }
    return out.written();
}

void ScanCache::parse(const std::vector<uint8_t>& data) {
    records_.clear();
    ByteReader r(data.data(), data.size());
    uint32_t count = 0;
    if (!r.expect(MAGIC, 4) || !r.readU32(count) || count > MAX_RECORDS) return;
    // Records gather here and replace records_ only if the whole file was read with nothing left
    // over, so a damaged file can't leave half a cache.
    std::map<std::string, Record> read;
    for (uint32_t i = 0; i < count; ++i) {
        std::string path;
        Record record;
        uint32_t words[4] = {};
        CatalogueEntry& e = record.result.entry;
        bool ok = readShortText(r, path) && r.readU32(words[0]) && r.readU32(words[1]) && r.readU32(words[2]) &&
                  r.readU32(words[3]) && readEntryFields(r, record.result);
        uint16_t parts = 0;
        // The number of parts is checked before resize(), so a bad count allocates nothing.
        ok = ok && r.readU16(parts) && parts <= MOST_PARTS;
        if (ok) record.result.parts.resize(parts);
        for (ProbeResult& part : record.result.parts) {
            ok = ok && readEntryFields(r, part) && readShortText(r, part.entry.uri);
            using S = ProbeResult::Status;
            // Parts are single plug-ins inside a bundle, and only these two outcomes are accepted
            // for them.
            ok = ok && (part.status == S::Found || part.status == S::NotPlugin);
            part.entry.path = path;
            part.entry = fittedEntry(part.entry);
        }
        if (!ok || !remembered(record.result.status)) return;  // damaged: forget all
        record.identity.size = uint64_t(words[1]) << 32 | words[0];
        record.identity.modifiedNs = static_cast<int64_t>(uint64_t(words[3]) << 32 | words[2]);
        e.path = path;
        record.result.entry = fittedEntry(e);
        read[path] = std::move(record);
    }
    if (r.atEnd()) records_ = std::move(read);
}

bool ScanCache::lookUp(const std::string& path, const FileIdentity& identity, ProbeResult& out) const {
    const auto it = records_.find(path);
    if (it == records_.end() || !(it->second.identity == identity)) return false;
    out = it->second.result;
    using S = ProbeResult::Status;
    // Only the copy in out is changed. The record keeps Crashed or TimedOut, so the "skipped:"
    // wording does not pile up from scan to scan.
    if (out.status == S::Crashed || out.status == S::TimedOut) {
        out.reason = "skipped: " + out.reason + " in an earlier scan; scanned again once the file changes";
        out.status = out.status == S::Crashed ? S::SkippedCrashed : S::SkippedTimedOut;
    }
    return true;
}

void ScanCache::forgetNotPlugins() {
    // With their records gone, these files miss in lookUp() and are probed again at the next scan.
    std::erase_if(records_, [](const auto& item) { return item.second.result.status == ProbeResult::Status::NotPlugin; });
}

void ScanCache::pruneMissing() {
    FileIdentity identity;
    std::erase_if(records_, [&](const auto& item) { return !fileIdentity(item.first, identity); });
}

void ScanCache::remember(const std::string& path, const FileIdentity& identity, const ProbeResult& result) {
    // A result such as Unscanned says nothing about the library, so any older record goes too and
    // the next scan tries again.
    if (!remembered(result.status)) {
        records_.erase(path);
        return;
    }
    records_[path] = Record{identity, result};
}

CachedProber::CachedProber(LibraryProber& inner, std::string cachePath)
    : inner_(&inner), cachePath_(std::move(cachePath)) {}

ScanCache& CachedProber::cache() {
    // Loads at the first use only; later calls must not replace results remembered since then.
    if (!loaded_ && !cachePath_.empty()) cache_.load(cachePath_);
    loaded_ = true;
    return cache_;
}

std::vector<ProbeResult> CachedProber::probe(const std::vector<std::string>& paths) {
    cache();
    std::vector<ProbeResult> results(paths.size());
    std::vector<FileIdentity> identities(paths.size());
    std::vector<std::string> unknown;
    std::vector<size_t> unknownAt;
    for (size_t i = 0; i < paths.size(); ++i) {
        // A path whose identity can't be read counts as unknown and still goes to the inner
        // prober, which supplies the reason.
        const bool known = fileIdentity(paths[i], identities[i]) && cache_.lookUp(paths[i], identities[i], results[i]);
        if (!known) {
            unknown.push_back(paths[i]);
            unknownAt.push_back(i);
        }
    }
    if (unknown.empty()) return results;
    const std::vector<ProbeResult> scanned = inner_->probe(unknown);
    // unknownAt leads back to the caller's order: with three paths and the second cached, it holds
    // 0 and 2, so scanned[1] goes to results[2]. Paths the inner prober did not answer keep a
    // default result.
    for (size_t k = 0; k < unknownAt.size() && k < scanned.size(); ++k) {
        const size_t i = unknownAt[k];
        results[i] = scanned[k];
        // The identity from before the scan: a file changed meanwhile is scanned again next time.
        cache_.remember(paths[i], identities[i], results[i]);
    }
    // Before saving, so that deleted files, and paths that had no identity above, do not stay in
    // the cache file. A failed save is ignored, as the results are already complete.
    cache_.pruneMissing();
    if (!cachePath_.empty()) cache_.save(cachePath_);
    return results;
}

} // namespace vantor
