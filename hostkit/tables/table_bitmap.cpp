// bitmap: images, decoded by the host's icon decoder (HostOptions).
#include "hostkit/path_rules.h"
#include "hostkit/tables/service.h"
#include "hostkit/tables/tables.h"
#include "hostkit/tiff_header.h"

namespace hostkit::detail {
namespace {

constexpr ValueKind kBitmap = ValueKind::kBitmap;

// Needs a current host; Serve calls its argument and answer functions only after finding one.
std::string BitmapName(const KfBitmap* bitmap) { return Describe(*CurrentHost(), kBitmap, bitmap); }

KfBitmap* KF_CDECL Create() {
  return Serve<KfBitmap*>(
      "bitmap.Create", CallKind::kService, [] { return std::vector<std::string>{}; },
      [](HostState& host) { return NewValue<KfBitmap>(host, kBitmap); },
      [](KfBitmap* bitmap) { return bitmap == nullptr ? std::string("NULL") : BitmapName(bitmap); });
}

// Null is ignored without a report; a handle that is not live is reported as a problem and nothing
// is deleted.
void KF_CDECL Destroy(KfBitmap* bitmap) {
  Serve<void>(
      "bitmap.Destroy", CallKind::kService, [&] { return std::vector<std::string>{BitmapName(bitmap)}; },
      [&](HostState& host) { DeleteValue(host, kBitmap, bitmap); }, [] { return std::string(); });
}

KfBool KF_CDECL LoadFile(KfBitmap* bitmap, const KfPath* file) {
  return Serve<KfBool>(
      "bitmap.LoadFile", CallKind::kService,
      [&] { return std::vector<std::string>{BitmapName(bitmap), Describe(*CurrentHost(), file)}; },
      [&](HostState& host) -> KfBool {
        // The path is checked before the bitmap, so with two bad handles the report names the
        // path.
        const auto image = paths::ToFileSystem(Live(host, ValueKind::kPath, file).text);
        KfBitmap& target = Live(host, kBitmap, bitmap);
        // Overwritten by each completed load, so a failed one also clears an earlier success.
        // Without a decoder only the look of the file as a TIFF decides.
        target.loaded = host.options.iconDecoder ? host.options.iconDecoder(image)
                                                 : LooksLikeTiffFile(image);
        return target.loaded;
      },
      Bool);
}

// Filled by position: the order must be that of the members of KfBitmapTable.
const KfBitmapTable kTable = {Create, Destroy, LoadFile};

}  // namespace

const KfBitmapTable* BitmapTable() { return &kTable; }

}  // namespace hostkit::detail
