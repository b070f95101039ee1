/*
 * Copies the part of the screen inside a rectangle into a 32-bit bitmap, encodes it as a PNG in
 * memory through the Windows Imaging Component and hands the finished bytes to the host's file
 * writer. The refusal test comes first in both entry points, so WriteScreenshot asks it before it
 * touches the screen and again, through WriteScreenshotFile, just before the write. The first
 * stage that fails leaves its reason in `why` and ends the work. Since the picture is complete in
 * memory before the write, a failed copy or encoding leaves the target file as it was.
 */
#include "keyfold-host/window/screenshot.h"

#include <wincodec.h>
#include <wrl/client.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>
#include <system_error>

#include "command/windows_device_names.h"
#include "hostkit/file_writer.h"
#include "hostkit/path_rules.h"
#include "keyfold-host/output_files.h"
#include "keyfold-host/platform.h"

namespace keyfold_host {
namespace {

using Microsoft::WRL::ComPtr;

// The code follows the text as at least eight hex digits: E_UNEXPECTED ends it with
// "(0x8000ffff)".
std::string Failed(const char* what, HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(result));
  return std::string(what) + " (" + code + ")";
}

// A device context and bitmap of the screen's pixels, given back at the end.
struct ScreenCopy {
  HDC screen = nullptr;
  HDC memory = nullptr;
  HBITMAP bitmap = nullptr;
  void* bits = nullptr;
  // The memory context goes first, because a bitmap cannot be deleted while it is selected into
  // one. Each handle is tested, so a copy that failed halfway gives back just what it got. `bits`
  // belongs to the bitmap and must not be read after this.
  ~ScreenCopy() {
    if (memory) DeleteDC(memory);
    if (bitmap) DeleteObject(bitmap);
    if (screen) ReleaseDC(nullptr, screen);
  }
};

}  // namespace

namespace {

std::optional<std::string> WhyRefused(const std::filesystem::path& file, const HostFiles& owned) {
  if (auto refused = WhyNotAnOutputFile("the screenshot", file, owned)) return refused;
  std::error_code error;
  // The link itself is looked at, not its target. A status that cannot be read counts as not
  // existing, and a name that does not exist yet passes this test.
  const std::filesystem::file_status status = std::filesystem::symlink_status(file, error);
  const auto found = FindFile(file);
  if ((std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
       !std::filesystem::is_symlink(status)) ||
      (found && found->kind == FoundFile::Kind::kOther) ||
      keyfold::NamesWindowsDevice(hostkit::paths::FromFileSystem(file.filename()))) {
    return "the screenshot " + hostkit::paths::FromFileSystem(file) + " is not a regular file";
  }
  return std::nullopt;
}

}  // namespace

ScreenshotOutcome WriteScreenshotFile(const std::filesystem::path& file, std::string_view png, const HostFiles& owned,
                                      std::string& why) {
  if (const auto refused = WhyRefused(file, owned)) {
    why = *refused;
    return ScreenshotOutcome::kRefused;
  }
  const hostkit::WriteOutcome written = hostkit::WriteWholeFile(file, png, hostkit::ExistingTarget::kReplace);
  if (!written.written) {
    why = written.error.message();
    return ScreenshotOutcome::kFailed;
  }
  return ScreenshotOutcome::kWritten;
}

namespace {

// The screen's pixels in `area` into `copy`, 32 bits each from the top row
// down; false when the screen cannot be read (GetLastError says why).
bool CopyScreen(const RECT& area, ScreenCopy& copy) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  copy.screen = GetDC(nullptr);
  copy.memory = copy.screen ? CreateCompatibleDC(copy.screen) : nullptr;
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -height;  // rows from the top
  format.bmiHeader.biPlanes = 1;
  // At 32 bits a pixel a row is exactly width * 4 bytes with no padding, which is the stride
  // EncodePng reckons with.
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  if (copy.memory) copy.bitmap = CreateDIBSection(copy.screen, &format, DIB_RGB_COLORS, &copy.bits, nullptr, 0);
  // CAPTUREBLT takes in the layered windows lying over the area too.
  if (!copy.bitmap || !SelectObject(copy.memory, copy.bitmap) ||
      !BitBlt(copy.memory, 0, 0, width, height, copy.screen, area.left, area.top, SRCCOPY | CAPTUREBLT)) {
    return false;
  }
  // GDI may still hold calls in its batch; they must be done before `bits` is read directly.
  GdiFlush();
  return true;
}

