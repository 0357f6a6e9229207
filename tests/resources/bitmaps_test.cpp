/*
 * Reads bitmap 1 from the resource table as a packed device-independent bitmap and checks its
 * header, palette and pixels. FindBitmap hands out the raw bytes and PackedBitmap decodes them on
 * demand: the header's size gives the place of the palette, and header and palette together give
 * the place of the pixel rows. A last test covers numbers that have no bitmap.
 */
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Bitmap `id`'s bytes and their number in *size (0 for none), as the resource table holds them.
const unsigned char* FindBitmap(unsigned id, std::size_t* size) {
    const win::BitmapResource* bitmap = resources::Table().FindBitmap(id);
    *size = bitmap ? bitmap->size : 0;
    return bitmap ? bitmap->bits : nullptr;
}

std::uint32_t U32(const unsigned char* p) {
    // Low byte first. Each byte is widened before its shift, so a top byte of 128 or more cannot
    // overflow a signed int.
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}
std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// Lets a failed EXPECT_EQ print the three colour values instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "RGB(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Reads a packed four-bit bitmap as a person sees it: (0, 0) is the top-left pixel.
class PackedBitmap {
  public:
    // Keeps the pointer without copying, so the bytes must outlive this object.
    PackedBitmap(const unsigned char* bits, std::size_t size) : bits_(bits), size_(size) {}

    std::uint32_t HeaderSize() const { return U32(bits_); }
    std::int32_t Width() const { return static_cast<std::int32_t>(U32(bits_ + 4)); }
    std::int32_t Height() const { return static_cast<std::int32_t>(U32(bits_ + 8)); }
    std::uint16_t Planes() const { return U16(bits_ + 12); }
    std::uint16_t BitCount() const { return U16(bits_ + 14); }
    std::uint32_t Compression() const { return U32(bits_ + 16); }
    std::uint32_t SizeImage() const { return U32(bits_ + 20); }
    std::uint32_t ColoursUsed() const {
        // Zero means the full palette for the bit count: 1 << 4 is 16 colours.
        const std::uint32_t used = U32(bits_ + 32);
        return used != 0 ? used : 1u << BitCount();
    }
    // For bitmap 1 this is 40 + 4 * 16 + 32 = 136 bytes.
    std::size_t ExpectedSize() const { return HeaderSize() + 4 * ColoursUsed() + SizeImage(); }

    Rgb Colour(std::uint32_t index) const {
        const unsigned char* quad = bits_ + HeaderSize() + 4 * index;
        // Palette entries store blue, green, red and a spare byte, so the order is reversed here.
        return {quad[2], quad[1], quad[0]};
    }
    Rgb Pixel(int x, int y) const {
        // Rows are padded to whole four-byte units: 8 pixels take 4 bytes, 9 would take 8.
        const std::size_t stride = (static_cast<std::size_t>(Width()) * 4 + 31) / 32 * 4;
        // With a height of 8, y = 0 picks stored row 7. This needs a positive height.
        const std::size_t row = static_cast<std::size_t>(Height() - 1 - y);  // bottom-up
        const unsigned char* pixels = bits_ + HeaderSize() + 4 * ColoursUsed();
        const unsigned char byte = pixels[row * stride + static_cast<std::size_t>(x) / 2];
        // Two pixels share a byte, the left one in the high half.
        return Colour(x % 2 == 0 ? byte >> 4 : byte & 0x0F);
    }
    std::size_t size() const { return size_; }

  private:
    const unsigned char* bits_;
    std::size_t size_;
};

constexpr Rgb kDarkGrey{128, 128, 128};
constexpr Rgb kWhite{255, 255, 255};

TEST(Bitmaps, BitmapOneHeader) {
    std::size_t size = 0;
    const unsigned char* bits = FindBitmap(1, &size);
    ASSERT_NE(bits, nullptr);
    const PackedBitmap bitmap(bits, size);
    EXPECT_EQ(bitmap.HeaderSize(), 40u);
    EXPECT_EQ(bitmap.Width(), 8);
    EXPECT_EQ(bitmap.Height(), 8);  // positive: bottom-up rows
    EXPECT_EQ(bitmap.Planes(), 1);
    EXPECT_EQ(bitmap.BitCount(), 4);
    EXPECT_EQ(bitmap.Compression(), 0u);
    EXPECT_EQ(bitmap.SizeImage(), 32u);
    EXPECT_EQ(bitmap.ColoursUsed(), 16u);
    EXPECT_EQ(size, bitmap.ExpectedSize());
}

TEST(Bitmaps, BitmapOneHasTheVgaPalette) {
    std::size_t size = 0;
    const PackedBitmap bitmap(FindBitmap(1, &size), size);
    const Rgb vga[16] = {
        {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
        {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
        {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
        {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
    };
    for (std::uint32_t i = 0; i < 16; ++i) EXPECT_EQ(bitmap.Colour(i), vga[i]) << "colour " << i;
}

TEST(Bitmaps, BitmapOneIsACheckerboardFromTheTopLeft) {
    std::size_t size = 0;
    const PackedBitmap bitmap(FindBitmap(1, &size), size);
    EXPECT_EQ(bitmap.Pixel(0, 0), kDarkGrey);
    EXPECT_EQ(bitmap.Pixel(1, 0), kWhite);
    EXPECT_EQ(bitmap.Pixel(0, 7), kWhite);  // 0 + 7 is odd: the rows are not upside down
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(bitmap.Pixel(x, y), (x + y) % 2 == 0 ? kDarkGrey : kWhite) << x << "," << y;
        }
    }
}

TEST(Bitmaps, OtherNumbersHaveNoBitmap) {
    for (unsigned id : {0u, 2u, 100u}) {
        // Starts at a value other than 0, so the check below shows that FindBitmap wrote it.
        std::size_t size = 99;
        EXPECT_EQ(FindBitmap(id, &size), nullptr) << id;
        EXPECT_EQ(size, 0u) << id;
    }
}

}  // namespace
