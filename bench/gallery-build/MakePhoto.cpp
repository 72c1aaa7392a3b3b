// make-photo SEED WIDTH HEIGHT: writes a photo-like picture as binary PPM to standard output, the
// same for the same seed: a landscape of several octaves of noise (fine detail down to single
// pixels), shapes with sharp edges, slowly changing colours and a little sensor noise.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// splitmix64: small, fast and the same everywhere.
class CRandom {
public:
    explicit CRandom(uint64_t seed) : m_state(seed) {}
    uint64_t Next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1 << 24); }
    float Range(float low, float high) { return low + (high - low) * Unit(); }

private:
    uint64_t m_state;
};

// One octave of value noise: random values on a square lattice of `cell` pixels, smoothly
// interpolated.
class CValueNoise {
public:
    CValueNoise(CRandom& random, int width, int height, int cell)
        : m_cell(cell), m_columns(width / cell + 2), m_rows(height / cell + 2) {
        m_lattice.resize(static_cast<size_t>(m_columns) * m_rows);
        for (float& value : m_lattice) value = random.Unit() * 2.0f - 1.0f;
    }
    /// Adds amplitude * noise for row `y` into `row`.
    void AddRow(int y, float amplitude, std::vector<float>& row) const {
        const int cy = y / m_cell;
        const float ty = Smooth(static_cast<float>(y % m_cell) / m_cell);
        const float* top = &m_lattice[static_cast<size_t>(cy) * m_columns];
        const float* bottom = top + m_columns;
        for (size_t x = 0; x < row.size(); ++x) {
            const int cx = static_cast<int>(x) / m_cell;
            const float tx = Smooth(static_cast<float>(x % m_cell) / m_cell);
            const float upper = top[cx] + (top[cx + 1] - top[cx]) * tx;
            const float lower = bottom[cx] + (bottom[cx + 1] - bottom[cx]) * tx;
            row[x] += amplitude * (upper + (lower - upper) * ty);
        }
    }

private:
    static float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
    int m_cell;
    int m_columns;
    int m_rows;
    std::vector<float> m_lattice;
};

struct Shape {
    bool ellipse;
    float x0, y0, x1, y1;  // bounding box
    float colour[3];
    float opacity;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make-photo SEED WIDTH HEIGHT > photo.ppm\n");
        return 2;
    }
    const uint64_t seed = std::strtoull(argv[1], nullptr, 10);
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    if (width < 16 || height < 16 || width > 20000 || height > 20000) {
        std::fprintf(stderr, "make-photo: size out of range\n");
        return 2;
    }
    CRandom random(seed * 7919 + 17);
    // Luminance detail: cells from a quarter of the picture down to 2 pixels, amplitude falling
    // with the cell size as in real scenes.
    std::vector<CValueNoise> detail;
    std::vector<float> detailAmplitude;
    for (int cell = std::max(width, height) / 4; cell >= 2; cell /= 2) {
        detail.emplace_back(random, width, height, cell);
        detailAmplitude.push_back(36.0f * std::pow(static_cast<float>(cell) / 512.0f, 0.12f));
    }
    // Colour: a few broad fields.
    std::vector<CValueNoise> colour;
    for (int channel = 0; channel < 3; ++channel)
        colour.emplace_back(random, width, height, std::max(width, height) / 3);
    const float base[3] = {random.Range(70, 150), random.Range(70, 150), random.Range(70, 150)};
    std::vector<Shape> shapes(40);
    for (Shape& shape : shapes) {
        shape.ellipse = random.Unit() < 0.4f;
        const float w = random.Range(0.03f, 0.3f) * width;
        const float h = random.Range(0.03f, 0.3f) * height;
        shape.x0 = random.Range(-0.1f, 1.0f) * width;
        shape.y0 = random.Range(-0.1f, 1.0f) * height;
        shape.x1 = shape.x0 + w;
        shape.y1 = shape.y0 + h;
        for (float& c : shape.colour) c = random.Range(10, 245);
        shape.opacity = random.Range(0.3f, 0.9f);
    }

    std::printf("P6\n%d %d\n255\n", width, height);
    std::vector<float> luma(width);
    std::vector<float> chroma[3] = {std::vector<float>(width), std::vector<float>(width),
                                    std::vector<float>(width)};
    std::vector<unsigned char> out(static_cast<size_t>(width) * 3);
    CRandom grain(seed * 104729 + 3);
    for (int y = 0; y < height; ++y) {
        std::fill(luma.begin(), luma.end(), 0.0f);
        for (size_t i = 0; i < detail.size(); ++i) detail[i].AddRow(y, detailAmplitude[i], luma);
        for (int c = 0; c < 3; ++c) {
            std::fill(chroma[c].begin(), chroma[c].end(), base[c]);
            colour[c].AddRow(y, 60.0f, chroma[c]);
        }
        for (int x = 0; x < width; ++x) {
            float pixel[3] = {chroma[0][x] + luma[x], chroma[1][x] + luma[x],
                              chroma[2][x] + luma[x]};
            for (const Shape& shape : shapes) {
                if (x < shape.x0 || x >= shape.x1 || y < shape.y0 || y >= shape.y1) continue;
                if (shape.ellipse) {
                    const float dx = (x - (shape.x0 + shape.x1) / 2) / ((shape.x1 - shape.x0) / 2);
                    const float dy = (y - (shape.y0 + shape.y1) / 2) / ((shape.y1 - shape.y0) / 2);
                    if (dx * dx + dy * dy > 1.0f) continue;
                }
                for (int c = 0; c < 3; ++c)
                    pixel[c] += shape.opacity * (shape.colour[c] + 0.6f * luma[x] - pixel[c]);
            }
            // Sensor noise: about 3.5 levels, from the sum of four uniform values.
            const uint64_t bits = grain.Next();
            for (int c = 0; c < 3; ++c) {
                const uint64_t part = bits >> (c * 20);
                const float noise = static_cast<float>((part & 31) + ((part >> 5) & 31) +
                                                       ((part >> 10) & 31) + ((part >> 15) & 31)) /
                                        31.0f -
                                    2.0f;
                pixel[c] += noise * 6.0f;
                out[static_cast<size_t>(x) * 3 + c] =
                    static_cast<unsigned char>(std::clamp(pixel[c] + 0.5f, 0.0f, 255.0f));
            }
        }
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
