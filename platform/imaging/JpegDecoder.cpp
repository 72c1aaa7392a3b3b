// libjpeg behind CJpegDecoder: its error, source and whole-picture coefficient hooks.
#include "JpegDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

#include "JpegScanFilter.h"
#include "PackedBlockRows.h"

namespace {

struct Factor {
    int num;
    int denom;
};

// TurboJPEG's scaling factors in its order, largest first; only those up to 1 are used here.
constexpr Factor kFactors[] = {{2, 1}, {15, 8}, {7, 4}, {13, 8}, {3, 2}, {11, 8}, {5, 4}, {9, 8},
                               {1, 1}, {7, 8},  {3, 4}, {5, 8},  {1, 2}, {3, 8},  {1, 4}, {1, 8}};
constexpr int kMaxComponents = 10;  // libjpeg's own limit

int Scaled(int size, Factor factor) {
    return (size * factor.num + factor.denom - 1) / factor.denom;
}

// The factor TurboJPEG would decode with, given the sizes asked for: the smallest factor that
// still covers them, then (as TurboJPEG picks) the first factor whose size fits within that.
Factor ChooseFactor(int width, int height, int32_t minWidth, int32_t minHeight) {
    int chosenWidth = width;
    int chosenHeight = height;
    for (const Factor factor : kFactors) {
        if (factor.num > factor.denom) continue;
        const int scaledWidth = Scaled(width, factor);
        const int scaledHeight = Scaled(height, factor);
        if (scaledWidth >= minWidth && scaledHeight >= minHeight && scaledWidth < chosenWidth) {
            chosenWidth = scaledWidth;
            chosenHeight = scaledHeight;
        }
    }
    for (const Factor factor : kFactors) {
        if (Scaled(width, factor) <= chosenWidth && Scaled(height, factor) <= chosenHeight)
            return factor;
    }
    return {1, 1};
}

// A block array of the whole picture, handed out in place of libjpeg's own virtual arrays: its
// rows are kept packed by the decoder's CPackedBlockRows of the same number.
struct BlockArray {
    JDIMENSION rows;
    JDIMENSION blocksPerRow;
    JDIMENSION maxAccess;
    bool preZero;
    int number;
    JDIMENSION firstUndefinedRow;
    BlockArray* next;
};

// What one decode tells before its pixels are read.
struct HeaderFacts {
    JpegInfo info;
    Factor factor{1, 1};
    int outputWidth = 0;
    int outputHeight = 0;
    int componentCount = 0;
    // Components whose blocks become one pixel each at the chosen scale.
    bool dcOnly[kMaxComponents] = {};
};

const JOCTET kFakeEnd[2] = {0xFF, JPEG_EOI};

}  // namespace

struct CJpegDecoder::State {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
    jpeg_source_mgr source{};
    const std::string_view* parts = nullptr;
    size_t partCount = 0;
    size_t nextPart = 0;
    bool ranOut = false;
    void (*libraryRealize)(j_common_ptr) = nullptr;
    BlockArray* arrays = nullptr;
    int requestedArrays = 0;
    std::vector<CPackedBlockRows> packed;
    std::vector<JSAMPROW> rows;
    std::vector<uint8_t> cmyk;
};

namespace {

using State = CJpegDecoder::State;

State& StateOf(j_common_ptr cinfo) {
    return *static_cast<State*>(cinfo->client_data);
}

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    State& state = StateOf(cinfo);
    (*cinfo->err->format_message)(cinfo, state.message);
    std::longjmp(state.jump, 1);
}

// Warnings (damaged data the decoder works around) are not printed; the decode goes on.
void OutputMessage(j_common_ptr) {}

void InitSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr cinfo) {
    State& state = StateOf(reinterpret_cast<j_common_ptr>(cinfo));
    while (state.nextPart < state.partCount && state.parts[state.nextPart].empty())
        ++state.nextPart;
    if (state.nextPart < state.partCount) {
        const std::string_view part = state.parts[state.nextPart++];
        state.source.next_input_byte = reinterpret_cast<const JOCTET*>(part.data());
        state.source.bytes_in_buffer = part.size();
        return TRUE;
    }
    // The data ends early: an end marker lets the decoder finish with what it has.
    state.ranOut = true;
    WARNMS(cinfo, JWRN_JPEG_EOF);
    state.source.next_input_byte = kFakeEnd;
    state.source.bytes_in_buffer = sizeof kFakeEnd;
    return TRUE;
}

