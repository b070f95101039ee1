/*
 * Loads the plug-in library, finds its writable segments in memory and copies their bytes, so that
 * they can be written back later. The constructor gets the load address from the link map, and
 * Collect uses it to pick the library out of all loaded objects. What the loader has locked
 * read-only is cut out of the copy, because writing there in Restore would crash. The destructor
 * drops the reference that keeps the saved addresses valid.
 */
#include "tests/fuzz/plugin_image.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace keyfold_fuzz {

namespace {

struct Segments {
  std::uintptr_t base = 0;
  bool found = false;
  // Writable segments, [start, end).
  std::vector<std::pair<std::uintptr_t, std::uintptr_t>> writable;
  // Made read-only by the loader after relocation; never written again.
  std::uintptr_t relroStart = 0;
  std::uintptr_t relroEnd = 0;
};

// Called by dl_iterate_phdr once per loaded object: 0 moves on to the next, 1 ends the walk once
// the library is found.
int Collect(dl_phdr_info* info, size_t, void* data) {
  auto* segments = static_cast<Segments*>(data);
  if (info->dlpi_addr != segments->base) return 0;
  segments->found = true;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    const std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
    if (header.p_type == PT_LOAD && (header.p_flags & PF_W) != 0) {
      segments->writable.emplace_back(start, start + header.p_memsz);
    } else if (header.p_type == PT_GNU_RELRO) {
      segments->relroStart = start;
      segments->relroEnd = start + header.p_memsz;
    }
  }
  return 1;
}

// The library's data holds the sanitizer's poisoned gaps between its
// globals; the copy goes over them byte by byte, unchecked.
__attribute__((no_sanitize("address", "undefined"))) void CopyRaw(unsigned char* to, const unsigned char* from,
                                                                  std::size_t size) {
  // The volatile write keeps the compiler from turning the loop into a memcpy call, which the
  // address sanitizer would check.
  for (std::size_t i = 0; i < size; ++i) static_cast<volatile unsigned char*>(to)[i] = from[i];
}

}  // namespace

PluginImage::PluginImage(const std::filesystem::path& library) {
  handle_ = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) throw std::runtime_error(std::string("cannot load the plug-in: ") + dlerror());
  link_map* map = nullptr;
  if (dlinfo(handle_, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) {
    throw std::runtime_error("cannot find the plug-in's link map");
  }
  Segments segments;
  segments.base = map->l_addr;
  dl_iterate_phdr(&Collect, &segments);
  if (!segments.found) throw std::runtime_error("cannot find the plug-in's segments");

  // The loader protects the relocated part page by page, rounding both ends
  // down to a page.
  const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t lockedStart = segments.relroStart & ~(page - 1);
  const std::uintptr_t lockedEnd = segments.relroEnd & ~(page - 1);
  for (auto [start, end] : segments.writable) {
    auto keep = [&](std::uintptr_t from, std::uintptr_t to) {
      if (from >= to) return;
      Range range;
      range.start = from;
      range.bytes.resize(to - from);
      CopyRaw(range.bytes.data(), reinterpret_cast<const unsigned char*>(from), range.bytes.size());
      ranges_.push_back(std::move(range));
    };
    // Keeps the parts before and after the locked pages. With a segment 0x3d00 to 0x5200 and
    // locked pages 0x3000 to 0x5000, this call is empty and the next keeps 0x5000 to 0x5200.
    // Without a relro header both bounds are 0 and the next call keeps the whole segment.
    keep(start, std::min(end, std::max(start, lockedStart)));
    keep(std::max(start, lockedEnd), end);
  }
}

PluginImage::~PluginImage() {
  if (handle_ != nullptr) dlclose(handle_);
}

void PluginImage::Restore() const {
  for (const Range& range : ranges_) {
    CopyRaw(reinterpret_cast<unsigned char*>(range.start), range.bytes.data(), range.bytes.size());
  }
}

}  // namespace keyfold_fuzz
