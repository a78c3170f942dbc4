/*
 * Reads a zip archive held in memory. The end-of-directory record is found by scanning back from
 * the end, and its central directory entries are walked to name each member. Each member gets a
 * read function that later checks its local header, copies or inflates its data and compares the
 * CRC-32. The read functions keep a span into the archive, so the caller's buffer must outlive the
 * returned members.
 */
#include "updater/zip_archive.hpp"

#include <zlib.h>

#include <climits>
#include <optional>

namespace plumwick::updater {

namespace {

constexpr uint32_t kEndOfDirectory = 0x06054b50;
constexpr uint32_t kDirectoryEntry = 0x02014b50;
constexpr uint32_t kLocalHeader = 0x04034b50;
constexpr size_t kEndOfDirectorySize = 22;
constexpr size_t kDirectoryEntrySize = 46;
constexpr size_t kLocalHeaderSize = 30;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;

// Little-endian fields at fixed offsets, checked against the end of the data.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> data) : data_(data) {}

    // Written as a subtraction so that offset plus length cannot overflow; u16, u32 and bytes do
    // no checks of their own, so callers call has first.
    bool has(size_t offset, size_t length) const { return offset <= data_.size() && length <= data_.size() - offset; }
    uint16_t u16(size_t at) const { return uint16_t(data_[at] | data_[at + 1] << 8); }
    uint32_t u32(size_t at) const { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; }
    std::span<const uint8_t> bytes(size_t at, size_t length) const { return data_.subspan(at, length); }

private:
    std::span<const uint8_t> data_;
};

Error damaged(const std::string& why) { return Error{"the update archive is damaged: " + why}; }

std::optional<size_t> find_end_of_directory(const Reader& zip, size_t size) {
    if (size < kEndOfDirectorySize) return std::nullopt;
    // The record ends the archive, followed only by a comment of at most 64 KiB.
    size_t lowest = size > kEndOfDirectorySize + 0xFFFF ? size - kEndOfDirectorySize - 0xFFFF : 0;
    // Starting at size minus 22 keeps the four-byte read inside the data, and scanning backwards
    // returns the record nearest the end.
    for (size_t at = size - kEndOfDirectorySize + 1; at-- > lowest;)
        if (zip.u32(at) == kEndOfDirectory) return at;
    return std::nullopt;
}

Result<std::vector<uint8_t>> inflate_raw(std::span<const uint8_t> input, size_t expected_size) {
    std::vector<uint8_t> output(expected_size);
    z_stream stream{};
    // Negative window bits select raw deflate without a zlib header, which is how zip stores its
    // members.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return damaged("cannot start inflating");
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = uInt(input.size());
    stream.next_out = output.data();
    stream.avail_out = uInt(output.size());
    // A single Z_FINISH call into a buffer of exactly the stated size: the stream must end and
    // fill that buffer exactly, so a member that inflates to more or less is refused.
    int status = inflate(&stream, Z_FINISH);
    size_t produced = stream.total_out;
    inflateEnd(&stream);
    if (status != Z_STREAM_END || produced != expected_size) return damaged("a member does not inflate to its size");
    return output;
}

Result<std::vector<uint8_t>> read_member(std::span<const uint8_t> archive, size_t header, uint16_t method,
                                         size_t compressed_size, size_t size, uint32_t expected_crc) {
    Reader zip(archive);
    if (!zip.has(header, kLocalHeaderSize) || zip.u32(header) != kLocalHeader) return damaged("bad local header");
    // The data offset uses the local header's own name and extra lengths, found at offsets 26 and
    // 28.
    size_t data = header + kLocalHeaderSize + zip.u16(header + 26) + zip.u16(header + 28);
    if (!zip.has(data, compressed_size)) return damaged("a member runs past the end");
    auto input = zip.bytes(data, compressed_size);
    Result<std::vector<uint8_t>> bytes = Error{};
    // A stored member is accepted only when its two sizes agree.
    if (method == kStored && compressed_size == size)
        bytes = std::vector<uint8_t>(input.begin(), input.end());
    else if (method == kDeflated)
        bytes = inflate_raw(input, size);
    else
        return damaged("unsupported compression method " + std::to_string(method));
    if (!bytes) return bytes;
    if (crc32(0, bytes->data(), uInt(bytes->size())) != expected_crc) return damaged("checksum mismatch");
    return bytes;
}

} // namespace

Result<std::vector<ZipMember>> list_zip_members(std::span<const uint8_t> archive) {
    // zlib counts in 32-bit units; an archive that large is no installer anyway.
    if (archive.size() > UINT_MAX) return damaged("too large");
    Reader zip(archive);
    auto end = find_end_of_directory(zip, archive.size());
    if (!end) return damaged("no central directory");
    // Offset 10 holds the total entry count and offset 16 the start of the directory.
    size_t count = zip.u16(*end + 10);
    size_t at = zip.u32(*end + 16);
    std::vector<ZipMember> members;
    for (size_t i = 0; i < count; ++i) {
        if (!zip.has(at, kDirectoryEntrySize) || zip.u32(at) != kDirectoryEntry) return damaged("bad directory entry");
        uint16_t method = zip.u16(at + 10);
        uint32_t crc = zip.u32(at + 16);
        uint32_t compressed_size = zip.u32(at + 20);
        uint32_t size = zip.u32(at + 24);
        size_t name_length = zip.u16(at + 28);
        size_t extra_length = zip.u16(at + 30);
        size_t comment_length = zip.u16(at + 32);
        uint32_t header = zip.u32(at + 42);
        // All-ones fields are the zip64 marker.
        if (compressed_size == UINT32_MAX || size == UINT32_MAX || header == UINT32_MAX)
            return damaged("zip64 archives are not supported");
        if (!zip.has(at + kDirectoryEntrySize, name_length)) return damaged("bad directory entry");
        auto name_bytes = zip.bytes(at + kDirectoryEntrySize, name_length);
        std::string name(name_bytes.begin(), name_bytes.end());
        // Names ending in a slash or backslash count as folders; an empty name does not.
        bool is_folder = !name.empty() && (name.back() == '/' || name.back() == '\\');
        members.push_back({name, is_folder, [=] {
                               return read_member(archive, header, method, compressed_size, size, crc);
                           }});
        at += kDirectoryEntrySize + name_length + extra_length + comment_length;
    }
    return members;
}

} // namespace plumwick::updater
