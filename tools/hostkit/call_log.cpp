#include "hostkit/call_log.h"

#include "hostkit/table_functions.h"

#include <mutex>
#include <stdexcept>
#include <utility>

namespace hostkit {

namespace {

// The names behind CallLog::CounterOf, shared by every log of the process.
std::mutex& CounterMutex() {
  static std::mutex mutex;
  return mutex;
}

static_assert(kTableFunctionCount < CallLog::kMaxCounters, "room for the plug-in's own names");

// The table's functions come first, in the order of their list, so that
// the host's table counts each by its place without looking it up.
std::vector<std::string>& CounterNameList() {
  static std::vector<std::string> names = [] {
    std::vector<std::string> tableNames;
    for (const TableFunction& function : kTableFunctions) tableNames.emplace_back(function.name);
    return tableNames;
  }();
  return names;
}

std::vector<std::string> CounterNames() {
  std::lock_guard<std::mutex> lock(CounterMutex());
  return CounterNameList();
}

bool Matches(const std::string& name, const std::vector<std::string>& names) {
  for (const std::string& wanted : names) {
    if (!wanted.empty() && wanted.back() == '.') {
      if (name.compare(0, wanted.size(), wanted) == 0) return true;
    } else if (name == wanted) {
      return true;
    }
  }
  return false;
}

std::string Unindented(const CallRecord& record) {
  std::string line = record.direction == CallRecord::Direction::kToPlugin ? "=> " : "";
  line += record.name;
  line += '(';
  for (std::size_t i = 0; i < record.args.size(); ++i) {
    if (i > 0) line += ", ";
    line += record.args[i];
  }
  line += ')';
  if (!record.finished) {
    line += " -> (did not return)";
  } else if (!record.answer.empty()) {
    line += " -> " + record.answer;
  }
  if (record.refused) line += " [refused]";
  return line;
}

}  // namespace

std::string CallRecord::Line() const {
  return std::string(static_cast<std::size_t>(depth) * 2, ' ') + Unindented(*this);
}

std::vector<CallRecord> CallLog::ServiceCalls() const {
  std::vector<CallRecord> calls;
  for (const CallRecord& record : records_) {
    if (record.direction == CallRecord::Direction::kToHost) calls.push_back(record);
  }
  return calls;
}

std::vector<std::string> CallLog::Lines(const std::vector<std::string>& names,
                                        std::size_t from) const {
  std::vector<std::string> lines;
  for (std::size_t i = from; i < records_.size(); ++i) {
    if (Matches(records_[i].name, names)) lines.push_back(Unindented(records_[i]));
  }
  return lines;
}

int64_t CallLog::Count(std::string_view name) const {
  if (!IsCallName(name)) throw std::invalid_argument("no call is named " + std::string(name));
  const std::vector<std::string> names = CounterNames();
  for (std::size_t i = 0; i < counts_.size() && i < names.size(); ++i) {
    if (names[i] == name) return counts_[i];
  }
  // A known name that has no counter yet was never called.
  return 0;
}

bool CallLog::IsCallName(std::string_view name) {
  for (const TableFunction& function : kTableFunctions) {
    if (function.name == name) return true;
  }
  for (const std::string_view plugin : kPluginCallNames) {
    if (plugin == name) return true;
  }
  return false;
}

const std::map<std::string, int64_t, std::less<>>& CallLog::Counts() const {
  countsByName_.clear();
  const std::vector<std::string> names = CounterNames();
  for (std::size_t i = 0; i < counts_.size() && i < names.size(); ++i) {
    if (counts_[i] != 0) countsByName_.emplace(names[i], counts_[i]);
  }
  return countsByName_;
}

void CallLog::WriteLines(std::ostream& out, std::size_t from) const {
  for (std::size_t i = from; i < records_.size(); ++i) out << records_[i].Line() << '\n';
}

void CallLog::Clear() {
  forgotten_ += records_.size();
  records_.clear();
  counts_.fill(0);
  countsByName_.clear();
  serviceCalls_ = 0;
}

std::size_t CallLog::CounterOf(std::string_view name) {
  std::lock_guard<std::mutex> lock(CounterMutex());
  std::vector<std::string>& names = CounterNameList();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return i;
  }
  if (names.size() == kMaxCounters) throw std::length_error("too many call names to count");
  names.emplace_back(name);
  return names.size() - 1;
}

void CallLog::CountCall(std::string_view name, CallRecord::Direction direction) {
  // A call into the plug-in that the list leaves out could not be counted
  // by Count(): refused here, at its first call, instead.
  if (!IsCallName(name)) throw std::invalid_argument("not a known call name: " + std::string(name));
  CountCall(CounterOf(name), direction);
}

std::size_t CallLog::Begin(CallRecord record) {
  record.depth = depth_++;
  record.finished = false;
  records_.push_back(std::move(record));
  return records_.size() - 1;
}

void CallLog::Finish(std::size_t index, std::string answer, bool refused) {
  if (depth_ > 0) --depth_;
  if (index >= records_.size()) return;  // cleared while the call ran
  records_[index].answer = std::move(answer);
  records_[index].finished = true;
  records_[index].refused = refused;
}

void CallLog::ForgetRecords() {
  if (depth_ != 0) return;
  forgotten_ += records_.size();
  records_.clear();
}

void CallLog::NoteSetFile(std::filesystem::path file, bool adds) {
  if (records_.empty() || records_.back().finished) return;
  records_.back().setFile = CallRecord::SetFile{std::move(file), adds, std::nullopt};
}

void CallLog::NoteCopiedFile(std::filesystem::path source, std::filesystem::path target) {
  if (records_.empty() || records_.back().finished) return;
  records_.back().copiedFile = CallRecord::CopiedFile{std::move(source), std::move(target)};
}

void CallLog::NoteBindings(std::size_t bindings) {
  if (records_.empty() || records_.back().finished || !records_.back().setFile) return;
  records_.back().setFile->bindings = bindings;
}

void CallLog::NoteWrite(std::string note) {
  if (!records_.empty() && !records_.back().finished) records_.back().note = std::move(note);
}

}  // namespace hostkit
