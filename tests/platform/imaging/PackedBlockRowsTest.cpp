// Packed rows give back every coefficient as written, through any order of accesses.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "PackedBlockRows.h"

namespace {

constexpr size_t kRows = 12;
constexpr size_t kBlocksPerRow = 5;
constexpr size_t kMaxAccess = 3;

// A block's coefficients as a photo's look: a few values, including every edge of the one-byte
// form, and in dense rows every coefficient set.
int16_t Value(size_t row, size_t block, size_t coefficient, bool dense) {
    static const int16_t kEdges[] = {1, -1, 127, -127, 128, -128, 129, 255, 32767, -32768, 2, -2};
    if (!dense && (coefficient * 7 + block) % 9 != 0) return 0;
    return kEdges[(row * 5 + block * 3 + coefficient) % std::size(kEdges)];
}

// Writes every row in passes of `step` rows, as the scans of a progressive picture do, with the
// rows in `denseRows` full of values and the others sparse.
void WriteAll(CPackedBlockRows& rows, size_t step, const std::vector<bool>& denseRows) {
    for (size_t first = 0; first < kRows; first += step) {
        CPackedBlockRows::BlockRow* blocks = rows.Access(first, step, true);
        ASSERT_NE(blocks, nullptr);
        for (size_t r = 0; r < step; ++r) {
            for (size_t b = 0; b < kBlocksPerRow; ++b) {
                for (size_t c = 0; c < 64; ++c)
                    blocks[r][b][c] = Value(first + r, b, c, denseRows[first + r]);
            }
        }
    }
}

void ExpectRows(CPackedBlockRows& rows, size_t first, size_t count,
                const std::vector<bool>& denseRows) {
    CPackedBlockRows::BlockRow* blocks = rows.Access(first, count, false);
    ASSERT_NE(blocks, nullptr);
    for (size_t r = 0; r < count; ++r) {
        for (size_t b = 0; b < kBlocksPerRow; ++b) {
            for (size_t c = 0; c < 64; ++c) {
                ASSERT_EQ(blocks[r][b][c], Value(first + r, b, c, denseRows[first + r]))
                    << "row " << first + r << ", block " << b << ", coefficient " << c;
            }
        }
    }
}

}  // namespace

TEST(PackedBlockRowsTest, GivesBackWhatWasWrittenThroughEveryOrderOfAccess) {
    std::vector<bool> denseRows(kRows, false);
    denseRows[4] = denseRows[11] = true;  // these cannot be packed smaller
    CPackedBlockRows rows;
    ASSERT_TRUE(rows.Start(kRows, kBlocksPerRow, kMaxAccess));
    // Never written: zero.
    CPackedBlockRows::BlockRow* zero = rows.Access(5, 2, false);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero[1][kBlocksPerRow - 1][63], 0);

    WriteAll(rows, 1, denseRows);
    EXPECT_GT(rows.PackedBytes(), 0u);
    // Downwards in windows, backwards, and overlapping as block smoothing reads.
    for (size_t first = 0; first < kRows; first += kMaxAccess)
        ExpectRows(rows, first, 3, denseRows);
    for (size_t first = kRows - 1; first-- > 0;) ExpectRows(rows, first, 1, denseRows);
    for (size_t first = 0; first + kMaxAccess <= kRows; ++first)
        ExpectRows(rows, first, kMaxAccess, denseRows);

    // A second pass changes every row: the values of the second pass are kept, dense ones too.
    std::vector<bool> allDense(kRows, true);
    WriteAll(rows, kMaxAccess, allDense);
    for (size_t first = 0; first < kRows; first += 2) ExpectRows(rows, first, 2, allDense);
    WriteAll(rows, 2, denseRows);
    ExpectRows(rows, 0, kMaxAccess, denseRows);
    ExpectRows(rows, kRows - kMaxAccess, kMaxAccess, denseRows);
}

TEST(PackedBlockRowsTest, AReadMakesTheRowsAfterItReadable) {
    const std::vector<bool> sparse(kRows, false);
    CPackedBlockRows rows;
    ASSERT_TRUE(rows.Start(kRows, kBlocksPerRow, kMaxAccess));
    WriteAll(rows, 1, sparse);
    // Asked for one row, the next ones can be read through the same pointers.
    CPackedBlockRows::BlockRow* blocks = rows.Access(2, 1, false);
    ASSERT_NE(blocks, nullptr);
    for (size_t r = 0; r <= kMaxAccess; ++r)
        EXPECT_EQ(blocks[r][1][0], Value(2 + r, 1, 0, false)) << "row " << 2 + r;
    // The rows are packed smaller than they are, and a restart forgets them.
    EXPECT_LT(rows.PackedBytes(), kRows * kBlocksPerRow * 64 * sizeof(int16_t));
    ASSERT_TRUE(rows.Start(kRows, kBlocksPerRow, kMaxAccess));
    EXPECT_EQ(rows.Access(0, kMaxAccess, false)[0][0][0], 0);
    EXPECT_FALSE(rows.Start(2, kBlocksPerRow, 3));  // more rows at once than there are
}
