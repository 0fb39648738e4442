#include "rt/draw/ImageCodec.h"
#include "rt/draw/Prefetch.h"
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <png.h>
#include <jpeglib.h>

namespace rt::draw {

namespace {

// Our pixels are native-endian 0xAARRGGBB words: blue first in memory on a little-endian machine.
constexpr bool LITTLE = std::endian::native == std::endian::little;

[[noreturn]] void fail(const std::string& why) { throw std::runtime_error("cannot decode image: " + why); }

struct DeclaredSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

uint32_t bigEndian(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
    return v;
}

bool isPng(const uint8_t* bytes, size_t size) { return size >= 8 && png_sig_cmp(bytes, 0, 8) == 0; }

bool isJpeg(const uint8_t* bytes, size_t size) { return size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF; }

// IHDR is always the first chunk, right after the signature.
DeclaredSize pngSize(const uint8_t* bytes, size_t size) {
    if (size < 24 || std::memcmp(bytes + 12, "IHDR", 4) != 0) fail("no picture size in the PNG header");
    return {bigEndian(bytes + 16, 4), bigEndian(bytes + 20, 4)};
}

// Start-of-frame markers carry the size; 0xC4, 0xC8 and 0xCC share their range but are tables.
bool isStartOfFrame(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the marker segments up to the first frame header, reading nothing but their lengths.
DeclaredSize jpegSize(const uint8_t* bytes, size_t size) {
    size_t pos = 2;
    while (pos < size) {
        if (bytes[pos] != 0xFF) break;
        while (pos < size && bytes[pos] == 0xFF) ++pos;
        if (pos >= size) break;
        const uint8_t marker = bytes[pos++];
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
        if (marker == 0xD9 || marker == 0xDA || size - pos < 2) break;
        const uint32_t length = bigEndian(bytes + pos, 2);
        if (isStartOfFrame(marker)) {
            if (length < 7 || size - pos < 7) break;
            return {bigEndian(bytes + pos + 5, 2), bigEndian(bytes + pos + 3, 2)};
        }
        if (length < 2) break;
        pos += length;
    }
    fail("no picture size in the JPEG header");
}

bool tooLarge(uint32_t width, uint32_t height) {
    return width > uint32_t(ImageCodec::MAX_SIDE) || height > uint32_t(ImageCodec::MAX_SIDE);
}

std::string tooLargeMessage(uint32_t width, uint32_t height) {
    const std::string most = std::to_string(ImageCodec::MAX_SIDE);
    return std::to_string(width) + " x " + std::to_string(height) + " is larger than " + most + " x " + most;
}

void checkSize(const DeclaredSize& size) {
    if (size.width == 0 || size.height == 0) fail("the picture has no pixels");
    if (tooLarge(size.width, size.height)) fail(tooLargeMessage(size.width, size.height));
}

BitmapData decodePng(const uint8_t* bytes, size_t size) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size)) fail(image.message);
    if (tooLarge(image.width, image.height)) {
        png_image_free(&image);
        fail(tooLargeMessage(image.width, image.height));
    }
    // Sixteen-bit channels are taken as they are stored, not as linear light to be re-encoded.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    image.format = LITTLE ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    BitmapData bitmap(int(image.width), int(image.height), true, 0);
    if (!png_image_finish_read(&image, nullptr, bitmap.pixels(), 0, nullptr)) {
        png_image_free(&image);
        fail(image.message);
    }
    return bitmap;
}

// libjpeg reports errors through a callback that must not return: it jumps back to the decoder
// with the message kept in plain storage, so no C++ object lives across the jump.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings (a picture cut short, a stray byte) leave a usable picture: they are not shown.
void jpegQuiet(j_common_ptr) {}

// Decodes into `bitmap`, which the caller owns so that nothing with a destructor is skipped by
// the jump. Returns false with the message in errors on failure.
bool decodeJpegInto(const uint8_t* bytes, size_t size, BitmapData& bitmap, JpegErrors& errors) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegError;
    errors.manager.output_message = jpegQuiet;
    errors.message[0] = '\0';
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (tooLarge(info.image_width, info.image_height)) {
        std::snprintf(errors.message, sizeof errors.message, "%s",
                      tooLargeMessage(info.image_width, info.image_height).c_str());
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = LITTLE ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_start_decompress(&info);
    bitmap = BitmapData(int(info.output_width), int(info.output_height), false, 0xFF000000);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(bitmap.pixels() + size_t(info.output_scanline) * info.output_width);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

BitmapData decodeJpeg(const uint8_t* bytes, size_t size) {
    BitmapData bitmap;
    JpegErrors errors;
    if (!decodeJpegInto(bytes, size, bitmap, errors)) fail(errors.message);
    return bitmap;
}

}

BitmapData ImageCodec::decodeImage(const uint8_t* bytes, size_t size) {
    if (!bytes || size == 0) fail("no data");
    if (isPng(bytes, size)) {
        checkSize(pngSize(bytes, size));
        return decodePng(bytes, size);
    }
    if (isJpeg(bytes, size)) {
        checkSize(jpegSize(bytes, size));
        return decodeJpeg(bytes, size);
    }
    fail("not a PNG or JPEG picture");
}

BitmapData ImageCodec::decodeImage(const std::vector<uint8_t>& bytes) { return decodeImage(bytes.data(), bytes.size()); }

BitmapData ImageCodec::loadImage(const std::filesystem::path& path) {
    if (auto prefetched = Prefetch::takeImage(path)) return std::move(*prefetched);
    return decodeFile(path);
}

BitmapData ImageCodec::decodeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open image: " + path.string());
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodeImage(bytes);
}

void ImageCodec::savePng(const BitmapData& bitmap, const std::filesystem::path& path) {
    if (bitmap.empty()) throw std::runtime_error("cannot save an empty bitmap");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(bitmap.width());
    image.height = png_uint_32(bitmap.height());
    image.format = LITTLE ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, bitmap.pixels(), 0, nullptr)) {
        throw std::runtime_error("cannot save " + path.string() + ": " + image.message);
    }
}

}
