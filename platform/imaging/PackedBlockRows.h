// The coefficient blocks of one picture component, kept packed between the scans that fill them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

/// Rows of 8x8 coefficient blocks of a whole picture component, held packed: each block as a mask
/// of its non-zero coefficients followed by their values, mostly one byte each. A progressive
/// photo's blocks are largely zero, so this holds them in a fraction of their unpacked size; a row
/// that would not get smaller stays unpacked. Rows are handed out unpacked a few at a time, as
/// libjpeg's virtual arrays hand them out, from a small cache of unpacked rows: a row is unpacked
/// once while the accesses move down the picture, and packed again when its place is needed. Rows
/// never written read as zeros. Not shared between threads.
class CPackedBlockRows {
public:
    using BlockRow = int16_t (*)[64];

    /// Starts afresh with `rows` zero rows of `blocksPerRow` blocks, of which at most `maxAccess`
    /// are asked for at once. False when the memory for that cannot be had.
    [[nodiscard]] bool Start(size_t rows, size_t blocksPerRow, size_t maxAccess);
    /// Rows `first` to `first + count` - 1, unpacked; valid until the next call. When `writable`,
    /// what the caller changes in them is kept. A read also makes up to `maxAccess` rows after
    /// them readable through the same pointers, as libjpeg's own arrays do while they are wholly
    /// in memory (its block smoothing reads a row past what it asks for). `count` is at most
    /// `maxAccess`, and the rows lie within the picture (the caller checks). Null when memory ran
    /// out while packing.
    BlockRow* Access(size_t first, size_t count, bool writable);
    /// Gives all memory back.
    void Release();
    /// Bytes the packed rows take now (without the cache of unpacked rows).
    size_t PackedBytes() const { return m_packedBytes; }

private:
    struct Row {
        std::unique_ptr<uint8_t[]> data;
        uint32_t size = 0;  // 0: a zero row
        uint32_t capacity = 0;
        bool unpacked = false;  // the row's blocks as they are, when packing would not shrink it
    };
    // A place in the cache of unpacked rows.
    struct Slot {
        size_t row = kNoRow;
        uint64_t lastUse = 0;
        bool dirty = false;
    };
    static constexpr size_t kNoRow = ~size_t{0};
    BlockRow SlotBlocks(size_t slot) {
        return reinterpret_cast<BlockRow>(m_slotBlocks.data() + slot * m_blocksPerRow * 64);
    }
    // A slot not used by the access under way, emptied (its row packed if it was changed).
    [[nodiscard]] bool FreeSlot(size_t& slot);
    [[nodiscard]] bool Pack(Row& row, BlockRow blocks);
    void Unpack(const Row& row, BlockRow blocks) const;

    std::vector<Row> m_rows;
    std::vector<uint32_t> m_slotOfRow;  // for each row its slot, or kNoSlot
    size_t m_blocksPerRow = 0;
    size_t m_maxAccess = 0;
    size_t m_packedBytes = 0;
    std::vector<Slot> m_slots;
    std::vector<int16_t> m_slotBlocks;
    std::vector<BlockRow> m_handedOut;
    std::vector<uint8_t> m_scratch;
    uint64_t m_clock = 0;
};