void SkipInput(j_decompress_ptr cinfo, long count) {
    State& state = StateOf(reinterpret_cast<j_common_ptr>(cinfo));
    if (count <= 0) return;
    while (count > static_cast<long>(state.source.bytes_in_buffer)) {
        count -= static_cast<long>(state.source.bytes_in_buffer);
        FillInput(cinfo);
    }
    state.source.next_input_byte += count;
    state.source.bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr) {}

void StartReading(State& state, const std::string_view* parts, size_t count) {
    state.parts = parts;
    state.partCount = count;
    state.nextPart = 0;
    state.ranOut = false;
    state.source.next_input_byte = nullptr;
    state.source.bytes_in_buffer = 0;
    state.arrays = nullptr;
    state.requestedArrays = 0;
}

jvirt_barray_ptr RequestBlockArray(j_common_ptr cinfo, int poolId, boolean preZero,
                                   JDIMENSION blocksPerRow, JDIMENSION rows, JDIMENSION maxAccess) {
    if (poolId != JPOOL_IMAGE) ERREXIT1(cinfo, JERR_BAD_POOL_ID, poolId);
    State& state = StateOf(cinfo);
    auto* array = static_cast<BlockArray*>(
        (*cinfo->mem->alloc_small)(cinfo, JPOOL_IMAGE, sizeof(BlockArray)));
    *array = BlockArray{rows, blocksPerRow, maxAccess, preZero != FALSE, state.requestedArrays++,
                        0,    state.arrays};
    state.arrays = array;
    return reinterpret_cast<jvirt_barray_ptr>(array);
}

void RealizeArrays(j_common_ptr cinfo) {
    State& state = StateOf(cinfo);
    (*state.libraryRealize)(cinfo);
    try {
        if (state.packed.size() < static_cast<size_t>(state.requestedArrays))
            state.packed.resize(static_cast<size_t>(state.requestedArrays));
    } catch (...) {
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 10);
    }
    for (BlockArray* array = state.arrays; array; array = array->next) {
        if (!state.packed[static_cast<size_t>(array->number)].Start(
                array->rows, array->blocksPerRow, std::min(array->maxAccess, array->rows))) {
            ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 11);
        }
    }
}

// libjpeg's own rules for its virtual arrays, without any backing store: rows become defined as
// they are first written, and a pre-zeroed array reads zeros where nothing was written.
JBLOCKARRAY AccessBlockArray(j_common_ptr cinfo, jvirt_barray_ptr handle, JDIMENSION startRow,
                             JDIMENSION rowCount, boolean writable) {
    auto* array = reinterpret_cast<BlockArray*>(handle);
    State& state = StateOf(cinfo);
    const JDIMENSION endRow = startRow + rowCount;
    if (endRow > array->rows || endRow < startRow || rowCount > array->maxAccess ||
        static_cast<size_t>(array->number) >= state.packed.size()) {
        ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
    }
    if (array->firstUndefinedRow < endRow) {
        if (array->firstUndefinedRow < startRow && writable)
            ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);  // a writer skipped rows
        if (!array->preZero && !writable) ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
        if (writable) array->firstUndefinedRow = endRow;
    }
    // Rows never written are zero rows of the packed array.
    JBLOCKARRAY rows =
        state.packed[static_cast<size_t>(array->number)].Access(startRow, rowCount, writable);
    if (!rows) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 12);
    return rows;
}

JpegInfo InfoFromHeader(const jpeg_decompress_struct& cinfo) {
    JpegInfo info;
    info.width = static_cast<int32_t>(cinfo.image_width);
    info.height = static_cast<int32_t>(cinfo.image_height);
    info.browserSafeColour =
        cinfo.jpeg_color_space == JCS_YCbCr || cinfo.jpeg_color_space == JCS_GRAYSCALE;
    info.cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    info.multiScan = cinfo.progressive_mode || cinfo.comps_in_scan < cinfo.num_components;
    if (info.multiScan) {
        for (int c = 0; c < cinfo.num_components; ++c) {
            const jpeg_component_info& component = cinfo.comp_info[c];
            const size_t h = static_cast<size_t>(component.h_samp_factor);
            const size_t v = static_cast<size_t>(component.v_samp_factor);
            info.coefficientBytes += (component.width_in_blocks + h - 1) / h * h *
                                     ((component.height_in_blocks + v - 1) / v * v) *
                                     sizeof(JBLOCK);
        }
    }
    return info;
}

