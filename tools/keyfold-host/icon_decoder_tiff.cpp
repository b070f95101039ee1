// The icon decoder on Linux, with libtiff.
#include "keyfold-host/icon_decoder.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace keyfold_host {
namespace {

// libtiff reports through process-wide handlers; the host decodes on its one
// user-interface thread, so one last message is enough.
thread_local std::string lastTiffError;

// Each call replaces the message before it, so the last error of a decode is the one reported;
// text past 511 characters is cut.
void KeepError(const char* module, const char* format, va_list args) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  lastTiffError = module ? std::string(module) + ": " + text : text;
}

void IgnoreWarning(const char*, const char*, va_list) {}

}  // namespace

bool DecodeIcon(const std::filesystem::path& file, std::string* why, IconImage* image) {
  auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  // With an error code the check does not throw: a folder, or a path that cannot be examined, is
  // refused like a missing file.
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return fail("no such file");

  const TIFFErrorHandler previousError = TIFFSetErrorHandler(KeepError);
  const TIFFErrorHandler previousWarning = TIFFSetWarningHandler(IgnoreWarning);
  // Declared before `tiff`, so destroyed after it: TIFFClose still runs under these handlers, and
  // every return below puts the earlier ones back.
  struct Restore {
    TIFFErrorHandler error, warning;
    ~Restore() {
      TIFFSetErrorHandler(error);
      TIFFSetWarningHandler(warning);
    }
  } restore{previousError, previousWarning};
  // Otherwise a message left by an earlier decode could be given as this file's reason.
  lastTiffError.clear();

  std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(file.c_str(), "r"), TIFFClose);
  if (!tiff) return fail(lastTiffError.empty() ? "not a TIFF file" : lastTiffError);

  std::uint32_t width = 0, height = 0;
  if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) ||
      !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height) || width == 0 || height == 0) {
    return fail("the image has no size");
  }
  // Checked before the allocation, which this holds to 4096 * 4096 * 4 bytes, 64 MiB.
  if (width > kMaxIconSide || height > kMaxIconSide) return fail("the image is too large for an icon");

  std::vector<std::uint32_t> pixels(std::size_t(width) * height);
  // The final 1 makes libtiff stop at the first error and fail, so a file cut short is not taken
  // as a partial image.
  if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, pixels.data(), ORIENTATION_TOPLEFT, 1)) {
    return fail(lastTiffError.empty() ? "the image data cannot be decoded" : lastTiffError);
  }
  if (image) {
    // libtiff packs red in the lowest byte of each pixel.
    IconImage decoded{width, height, std::vector<std::uint8_t>(pixels.size() * 4)};
    // A pixel of 0x80332211 becomes the bytes 33 22 11 80.
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      decoded.bgra[4 * i] = std::uint8_t(TIFFGetB(pixels[i]));
      decoded.bgra[4 * i + 1] = std::uint8_t(TIFFGetG(pixels[i]));
      decoded.bgra[4 * i + 2] = std::uint8_t(TIFFGetR(pixels[i]));
      decoded.bgra[4 * i + 3] = std::uint8_t(TIFFGetA(pixels[i]));
    }
    *image = std::move(decoded);
  }
  return true;
}

}  // namespace keyfold_host
