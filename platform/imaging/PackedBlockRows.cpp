// Blocks packed as a 64-bit mask of their non-zero coefficients and the values in mask order: one
// byte each when it fits in -127..127, else the byte 0x80 and the two bytes of the value.
#include "PackedBlockRows.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr size_t kBlockBytes = 64 * sizeof(int16_t);
// The most a block can take packed: its mask and every value escaped.
constexpr size_t kMaxPackedBlockBytes = 8 + 64 * 3;
constexpr uint8_t kEscape = 0x80;

uint64_t NonZeroMask(const int16_t* block) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    uint64_t mask = 0;
    for (int i = 0; i < 64; i += 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i + 8));
        const __m128i zeros =
            _mm_packs_epi16(_mm_cmpeq_epi16(low, zero), _mm_cmpeq_epi16(high, zero));
        const auto nonZero = static_cast<uint32_t>(~_mm_movemask_epi8(zeros)) & 0xFFFFu;
        mask |= static_cast<uint64_t>(nonZero) << i;
    }
    return mask;
#else
    uint64_t mask = 0;
    for (int i = 0; i < 64; ++i) mask |= static_cast<uint64_t>(block[i] != 0) << i;
    return mask;
#endif
}

uint8_t* PackBlock(const int16_t* block, uint8_t* out) {
    uint64_t mask = NonZeroMask(block);
    std::memcpy(out, &mask, sizeof mask);
    out += sizeof mask;
    while (mask != 0) {
        const int16_t value = block[__builtin_ctzll(mask)];
        mask &= mask - 1;
        if (value >= -127 && value <= 127) {
            *out++ = static_cast<uint8_t>(value);
        } else {
            *out++ = kEscape;
            std::memcpy(out, &value, sizeof value);
            out += sizeof value;
        }
    }
    return out;
}

// `block` is zero on entry.
const uint8_t* UnpackBlock(const uint8_t* in, int16_t* block) {
    uint64_t mask = 0;
    std::memcpy(&mask, in, sizeof mask);
    in += sizeof mask;
    while (mask != 0) {
        int16_t& value = block[__builtin_ctzll(mask)];
        mask &= mask - 1;
        const uint8_t byte = *in++;
        if (byte != kEscape) {
            value = static_cast<int8_t>(byte);
        } else {
            std::memcpy(&value, in, sizeof value);
            in += sizeof value;
        }
    }
    return in;
}

constexpr uint32_t kNoSlot = ~uint32_t{0};

}  // namespace

bool CPackedBlockRows::Start(size_t rows, size_t blocksPerRow, size_t maxAccess) {
    Release();
    if (blocksPerRow > (size_t{1} << 24) || maxAccess > rows || maxAccess == 0) return false;
    // Room for an access and the rows a read makes readable after it.
    const size_t slots = 2 * maxAccess;
    try {
        m_rows.resize(rows);
        m_slotOfRow.assign(rows, kNoSlot);
        m_slots.assign(slots, Slot{});
        m_slotBlocks.resize(slots * blocksPerRow * 64);
        m_handedOut.resize(slots);
        m_scratch.resize(blocksPerRow * kMaxPackedBlockBytes);
    } catch (const std::bad_alloc&) {
        Release();
        return false;
    }
    m_blocksPerRow = blocksPerRow;
    m_maxAccess = maxAccess;
    return true;
}

void CPackedBlockRows::Release() {
    m_rows.clear();
    m_slotOfRow.clear();
    m_slots.clear();
    m_packedBytes = 0;
}

CPackedBlockRows::BlockRow* CPackedBlockRows::Access(size_t first, size_t count, bool writable) {
    const size_t end =
        writable ? first + count : std::min(m_rows.size(), first + count + m_maxAccess);
    // The rows already unpacked stay where they are; the others take slots no row of this access
    // holds.
    const uint64_t now = ++m_clock;
    for (size_t row = first; row < end; ++row) {
        if (m_slotOfRow[row] != kNoSlot) m_slots[m_slotOfRow[row]].lastUse = now;
    }
    for (size_t row = first; row < end; ++row) {
        size_t slot = m_slotOfRow[row];
        if (slot == kNoSlot) {
            if (!FreeSlot(slot)) return nullptr;
            Unpack(m_rows[row], SlotBlocks(slot));
            m_slots[slot].row = row;
            m_slots[slot].lastUse = now;
            m_slotOfRow[row] = static_cast<uint32_t>(slot);
        }
        if (writable) m_slots[slot].dirty = true;
        m_handedOut[row - first] = SlotBlocks(slot);
    }
    return m_handedOut.data();
}

bool CPackedBlockRows::FreeSlot(size_t& slot) {
    // The least recently used; the slots are twice the largest access, so one is always free of
    // the access under way.
    slot = 0;
    for (size_t s = 1; s < m_slots.size(); ++s) {
        if (m_slots[s].lastUse < m_slots[slot].lastUse) slot = s;
    }
    Slot& victim = m_slots[slot];
    if (victim.row == kNoRow) return true;
    if (victim.dirty && !Pack(m_rows[victim.row], SlotBlocks(slot))) return false;
    m_slotOfRow[victim.row] = kNoSlot;
    victim = Slot{};
    return true;
}

bool CPackedBlockRows::Pack(Row& row, BlockRow blocks) {
    const size_t unpackedSize = m_blocksPerRow * kBlockBytes;
    uint8_t* end = m_scratch.data();
    for (size_t b = 0; b < m_blocksPerRow; ++b) end = PackBlock(blocks[b], end);
    size_t size = static_cast<size_t>(end - m_scratch.data());
    const uint8_t* source = m_scratch.data();
    row.unpacked = size >= unpackedSize;
    if (row.unpacked) {
        size = unpackedSize;
        source = reinterpret_cast<const uint8_t*>(blocks);
    } else if (size == m_blocksPerRow * sizeof(uint64_t)) {
        size = 0;  // every block zero
    }
    if (size > row.capacity) {
        // Rows grow from scan to scan; a little room spares most of the later moves.
        const size_t capacity = std::min(unpackedSize, size + size / 8);
        m_packedBytes -= row.capacity;
        row.capacity = 0;
        row.data.reset(new (std::nothrow) uint8_t[capacity]);
        if (!row.data) return false;
        row.capacity = static_cast<uint32_t>(capacity);
        m_packedBytes += capacity;
    }
    if (size != 0) std::memcpy(row.data.get(), source, size);
    row.size = static_cast<uint32_t>(size);
    return true;
}

void CPackedBlockRows::Unpack(const Row& row, BlockRow blocks) const {
    const size_t unpackedSize = m_blocksPerRow * kBlockBytes;
    if (row.unpacked) {
        std::memcpy(blocks, row.data.get(), unpackedSize);
        return;
    }
    std::memset(blocks, 0, unpackedSize);
    const uint8_t* in = row.data.get();
    if (row.size == 0) return;
    for (size_t b = 0; b < m_blocksPerRow; ++b) in = UnpackBlock(in, blocks[b]);
}
