// The menu chosen as a person chooses it, and pictures of windows as the screen shows them.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "win/testing.h"
#include "win/win.h"
#include "win/win32/backend.h"
#include "win/win32/testing/picture.h"

namespace win::testing {

namespace {

// Copies windows off the screen and writes them as PNG without an image library, and picks menu
// items by message. A picture starts in TakePicture, which hands the window's screen rectangle to
// CopyPixels; SavePicture splits the pixels into colour bytes, and Png wraps them in checksummed
// chunks. A failed capture travels on as an empty Picture, which SavePicture refuses.
// ChooseMenuItem stands apart from that path.
std::uint32_t Crc(const unsigned char* data, std::size_t size, std::uint32_t crc = 0) {
    // Inverted on the way in and out, so an earlier result can be passed as `crc` to go on with
    // more data; no data at all gives 0 from the default.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The subtraction makes a mask of all ones when the low bit is set and of zeros otherwise,
        // so the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
    // Highest byte first, as PNG wants its numbers: 320 goes out as 00 00 01 40.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

void Chunk(std::vector<unsigned char>& out, const char* type,
           const std::vector<unsigned char>& data) {
    // The length counts the data alone, while the checksum below covers the four type letters too.
    Put32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, Crc(body.data(), body.size()));
}

// An RGB picture as PNG, its rows kept uncompressed (stored deflate blocks).
std::vector<unsigned char> Png(int width, int height, const std::vector<unsigned char>& rgb) {
    std::vector<unsigned char> raw;
    for (int y = 0; y < height; ++y) {
        // Each row opens with its filter byte, 0 for none: 2 by 3 pixels make 3 * (1 + 6) = 21
        // bytes.
        raw.push_back(0);
        const auto row = rgb.begin() + static_cast<std::ptrdiff_t>(y) * width * 3;
        raw.insert(raw.end(), row, row + width * 3);
    }
    std::vector<unsigned char> z{0x78, 0x01};
    // Adler-32 of the rows before they are cut into blocks. Both sums stay below 65521, so they
    // fit the two halves of one 32-bit number.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    for (std::size_t at = 0;;) {
        // A stored block's length has 16 bits: 70000 bytes become a block of 65535 and a last one
        // of 4465. Empty input still gives one last block.
        const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        // Length, then its complement, low byte first, unlike PNG's own numbers: 4465 is 71 11,
        // then 8E EE.
        z.push_back(static_cast<unsigned char>(n));
        z.push_back(static_cast<unsigned char>(n >> 8));
        z.push_back(static_cast<unsigned char>(~n));
        z.push_back(static_cast<unsigned char>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
        if (last) break;
    }
    Put32(z, (b << 16) | a);
    std::vector<unsigned char> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

}  // namespace

Picture CopyPixels(::HDC dc, int x, int y, int width, int height) {
    Picture shot;
    if (width <= 0 || height <= 0) return shot;
    ::HDC memory = ::CreateCompatibleDC(dc);
    ::BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel the rows need no padding, so the bits can be read as one run of width *
    // height values.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    ::HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
        ::HGDIOBJ old = ::SelectObject(memory, bitmap);
        if (::BitBlt(memory, 0, 0, width, height, dc, x, y, SRCCOPY)) {
            ::GdiFlush();
            const auto* bgrx = static_cast<const DWORD*>(bits);
            // The size is set only once the copy has succeeded; the flush before it makes sure GDI
            // has finished writing the bits read here.
            shot.width = width;
            shot.height = height;
            shot.pixels.assign(bgrx, bgrx + static_cast<std::size_t>(width) * height);
            // The top byte carries no colour; cleared, a pixel is plain 0xRRGGBB and compares as
            // such.
            for (DWORD& p : shot.pixels) p &= 0xFFFFFFu;
        }
        ::SelectObject(memory, old);
    }
    // The bits go with the bitmap, so the pixels were copied out before this, and the bitmap was
    // deselected first.
    if (bitmap) ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    return shot;
}

Picture TakePicture(::HWND real) {
    ::RECT frame{};
    if (!real || !::GetWindowRect(real, &frame)) return Picture{};
    ::HDC screen = ::GetDC(nullptr);
    // The source is the screen itself, so whatever covers the window is in the picture too.
    Picture shot = CopyPixels(screen, frame.left, frame.top, frame.right - frame.left,
                              frame.bottom - frame.top);
    ::ReleaseDC(nullptr, screen);
    return shot;
}

bool SavePicture(const Picture& shot, const std::string& path) {
    // Returns before the file is opened, so an existing one is left untouched.
    if (shot.pixels.empty()) return false;
    std::vector<unsigned char> rgb;
    rgb.reserve(shot.pixels.size() * 3);
    for (DWORD p : shot.pixels) {
        rgb.push_back(static_cast<unsigned char>(p >> 16));
        rgb.push_back(static_cast<unsigned char>(p >> 8));
        rgb.push_back(static_cast<unsigned char>(p));
    }
    const std::vector<unsigned char> png = Png(shot.width, shot.height, rgb);
    bool saved = false;
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        saved = std::fwrite(png.data(), 1, png.size(), file) == png.size();
        // The close comes first in the test so that it happens after a short write too; its own
        // failure counts, as buffered bytes may be written only then.
        saved = std::fclose(file) == 0 && saved;
    }
    return saved;
}

bool SaveScreenshot(HWND hwnd, const std::string& path) {
    return SavePicture(TakePicture(win32::RealWindow(hwnd)), path);
}

Picture WindowPicture(HWND hwnd) {
    return TakePicture(win32::RealWindow(hwnd));
}

void ChooseMenuItem(HWND window, UINT id) {
    const HMENU bar = GetMenu(window);
    const UINT state = GetMenuState(bar, id, MF_BYCOMMAND);
    // The menu has no such item: the program is told nothing.
    if (state == static_cast<UINT>(-1)) return;
    // Sent, so that the program has updated its items before the state is read again; the command
    // itself is posted and waits for the queue to run.
    SendMessage(window, WM_INITMENU, static_cast<WORD>(bar), 0);
    // The program may have changed the item when the menu opened.
    if ((GetMenuState(bar, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0)
        PostMessage(window, WM_COMMAND, id, 0);
}

}  // namespace win::testing