// The scale and colour space that the header's facts chose.
void SetOutput(jpeg_decompress_struct& cinfo, const HeaderFacts& facts) {
    cinfo.scale_num = static_cast<unsigned>(facts.factor.num);
    cinfo.scale_denom = static_cast<unsigned>(facts.factor.denom);
    cinfo.out_color_space = facts.info.cmyk ? JCS_CMYK : JCS_EXT_RGB;
}

// Reads the header of `parts`; with `minWidth` > 0 also works out the scale and which components
// are decoded from their DC alone. Only plain values live here, since errors jump back into it.
bool ReadHeader(State& state, const std::string_view* parts, size_t count, int32_t minWidth,
                int32_t minHeight, HeaderFacts& facts) {
    jpeg_decompress_struct& cinfo = state.cinfo;
    if (setjmp(state.jump)) {
        jpeg_abort_decompress(&cinfo);
        return false;
    }
    StartReading(state, parts, count);
    jpeg_read_header(&cinfo, TRUE);
    facts.info = InfoFromHeader(cinfo);
    if (minWidth > 0) {
        facts.factor = ChooseFactor(static_cast<int>(cinfo.image_width),
                                    static_cast<int>(cinfo.image_height), minWidth, minHeight);
        SetOutput(cinfo, facts);
        jpeg_calc_output_dimensions(&cinfo);
        facts.outputWidth = static_cast<int>(cinfo.output_width);
        facts.outputHeight = static_cast<int>(cinfo.output_height);
        facts.componentCount = cinfo.num_components;
        for (int c = 0; c < cinfo.num_components && c < kMaxComponents; ++c)
            facts.dcOnly[c] = cinfo.comp_info[c].DCT_scaled_size == 1;
    }
    jpeg_abort_decompress(&cinfo);
    return true;
}

