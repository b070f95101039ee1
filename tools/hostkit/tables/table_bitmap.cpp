// bitmap: images, decoded by the host's icon decoder (HostOptions).
#include "hostkit/path_rules.h"
#include "hostkit/tables/service.h"
#include "hostkit/tables/tables.h"
#include "hostkit/tiff_header.h"

namespace hostkit::detail::bitmap_functions {

// Keeps for a bitmap handle only the verdict on whether its image could be read; no pixels are
// stored here. Each function hands Serve the texts of its arguments, a body that works on the
// HostState, and a formatter for the answer. LoadFile sets `loaded`, which the registration of a
// command later reads to decide whether the command has an icon.
std::string BitmapName(const KfBitmap* bitmap) { return DescribeHandle(*CurrentHost(), bitmap); }

KfBitmap* KF_CDECL Create() {
  return Serve<KfBitmap*>(
      Fn::bitmap_Create, [] { return std::vector<std::string>{}; },
      [](HostState& host) { return NewValue<KfBitmap>(host); },
      [](KfBitmap* bitmap) { return bitmap == nullptr ? std::string("NULL") : BitmapName(bitmap); });
}

void KF_CDECL Destroy(KfBitmap* bitmap) {
  Serve<void>(
      Fn::bitmap_Destroy, [&] { return std::vector<std::string>{BitmapName(bitmap)}; },
      [&](HostState& host) { DeleteValue(host, bitmap); }, [] { return std::string(); });
}

KfBool KF_CDECL LoadFile(KfBitmap* bitmap, const KfPath* file) {
  return Serve<KfBool>(
      Fn::bitmap_LoadFile,
      [&] { return std::vector<std::string>{BitmapName(bitmap), Describe(*CurrentHost(), file)}; },
      [&](HostState& host) -> KfBool {
        const auto image = paths::ToFileSystem(Live(host, file).text);
        KfBitmap& target = Live(host, bitmap);
        // Without an iconDecoder in the options, LooksLikeTiffFile decides alone. The verdict
        // replaces the former one, so a refused image after an accepted one leaves the bitmap
        // unloaded.
        target.loaded = host.options.iconDecoder ? host.options.iconDecoder(image)
                                                 : LooksLikeTiffFile(image);
        return target.loaded;
      },
      Bool);
}

}  // namespace hostkit::detail::bitmap_functions
