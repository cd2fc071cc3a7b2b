// The engine's entry IDXCALL, the guards IDXOPEN and IDXCLOSE, and what every operation
// shares: the open file and its header, reading and writing nodes (through the node cache),
// node allocation and the damage state.
#include "tav/newbpt/engine.h"

#include "platform/text/ascii_case.h"

#include <cstdio>

#include "platform/error_trap.h"
#include "platform/machine.h"
#include "tav/newbpt/node.h"

namespace newbpt {

namespace {

std::string upperCase(const std::string& s) { return platform::upperAscii(s); }

void trimTrailingBlanks(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

void dropRecordBytes(std::string& s) { s.resize(s.size() >= 2 ? s.size() - 2 : 0); }

void putText(Record& r, int offset, const std::string& text) {
  std::copy(text.begin(), text.end(), r.begin() + offset);
}

platform::DateTime now() {
  return platform::hasMachine() ? platform::machine().clock().now() : platform::DateTime{};
}

std::string dateText(const platform::DateTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month % 100, t.day % 100, t.year % 10000);
  return buf;
}

std::string timeText(const platform::DateTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  return buf;
}

bool hasIdentification(const Record& h) {
  for (std::size_t i = 0; i < header::kIdentification.size(); ++i) {
    const int at = header::kIdWords + 2 * static_cast<int>(i);
    if (static_cast<std::uint16_t>(h[at] | (h[at + 1] << 8)) != header::kIdentification[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string recordKeyBytes(int record) {
  const auto v = static_cast<std::uint16_t>(record);
  return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
}

std::string prepareIndexName(const std::string& name) {
  std::string s = upperCase(name);
  trimTrailingBlanks(s);
  if (s.size() < 4 || s.compare(s.size() - 4, 4, ".IDX") != 0) s += ".IDX";
  return s;
}

Engine::Engine(BlockOpener opener) : opener_(std::move(opener)), exists_(dosFileExists) {}

// Every node is written at once, so dropping the file without "C" loses nothing but the
// final sync; a destructor must not reach the error trap.
Engine::~Engine() = default;

void Engine::setCantContinue(std::function<void(const std::string&)> show) {
  cantContinue_ = std::move(show);
}

void Engine::setExists(std::function<bool(const std::string&)> exists) {
  exists_ = std::move(exists);
}

void Engine::IDXCALL(std::string& fileName, std::string& operation, int& LOCATE, int& status,
                     std::string& KEY, int& record, std::string& IKEY, std::string& NKEY) {
  status = status::kOk;
  // The operation is one letter, in either case; anything else is no operation.
  char op = operation.size() == 1 ? platform::upperAscii(operation[0]) : '\0';
  if (LOCATE == kLocateOpen) op = 'O';
  if (LOCATE == kLocateClose) op = 'C';
  trimTrailingBlanks(IKEY);
  trimTrailingBlanks(NKEY);
  const bool multiple = MULTKEY == 1;
  // The record bytes go onto the keys for the calls that look a key up, and come off again
  // at the end: the caller's texts end up trimmed either way.
  const bool keyed = op == 'G' || op == 'I' || op == 'D';
  if (multiple && keyed) {
    const std::string bytes = recordKeyBytes(record);
    IKEY += bytes;
    NKEY += bytes;
  }
  LOCATE = 0;

  // Only an operation that sets KEY gets its record bytes taken off again: "F" on an index
  // without a tree leaves the caller's KEY whole.
  bool keySet = false;
  switch (op) {
    case 'O':
      open(fileName);
      if (damaged()) status = status::kDamaged;
      break;
    case 'C':
      close();
      break;
    case 'G':
    case 'N':
    case 'F':
    case 'I':
    case 'D':
      if (!file_ || AIN < 1 || AIN > kIndexCount) {
        status = status::kNoIndex;
      } else if (op == 'G') {
        get(IKEY, LOCATE, status, KEY, record);
        keySet = true;
      } else if (op == 'N') {
        next(LOCATE, status, KEY, record);
        keySet = true;
      } else if (op == 'F') {
        first(LOCATE, status, KEY, record);
        keySet = LOCATE != 0 || status != status::kOk;
      } else if (op == 'I') {
        insert(NKEY, record, LOCATE, status);
      } else {
        remove(NKEY, LOCATE, status);
      }
      break;
    default:
      status = status::kUnknownOperation;
  }

  if (multiple) {
    if (keyed) {
      dropRecordBytes(IKEY);
      dropRecordBytes(NKEY);
    }
    if (keySet && KEY.size() > 1) dropRecordBytes(KEY);
  }
}

void Engine::IDXOPEN(std::string& fileName, int& code, int& status) {
  guard(fileName, code, status, kLocateOpen,
        "Can't open [" + fileName + "(Idx)].  Can't Continue. Press a key to end.");
}

void Engine::IDXCLOSE(std::string& fileName, int& code, int& status) {
  guard(fileName, code, status, kLocateClose,
        "Can't close [" + fileName + "(Idx)]. Can't Continue. Press a key to end.");
}

void Engine::guard(std::string& fileName, int code, int& status, int wanted,
                   const std::string& message) {
  if (code == wanted && exists_(prepareIndexName(fileName))) {
    std::string op, key, ikey, nkey;
    int locate = code;
    int record = 0;
    IDXCALL(fileName, op, locate, status, key, record, ikey, nkey);
    return;
  }
  if (cantContinue_) cantContinue_(message);
  throw platform::ProgramEnd{1};
}

std::string Engine::damageMessage() const {
  if (damage_.empty()) return {};
  return name_ + " is damaged (" + damage_ + ").  Re-create the index.";
}

void Engine::initialiseHeader(Record& h) const {
  h.fill(0);
  putInt16(h, header::kNextNode, 2);
  putInt16(h, header::kFreeHead, 0);
  for (std::size_t i = 0; i < header::kIdentification.size(); ++i) {
    putInt16(h, header::kIdWords + 2 * static_cast<int>(i), header::kIdentification[i]);
  }
  putText(h, header::kInitDate, dateText(now()));
}

void Engine::open(const std::string& fileName) {
  close();
  name_ = prepareIndexName(fileName);
  file_ = opener_(name_);
  Record h;
  file_->readRecord(1, h);
  const bool wasIndex = hasIdentification(h);
  if (!wasIndex) initialiseHeader(h);
  const platform::DateTime t = now();
  putText(h, header::kOpenDate, dateText(t));
  putText(h, header::kOpenTime, timeText(t));
  file_->writeRecord(1, h);
  header_ = h;
  cache_.clear();

  const std::uint64_t length = file_->length();
  records_ = file_->recordCount();
  nextNode_ = getInt16(h, header::kNextNode);
  freeHead_ = getInt16(h, header::kFreeHead);
  for (int i = 1; i <= kIndexCount; ++i) roots_[i] = getInt16(h, header::rootOffset(i));

  // The first fault found in the header or the file's length; operations that do not need
  // the faulty part go on working.
  auto damage = [&](const std::string& what) {
    if (damage_.empty()) damage_ = what;
    ++damageFound_;
  };
  if (wasIndex && length % kRecordSize != 0) {
    damage("file: length " + std::to_string(length) +
           " is not a whole number of 256-byte records, the last node is cut short");
  }
  if (nextNode_ < 2) {
    damage("header: next unused node " + std::to_string(nextNode_));
    nextNode_ = 2;  // every node number now fails the range test
  }
  if (nextNode_ - 1 > records_) {
    damage("header: next unused node " + std::to_string(nextNode_) + " but the file holds " +
           std::to_string(records_) + " records");
  }
  if (freeHead_ != 0 && (freeHead_ < 2 || freeHead_ >= nextNode_)) {
    damage("header: free-list head " + std::to_string(freeHead_) + " outside the file");
  }
  for (int i = 1; i <= kIndexCount; ++i) {
    if (roots_[i] != 0 && !nodeNumberValid(roots_[i])) {
      damage("header: root of index " + std::to_string(i) + " is node " +
             std::to_string(roots_[i]) + ", outside the file");
    }
  }
}

void Engine::close() {
  if (file_) file_->close();
  file_.reset();
  cache_.clear();
  walkValid_ = false;
  irec_ = 0;
  ikn_ = 0;
  buf_.fill(0);
  damage_.clear();
}

void Engine::resetIndex() {
  if (!file_) return;
  Record h;
  initialiseHeader(h);
  const platform::DateTime t = now();
  putText(h, header::kOpenDate, dateText(t));
  putText(h, header::kOpenTime, timeText(t));
  file_->writeRecord(1, h);
  header_ = h;
  nextNode_ = 2;
  freeHead_ = 0;
  roots_.fill(0);
  cache_.clear();
  walkValid_ = false;
  damage_.clear();
}

bool Engine::nodeNumberValid(int node) const {
  return node >= 2 && node < nextNode_ && node <= records_;
}

bool Engine::fail(int node, const std::string& what) {
  damage_ = "index " + std::to_string(AIN) + ", node " + std::to_string(node) + ": " + what;
  ++damageFound_;
  walkValid_ = false;
  return false;
}

const Record* Engine::loadNode(int node) {
  if (!nodeNumberValid(node)) {
    fail(node, "outside the file (" + std::to_string(records_) + " records, next unused node " +
                   std::to_string(nextNode_) + ")");
    return nullptr;
  }
  if (const Record* there = file_->stableRecord(node)) {
    if (cache_.validInFile(node)) return there;
    if (const auto problem = nodeProblem(*there)) {
      fail(node, *problem);
      return nullptr;
    }
    cache_.markValidInFile(node);
    return there;
  }
  if (const Record* held = cache_.find(node)) return held;
  Record& r = cache_.slot(node);
  file_->readRecord(node, r);
  if (const auto problem = nodeProblem(r)) {
    fail(node, *problem);
    return nullptr;
  }
  cache_.hold(node);
  return &r;
}

bool Engine::readNode(int node, Record& out) {
  const Record* r = loadNode(node);
  if (r == nullptr) return false;
  out = *r;
  return true;
}

void Engine::writeNode(int node, const Record& r) {
  file_->writeRecord(node, r);
  records_ = std::max(records_, node);
  // Kept only as a read would keep it: a node that fails validation is read, and reported,
  // again.
  if (nodeProblem(r)) {
    cache_.drop(node);
  } else if (file_->stableRecord(node) != nullptr) {
    cache_.markValidInFile(node);
  } else {
    cache_.put(node, r);
  }
}

void Engine::writeHeader() { file_->writeRecord(1, header_); }

int Engine::allocateNode(int& status) {
  int node = 0;
  if (freeHead_ == 0) {
    if (nextNode_ >= kMaxNode) {
      status = status::kIndexFull;
      return 0;
    }
    node = nextNode_++;
  } else {
    // No operation adds to the free list; a file that has one is taken at its word, within
    // the file.
    if (freeHead_ < 2 || freeHead_ >= nextNode_ || freeHead_ > records_) {
      status = status::kDamaged;
      fail(freeHead_, "free-list head outside the file");
      return 0;
    }
    Record f;
    file_->readRecord(freeHead_, f);
    const int following = getInt16(f, 0);
    if (following != 0 && (following < 2 || following >= nextNode_ || following == freeHead_)) {
      status = status::kDamaged;
      fail(freeHead_, "free list continues outside the file");
      return 0;
    }
    node = freeHead_;
    freeHead_ = following;
  }
  putInt16(header_, header::kNextNode, nextNode_);
  putInt16(header_, header::kFreeHead, freeHead_);
  writeHeader();
  return node;
}

void Engine::setRoot(int node) {
  putInt16(header_, header::rootOffset(AIN), node);
  writeHeader();
  roots_[AIN] = node;
}

}  // namespace newbpt
