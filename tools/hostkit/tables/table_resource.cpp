// resource: a plug-in's string and dialog resources (plugin_resources.h).
#include "hostkit/path_rules.h"
#include "hostkit/tables/service.h"
#include "hostkit/tables/tables.h"

namespace hostkit::detail::resource_functions {

// Turns a plug-in's folder into a resources handle and answers string lookups from it. Load reads
// the folder for the language set in the host's options, and the dialog functions take their
// layouts from the same handle's content. GetString works on that content without going back to
// the folder, so the handle has to stay until the last lookup and then go to Free.
std::string ResourcesName(const KfResources* resources) {
  return DescribeHandle(*CurrentHost(), resources);
}

KfResources* KF_CDECL Load(const KfPath* folder) {
  return Serve<KfResources*>(
      Fn::resource_Load, [&] { return std::vector<std::string>{Describe(*CurrentHost(), folder)}; },
      [&](HostState& host) -> KfResources* {
        const std::string text = Live(host, folder).text;
        LoadedResources loaded = LoadPluginResources(paths::ToFileSystem(text), host.options.language);
        // A load without a result answers null and creates no handle, so there is nothing to free.
        if (!loaded.resources) return nullptr;
        // The content is moved into the new value by the initializer, so `loaded` must not be read
        // for it afterwards.
        return NewValue<KfResources>(
            host, [&](KfResources& value) { value.content = std::move(*loaded.resources); });
      },
      [](KfResources* resources) {
        return resources == nullptr ? std::string("NULL") : ResourcesName(resources);
      });
}

void KF_CDECL Free(KfResources* resources) {
  Serve<void>(
      Fn::resource_Free, [&] { return std::vector<std::string>{ResourcesName(resources)}; },
      [&](HostState& host) { DeleteValue(host, resources); },
      [] { return std::string(); });
}

KfBool KF_CDECL GetString(const KfResources* resources, int32_t id, KfString* out) {
  return Serve<KfBool>(
      Fn::resource_GetString,
      [&] {
        return std::vector<std::string>{ResourcesName(resources), Number(id),
                                        DescribeHandle(*CurrentHost(), out)};
      },
      [&](HostState& host) -> KfBool {
        const auto& strings = Live(host, resources).content.strings;
        KfString& text = Live(host, out);
        auto found = strings.find(id);
        // An unknown id empties `out`, so no text from an earlier lookup remains. A string stored
        // as empty gives the same text but answers TRUE, and only the answer tells the two apart.
        text.text = found != strings.end() ? found->second : std::string();
        return found != strings.end();
      },
      Bool);
}

}  // namespace hostkit::detail::resource_functions
