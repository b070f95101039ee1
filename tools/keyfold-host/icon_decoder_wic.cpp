// The icon decoder on Windows, with the Windows Imaging Component, which
// every Windows has; it reads TIFF among other formats, so the container is
// checked to be TIFF, as libtiff would refuse anything else.
#include "keyfold-host/icon_decoder.h"

#include "hostkit/windows_headers.h"
#include <wincodec.h>

#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

namespace keyfold_host {
namespace {

// An owned COM interface pointer, released once.
template <typename T>
class Com {
 public:
  Com() = default;
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  ~Com() {
    if (p_) p_->Release();
  }
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  T** out() { return &p_; }

 private:
  T* p_ = nullptr;
};

// COM is entered for the decode and left after it, unless the thread was in
// COM already (in whatever apartment), which is then left as it was.
class ComScope {
 public:
  ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  ~ComScope() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  bool Usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }
  HRESULT Result() const { return result_; }

 private:
  HRESULT result_;
};

std::string Hex(HRESULT result) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(result));
  return text;
}

}  // namespace

bool DecodeIcon(const std::filesystem::path& file, std::string* why, IconImage* image) {
  auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return fail("no such file");

  const ComScope com;
  if (!com.Usable()) return fail("COM cannot start (" + Hex(com.Result()) + ")");
  Com<IWICImagingFactory> factory;
  HRESULT result = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out()));
  if (FAILED(result)) return fail("the Windows Imaging Component is not available (" + Hex(result) + ")");

  Com<IWICBitmapDecoder> decoder;
  result = factory->CreateDecoderFromFilename(file.c_str(), nullptr, GENERIC_READ,
                                              WICDecodeMetadataCacheOnDemand, decoder.out());
  if (FAILED(result)) return fail("not an image file (" + Hex(result) + ")");
  GUID container{};
  if (FAILED(decoder->GetContainerFormat(&container)) ||
      !IsEqualGUID(container, GUID_ContainerFormatTiff)) {
    return fail("not a TIFF file");
  }

  Com<IWICBitmapFrameDecode> frame;
  result = decoder->GetFrame(0, frame.out());
  if (FAILED(result)) return fail("the file holds no image (" + Hex(result) + ")");
  UINT width = 0, height = 0;
  if (FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0) {
    return fail("the image has no size");
  }
  if (width > kMaxIconSide || height > kMaxIconSide) return fail("the image is too large for an icon");

  // Converting to 32-bit BGRA and copying every pixel out makes the decoder
  // read all of the image data, so a file cut short or spoiled past its
  // header fails here, not when the icon is first drawn.
  Com<IWICBitmapSource> pixels;
  result = WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.get(), pixels.out());
  if (FAILED(result)) return fail("the image data cannot be decoded (" + Hex(result) + ")");
  const UINT stride = width * 4;
  std::vector<std::uint8_t> buffer(std::size_t(stride) * height);
  result = pixels->CopyPixels(nullptr, stride, static_cast<UINT>(buffer.size()), buffer.data());
  if (FAILED(result)) return fail("the image data cannot be decoded (" + Hex(result) + ")");
  if (image) *image = IconImage{width, height, std::move(buffer)};
  return true;
}

}  // namespace keyfold_host
