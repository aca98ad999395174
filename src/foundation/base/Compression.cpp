/*
 * Packs bytes into literal runs and back references, and unpacks them again. Compress remembers
 * where each three-byte hash was last seen and turns a confirmed repeat into a distance and a
 * length. Uncompress tells the two apart by the control byte: below 32 it starts a run of that
 * many plus one raw bytes, otherwise it holds three bits of length and the top five of the
 * distance.
 */
#include "foundation/base/Compression.hpp"

#include <cstring>

#include "engine/core/Log.hpp"

namespace Nimbari::Util {

namespace {
// Used by the encoder alone: it decides which repeats are found, not how the stream is read.
constexpr unsigned kHashLog = 14;
// A run stores its size less one, so 32 gives 31, the highest control byte that still means a
// literal.
constexpr std::size_t kMaxLiteral = 32;
// The distance has 13 bits: five in the control byte and eight in the byte of its own.
constexpr std::size_t kMaxOffset = 1 << 13;
// The longest length the format can hold: 7 + 255 + 2 = 264.
constexpr std::size_t kMaxRef = (1 << 8) + (1 << 3);

unsigned Hash(const std::uint8_t* p) {
    const unsigned v = (static_cast<unsigned>(p[0]) << 16) | (static_cast<unsigned>(p[1]) << 8) | p[2];
    return ((v >> (24 - kHashLog)) - v * 5) & ((1u << kHashLog) - 1);
}
}  // namespace

std::vector<std::uint8_t> CompressionUtils::Compress(std::string_view text) {
    const auto* in = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t n = text.size();
    std::vector<std::uint8_t> out;
    std::vector<std::int64_t> table(1u << kHashLog, -1);
    std::vector<std::uint8_t> literal;
    auto flushLiteral = [&] {
        if (literal.empty()) return;
        out.push_back(static_cast<std::uint8_t>(literal.size() - 1));
        out.insert(out.end(), literal.begin(), literal.end());
        literal.clear();
    };
    std::size_t i = 0;
    while (i < n) {
        if (i + 2 < n) {
            const unsigned h = Hash(in + i);
            const std::int64_t ref = table[h];
            table[h] = static_cast<std::int64_t>(i);
            // Different bytes can share a hash, so the three bytes are compared before the match
            // is trusted.
            if (ref >= 0 && i - static_cast<std::size_t>(ref) - 1 < kMaxOffset &&
                std::memcmp(in + ref, in + i, 3) == 0) {
                const std::size_t off = i - static_cast<std::size_t>(ref) - 1;
                std::size_t len = 3;
                while (i + len < n && len < kMaxRef &&
                       in[ref + static_cast<std::int64_t>(len)] == in[i + len])
                    ++len;
                // Pending literals come before the match in the text, so they must be written
                // first.
                flushLiteral();
                // "aaaaaa" becomes 00 61 60 00: one literal, then length 5 (l = 3, 3 << 5 = 0x60)
                // at stored distance 0, which means one byte back.
                const std::size_t l = len - 2;  // encoded length
                if (l < 7) {
                    out.push_back(static_cast<std::uint8_t>((l << 5) | (off >> 8)));
                } else {
                    out.push_back(static_cast<std::uint8_t>((7 << 5) | (off >> 8)));
                    out.push_back(static_cast<std::uint8_t>(l - 7));
                }
                out.push_back(static_cast<std::uint8_t>(off & 0xff));
                i += len;
                continue;
            }
        }
        literal.push_back(in[i++]);
        if (literal.size() == kMaxLiteral) flushLiteral();
    }
    flushLiteral();
    return out;
}

std::string CompressionUtils::Uncompress(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const unsigned ctrl = bytes[i++];
        if (ctrl < 32) {
            const std::size_t len = ctrl + 1;
            if (i + len > n) return engine::Log::Error("Compressed text is cut short"), std::string();
            out.append(reinterpret_cast<const char*>(bytes.data() + i), len);
            i += len;
        } else {
            std::size_t len = ctrl >> 5;
            if (len == 7) {
                if (i >= n) return engine::Log::Error("Compressed text is cut short"), std::string();
                len += bytes[i++];
            }
            len += 2;
            if (i >= n) return engine::Log::Error("Compressed text is cut short"), std::string();
            const std::size_t back = ((ctrl & 0x1f) << 8) + bytes[i++] + 1;
            if (back > out.size())
                return engine::Log::Error("Compressed text refers before its start"), std::string();
            std::size_t from = out.size() - back;
            // Copies byte by byte because the source may overlap the bytes being written: with
            // back = 1 the last character is repeated len times.
            for (std::size_t k = 0; k < len; ++k) out.push_back(out[from + k]);
        }
    }
    return out;
}

}  // namespace Nimbari::Util