// Decodes `parts` into the rows prepared in `state`. Only plain values live here, since errors
// jump back into it.
bool ReadPixels(State& state, const std::string_view* parts, size_t count, const HeaderFacts& facts,
                bool withoutSomeScans) {
    jpeg_decompress_struct& cinfo = state.cinfo;
    if (setjmp(state.jump)) {
        jpeg_abort_decompress(&cinfo);
        return false;
    }
    StartReading(state, parts, count);
    jpeg_read_header(&cinfo, TRUE);
    SetOutput(cinfo, facts);
    // Smoothing guesses missing AC coefficients; with scans left out on purpose it would guess
    // what the full decode knows exactly (and a full decode of such a file never smooths).
    if (withoutSomeScans) cinfo.do_block_smoothing = FALSE;
    jpeg_start_decompress(&cinfo);
    if (static_cast<int>(cinfo.output_width) != facts.outputWidth ||
        static_cast<int>(cinfo.output_height) != facts.outputHeight ||
        state.rows.size() < cinfo.output_height) {
        ERREXIT(&cinfo, JERR_BUFFER_SIZE);
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        jpeg_read_scanlines(&cinfo, state.rows.data() + cinfo.output_scanline,
                            cinfo.output_height - cinfo.output_scanline);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

}  // namespace

CJpegDecoder::CJpegDecoder() : m_state(std::make_unique<State>()) {
    State& state = *m_state;
    state.cinfo.err = jpeg_std_error(&state.errors);
    state.errors.error_exit = ErrorExit;
    state.errors.output_message = OutputMessage;
    state.cinfo.client_data = &state;
    jpeg_create_decompress(&state.cinfo);
    state.source.init_source = InitSource;
    state.source.fill_input_buffer = FillInput;
    state.source.skip_input_data = SkipInput;
    state.source.resync_to_restart = jpeg_resync_to_restart;
    state.source.term_source = TermSource;
    state.cinfo.src = &state.source;
    // The whole-picture coefficient arrays are ours, kept packed between the scans.
    state.libraryRealize = state.cinfo.mem->realize_virt_arrays;
    state.cinfo.mem->request_virt_barray = RequestBlockArray;
    state.cinfo.mem->realize_virt_arrays = RealizeArrays;
    state.cinfo.mem->access_virt_barray = AccessBlockArray;
}

CJpegDecoder::~CJpegDecoder() {
    jpeg_destroy_decompress(&m_state->cinfo);
}

Result<JpegInfo> CJpegDecoder::ReadInfo(std::string_view jpeg) {
    // The library would read no bytes as an end marker and name that as the file's start.
    if (jpeg.empty()) return MakeError(ErrorCode::kDataLoss, "JPEG header: the file is empty");
    HeaderFacts facts;
    if (!ReadHeader(*m_state, &jpeg, 1, 0, 0, facts)) {
        if (m_state->ranOut && !jpeg.empty())
            return MakeError(ErrorCode::kOutOfRange, "JPEG header: it runs past the bytes given");
        return MakeError(ErrorCode::kDataLoss, std::string("JPEG header: ") + m_state->message);
    }
    return facts.info;
}

void CJpegDecoder::ScaledSize(const JpegInfo& info, int32_t minWidth, int32_t minHeight,
                              int32_t& width, int32_t& height) {
    const Factor factor = ChooseFactor(info.width, info.height, minWidth, minHeight);
    width = Scaled(info.width, factor);
    height = Scaled(info.height, factor);
}

size_t CJpegDecoder::WorkingMemory(const JpegInfo& info, int32_t minWidth, int32_t minHeight,
                                   size_t fileBytes) {
    int32_t width = 0;
    int32_t height = 0;
    ScaledSize(info, minWidth, minHeight, width, height);
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    size_t coefficients = info.coefficientBytes;
    if (fileBytes != 0) {
        // Packed, a block takes its 8-byte mask and a byte or so for each non-zero coefficient;
        // photos at usual qualities hold fewer of those than 2.5 for each byte of their file.
        const size_t blocks = info.coefficientBytes / sizeof(JBLOCK);
        coefficients = std::min(coefficients, blocks * 10 + fileBytes / 2 * 5);
    }
    return coefficients + pixels * (info.cmyk ? 7 : 3);
}

Status CJpegDecoder::DecodeInto(std::string_view jpeg, int32_t minWidth, int32_t minHeight,
                                RgbImage& image) {
    State& state = *m_state;
    m_scansSkipped = 0;
    HeaderFacts facts;
    if (!ReadHeader(state, &jpeg, 1, std::max(minWidth, 1), std::max(minHeight, 1), facts))
        return MakeError(ErrorCode::kDataLoss, std::string("JPEG header: ") + state.message);

    std::optional<ReducedJpeg> reduced;
    if (facts.info.multiScan && facts.factor.num * 8 <= facts.factor.denom) {
        std::vector<bool> dcOnly(facts.dcOnly, facts.dcOnly + facts.componentCount);
        reduced = DropAcScans(jpeg, dcOnly);
    }

    const size_t width = static_cast<size_t>(facts.outputWidth);
    const size_t height = static_cast<size_t>(facts.outputHeight);
    image.width = facts.outputWidth;
    image.height = facts.outputHeight;
    image.pixels.resize(width * height * 3);
    const size_t channels = facts.info.cmyk ? 4 : 3;
    uint8_t* target = image.pixels.data();
    if (facts.info.cmyk) {
        state.cmyk.resize(width * height * 4);
        target = state.cmyk.data();
    }
    state.rows.resize(height);
    for (size_t y = 0; y < height; ++y) state.rows[y] = target + y * width * channels;

    const std::string_view* parts = &jpeg;
    size_t partCount = 1;
    if (reduced) {
        parts = reduced->parts.data();
        partCount = reduced->parts.size();
    }
    const bool decoded = ReadPixels(state, parts, partCount, facts, reduced.has_value());
    for (CPackedBlockRows& rows : state.packed) rows.Release();
    if (!decoded)
        return MakeError(ErrorCode::kDataLoss, std::string("JPEG data: ") + state.message);
    m_scansSkipped = reduced ? reduced->skippedScans : 0;
    if (!facts.info.cmyk) return OkStatus();
    // Photo programs store CMYK inverted (0 is full ink), so each colour is its value scaled by
    // the black value.
    const size_t pixelCount = width * height;
    for (size_t i = 0; i < pixelCount; ++i) {
        const unsigned black = state.cmyk[i * 4 + 3];
        for (size_t c = 0; c < 3; ++c) {
            image.pixels[i * 3 + c] =
                static_cast<uint8_t>((state.cmyk[i * 4 + c] * black + 127) / 255);
        }
    }
    return OkStatus();
}
