// The functions that paths and texts share (Create, CreateFromText, Copy,
// Destroy, Assign): one implementation for both handle types, which
// table_path.cpp and table_string.cpp put in their tables.
#pragma once

#include "hostkit/tables/internal.h"

#include <string>
#include <vector>

#include "hostkit/tables/service.h"

namespace hostkit::detail {

template <typename T>
struct TextFunctionIds;
template <>
struct TextFunctionIds<KfPath> {
  static constexpr Fn kCreate = Fn::path_Create, kCreateFromText = Fn::path_CreateFromText,
                      kCopy = Fn::path_Copy, kDestroy = Fn::path_Destroy,
                      kAssign = Fn::path_Assign;
};
template <>
struct TextFunctionIds<KfString> {
  static constexpr Fn kCreate = Fn::string_Create, kCreateFromText = Fn::string_CreateFromText,
                      kCopy = Fn::string_Copy, kDestroy = Fn::string_Destroy,
                      kAssign = Fn::string_Assign;
};

template <typename T>
struct TextFunctions {
  using Ids = TextFunctionIds<T>;

  // A handle by its name, e.g. "path#3".
  static std::string Name(const T* value) { return DescribeHandle(*CurrentHost(), value); }
  static std::string NewAnswer(T* value) { return value == nullptr ? "NULL" : Name(value); }
  static std::string None(...) { return std::string(); }

  static T* Create() {
    return Serve<T*>(
        Ids::kCreate, [] { return std::vector<std::string>{}; },
        [](HostState& host) { return NewText<T>(host, {}); }, NewAnswer);
  }

  static T* CreateFromText(const char* text) {
    return Serve<T*>(
        Ids::kCreateFromText,
        [&] { return std::vector<std::string>{text == nullptr ? "NULL" : Quoted(text)}; },
        [&](HostState& host) {
          if (text == nullptr) throw Violation("null text");
          return NewText<T>(host, text);
        },
        NewAnswer);
  }

  static T* Copy(const T* value) {
    // The functions capture the handles by value, here and in the tables: a
    // call that is neither recorded nor refused then keeps them in registers.
    return Serve<T*>(
        Ids::kCopy, [=] { return std::vector<std::string>{Describe(*CurrentHost(), value)}; },
        [=](HostState& host) { return NewText<T>(host, Live(host, value).text); },
        NewAnswer);
  }

  static void Destroy(T* value) {
    Serve<void>(
        Ids::kDestroy, [=] { return std::vector<std::string>{Name(value)}; },
        [=](HostState& host) { DeleteValue(host, value); }, None);
  }

  static void Assign(T* target, const T* source) {
    Serve<void>(
        Ids::kAssign,
        [=] { return std::vector<std::string>{Name(target), Describe(*CurrentHost(), source)}; },
        [=](HostState& host) {
          const std::string& text = Live(host, source).text;
          Live(host, target).text = text;  // safe when both are one value
        },
        None);
  }
};

}  // namespace hostkit::detail
