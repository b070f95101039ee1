#include "hostkit/tables/service.h"

#include <new>

namespace hostkit::detail {

std::string HandleName(ValueKind kind, int64_t serial) {
  return std::string(ValueKindName(kind)) + "#" + std::to_string(serial);
}

void ThrowNotLive(ValueKind kind, const void* value) {
  if (value == nullptr) throw Violation(std::string("null ") + ValueKindName(kind) + " handle");
  throw Violation(std::string("handle is not a live ") + ValueKindName(kind));
}

void RecordedCall::Open(const char* name, CallRecord::Direction direction,
                        const std::vector<std::string>& args) {
  CallRecord record;
  record.direction = direction;
  record.name = name;
  record.args = args;
  index_ = host_.calls.Begin(std::move(record));
}

// Only reached unfinished when the call was left by an exception.
void RecordedCall::Abandon() { host_.calls.Finish(*index_, "(failed)"); }

void RecordedCall::Refused() { refused_ = true; }

void RecordedCall::Finish(std::string answer) {
  if (!index_) return;
  host_.calls.Finish(*index_, std::move(answer), refused_);
  index_.reset();
}

void ReportProblem(HostState& host, std::string_view function, std::string_view what) {
  host.problems.push_back(std::string(function) + ": " + std::string(what));
}

void ReportThrown(const char* name) noexcept {
  HostState* host = CurrentHost();
  if (host == nullptr) return;
  try {
    try {
      throw;
    } catch (const Violation& violation) {
      ReportProblem(*host, name, violation.what());
    } catch (const std::bad_alloc&) {
      ReportProblem(*host, name, "the host had no memory for this call; it answered empty");
    } catch (const std::exception& failure) {
      ReportProblem(*host, name, std::string("host failure: ") + failure.what());
    }
  } catch (...) {
    // No memory to report it, or something that is no std::exception.
  }
}

}  // namespace hostkit::detail
