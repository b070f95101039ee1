// browser: the folder iterator, over a listing taken when it starts.
#include "hostkit/path_rules.h"
#include "hostkit/tables/folder_listing.h"
#include "hostkit/tables/service.h"
#include "hostkit/tables/tables.h"

namespace hostkit::detail::browser_functions {

// Walks the entries of a folder with a cursor over a listing that Init stores in the browser. Init
// leaves the cursor before the first entry, so Next has to answer TRUE before the queries have an
// entry to describe. Next and the queries work on the stored listing, which Init alone fills.
std::string BrowserName(const KfBrowser* browser) {
  return DescribeHandle(*CurrentHost(), browser);
}

std::vector<std::string> Only(const KfBrowser* browser) { return {BrowserName(browser)}; }

// The ellipsis also accepts a call without arguments, so this fits as the formatter of a function
// that returns nothing.
std::string None(...) { return std::string(); }

KfBrowser* KF_CDECL Create() {
  return Serve<KfBrowser*>(
      Fn::browser_Create, [] { return std::vector<std::string>{}; },
      [](HostState& host) { return NewValue<KfBrowser>(host); },
      [](KfBrowser* browser) { return browser == nullptr ? std::string("NULL") : BrowserName(browser); });
}

void KF_CDECL Destroy(KfBrowser* browser) {
  Serve<void>(
      Fn::browser_Destroy, [&] { return Only(browser); },
      [&](HostState& host) { DeleteValue(host, browser); }, None);
}

KfBool KF_CDECL Init(KfBrowser* browser, const KfPath* folder, int32_t flags) {
  return Serve<KfBool>(
      Fn::browser_Init,
      [&] {
        return std::vector<std::string>{BrowserName(browser), Describe(*CurrentHost(), folder),
                                        Number(flags)};
      },
      [&](HostState& host) -> KfBool {
        const std::string& text = Live(host, folder).text;
        KfBrowser& iterator = Live(host, browser);
        // A browser can be started again on another folder. With `next` still at 5 from an earlier
        // walk, the new listing would begin at its sixth entry; with `onEntry` still set, the
        // queries could answer before the first Next.
        iterator.next = 0;
        iterator.onEntry = false;
        try {
          return ListFolder(paths::ToFileSystem(text), host.options, iterator.names, iterator.entries);
        } catch (...) {
          // Out of memory half-way: list nothing rather than part.
          iterator.names.clear();
          // Names and entries go together, as an entry's name is looked up through the browser.
          // With both empty, the next call of Next compares 0 < 0 and answers FALSE.
          iterator.entries.clear();
          throw;
        }
      },
      Bool);
}

KfBool KF_CDECL Next(KfBrowser* browser) {
  return Serve<KfBool>(
      Fn::browser_Next, [=] { return Only(browser); },
      [=](HostState& host) -> KfBool {
        KfBrowser& iterator = Live(host, browser);
        // With two entries the calls go 0 < 2 (TRUE, next becomes 1), 1 < 2 (TRUE, next becomes
        // 2), 2 < 2 (FALSE, next stays 2). Further calls stay FALSE, and after a TRUE answer
        // `next` is already one past the entry reached.
        iterator.onEntry = iterator.next < iterator.entries.size();
        if (iterator.onEntry) ++iterator.next;
        return iterator.onEntry;
      },
      Bool);
}

KfBool KF_CDECL IsFolder(const KfBrowser* browser) {
  return Serve<KfBool>(
      Fn::browser_IsFolder, [=] { return Only(browser); },
      [=](HostState& host) -> KfBool {
        const KfBrowser::Entry* entry = Live(host, browser).Current();
        // FALSE stands both for an entry that is no folder and for having no entry at all; only
        // the answer of Next tells the two apart.
        return entry != nullptr && entry->folder;
      },
      Bool);
}

KfBool KF_CDECL IsHidden(const KfBrowser* browser) {
  return Serve<KfBool>(
      Fn::browser_IsHidden, [=] { return Only(browser); },
      [=](HostState& host) -> KfBool {
        const KfBrowser::Entry* entry = Live(host, browser).Current();
        return entry != nullptr && entry->hidden;
      },
      Bool);
}

// Packages (folders shown as one file) exist on macOS alone; this host
// shows the ones HostOptions::isPackage names.
KfBool KF_CDECL IsPackage(const KfBrowser* browser) {
  return Serve<KfBool>(
      Fn::browser_IsPackage, [=] { return Only(browser); },
      [=](HostState& host) -> KfBool {
        const KfBrowser::Entry* entry = Live(host, browser).Current();
        return entry != nullptr && entry->package;
      },
      Bool);
}

KfBool KF_CDECL GetFileName(const KfBrowser* browser, KfPath* out) {
  return Serve<KfBool>(
      Fn::browser_GetFileName,
      [=] {
        return std::vector<std::string>{BrowserName(browser),
                                        DescribeHandle(*CurrentHost(), out)};
      },
      [=](HostState& host) -> KfBool {
        const KfBrowser& iterator = Live(host, browser);
        const KfBrowser::Entry* entry = iterator.Current();
        // `out` is looked up before the entry is tested, so an unusable handle is reported even
        // when there is no entry to name.
        std::string& target = Live(host, out).text;
        // Without an entry `out` keeps its former text, so a caller has to look at the answer
        // before using it.
        if (entry == nullptr) return 0;
        SetText(target, iterator.Name(*entry));
        return 1;
      },
      // TRUE only from a call that succeeded, so `out` is live then.
      [=](KfBool named) { return named != 0 ? "= " + Quoted(out->text) : Bool(named); });
}

}  // namespace hostkit::detail::browser_functions