// `width` by `height` pixels of `bits` (as CopyScreen leaves them) as the
// bytes of a PNG file in `png`; why not, when they cannot be encoded.
std::optional<std::string> EncodePng(void* bits, int width, int height, std::string& png) {
  ComPtr<IWICImagingFactory> factory;
  HRESULT result = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_PPV_ARGS(factory.GetAddressOf()));
  // Returned on its own, because the steps below call through the factory.
  if (FAILED(result)) return Failed("the Windows Imaging Component is not available", result);
  // For 640 by 480 pixels the stride is 2560 bytes and the buffer 1228800.
  const UINT stride = UINT(width) * 4;
  ComPtr<IWICBitmap> pixels;
  // From here each step runs only while `result` is a success, so the first failure is carried
  // down to the one test before the bytes are copied, and `png` is left untouched. The BGR format
  // ignores the fourth byte of a pixel, which a screen copy does not fill with a usable alpha.
  result = factory->CreateBitmapFromMemory(UINT(width), UINT(height), GUID_WICPixelFormat32bppBGR, stride,
                                           stride * UINT(height), static_cast<BYTE*>(bits), pixels.GetAddressOf());
  ComPtr<IWICBitmapSource> opaque;
  // PNG has no 32-bit format without alpha: three bytes a pixel.
  if (SUCCEEDED(result)) result = WICConvertBitmapSource(GUID_WICPixelFormat24bppBGR, pixels.Get(), opaque.GetAddressOf());
  ComPtr<IStream> stream;
  // TRUE makes the stream free its memory when it is released, so the handle fetched from it below
  // is borrowed and must not be freed here.
  if (SUCCEEDED(result)) result = CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf());
  ComPtr<IWICBitmapEncoder> encoder;
  if (SUCCEEDED(result)) result = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.GetAddressOf());
  if (SUCCEEDED(result)) result = encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache);
  ComPtr<IWICBitmapFrameEncode> frame;
  if (SUCCEEDED(result)) result = encoder->CreateNewFrame(frame.GetAddressOf(), nullptr);
  if (SUCCEEDED(result)) result = frame->Initialize(nullptr);
  if (SUCCEEDED(result)) result = frame->SetSize(UINT(width), UINT(height));
  WICPixelFormatGUID pixelFormat = GUID_WICPixelFormat24bppBGR;
  if (SUCCEEDED(result)) result = frame->SetPixelFormat(&pixelFormat);
  // SetPixelFormat may answer with another format that the encoder prefers; that counts as a
  // failure.
  if (SUCCEEDED(result) && !IsEqualGUID(pixelFormat, GUID_WICPixelFormat24bppBGR)) result = E_UNEXPECTED;
  if (SUCCEEDED(result)) result = frame->WriteSource(opaque.Get(), nullptr);
  // The frame is committed before the encoder; the stream holds a whole PNG after both.
  if (SUCCEEDED(result)) result = frame->Commit();
  if (SUCCEEDED(result)) result = encoder->Commit();
  HGLOBAL memory = nullptr;
  if (SUCCEEDED(result)) result = GetHGlobalFromStream(stream.Get(), &memory);
  STATSTG size{};
  // The length comes from the stream, because the memory block behind it can be larger than what
  // was written.
  if (SUCCEEDED(result)) result = stream->Stat(&size, STATFLAG_NONAME);
  if (FAILED(result)) return Failed("the picture cannot be encoded as PNG", result);
  const void* bytes = GlobalLock(memory);
  png.assign(static_cast<const char*>(bytes), std::size_t(size.cbSize.QuadPart));
  GlobalUnlock(memory);
  return std::nullopt;
}

}  // namespace

ScreenshotOutcome WriteScreenshot(const RECT& requested, const std::filesystem::path& file, const HostFiles& owned,
                                  std::string& why) {
  auto fail = [&](std::string reason) {
    why = std::move(reason);
    return ScreenshotOutcome::kFailed;
  };
  // Refused before the screen is read at all.
  if (const auto refused = WhyRefused(file, owned)) {
    why = *refused;
    return ScreenshotOutcome::kRefused;
  }
  // The primary monitor, whose top left is (0, 0). A request from -100 to 540 across is cut to 0
  // to 540; an empty intersection ends here, so the width and height used below are above zero.
  RECT screenArea{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT area{};
  if (!IntersectRect(&area, &requested, &screenArea)) return fail("the window is not on the screen");
  ScreenCopy copy;
  // `copy` is still alive here, so its releasing calls cannot change the error code before it is
  // read.
  if (!CopyScreen(area, copy)) return fail("the screen cannot be read (error " + std::to_string(GetLastError()) + ")");
  std::string png;
  if (auto unencoded = EncodePng(copy.bits, area.right - area.left, area.bottom - area.top, png)) {
    return fail(std::move(*unencoded));
  }
  return WriteScreenshotFile(file, png, owned, why);
}

}  // namespace keyfold_host
