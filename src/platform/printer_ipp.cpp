// An IPP printer or CUPS queue as LPT1, through libcups.
#include "platform/printer_ipp.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/cups_library.h"
#include "platform/error_trap.h"
#include "platform/printer_pdf.h"
#include "platform/printer_status.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Collects a job's bytes in a spool file and, on finish, sends them as one Print-Job request and
// polls the printer until that job ends. finish calls submit, which first reads the printer's
// formats, and then follow, which loops on lookAtJob. Requests go through exchange, which connects
// when needed and wraps the reply in an Answer. jobId_ is nonzero while a sent job is unsettled,
// so a later finish goes on watching it and does not print it twice. Failures return a DOS error
// code with the words in problem_; a request to end the program leaves as a ProgramEnd exception.
constexpr milliseconds kAnswer{5000};  // a connection, an answer
constexpr milliseconds kLookEvery{250};
constexpr const char* kPdf = "application/pdf";
constexpr const char* kPcl = "application/vnd.hp-pcl";

// libcups asks this whenever a wait has had no bytes for the poll interval: 1 waits on.
int onQuietWait(http_t* /*http*/, void* data) {
  auto* wait = static_cast<IppDestination::Wait*>(data);
  // Two tests, because the pointer is null for a request that must not be interrupted and the
  // function behind it may itself be empty.
  if (wait->end != nullptr && *wait->end) {
    if (const int sig = (*wait->end)()) {
      wait->signal = sig;
      return 0;
    }
  }
  // The deadline is looked at only in a quiet spell, so an answer whose bytes keep arriving may
  // run past it. signal and expired tell exchange why the wait was given up.
  if (Clock::now() >= wait->until) {
    wait->expired = true;
    return 0;
  }
  return 1;
}

// The words of an IPP status code that is not a success.
std::string statusWords(const CupsLibrary& cups, ipp_status_t status) {
  switch (status) {
    case IPP_STATUS_ERROR_NOT_FOUND: return "no such printer or queue";
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: return "not accepting jobs";
    case IPP_STATUS_ERROR_BUSY: return "busy with another job";
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED: return "does not take the document's format";
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED: return "printing there is not allowed";
    default: return cups.ippErrorString(status);
  }
}

// Covers printers that did answer; callers turn a missing connection or answer into
// kDeviceUnavailable themselves.
int dosErrorOf(ipp_status_t status) {
  switch (status) {
    case IPP_STATUS_ERROR_NOT_FOUND: return doserr::kDeviceUnavailable;
    case IPP_STATUS_ERROR_BUSY: return doserr::kDeviceTimeout;
    default: return doserr::kDeviceFault;
  }
}

}  // namespace

// A request's answer: the message (owned) and, when it is not a success, why.
struct IppDestination::Answer {
  const CupsLibrary* cups;
  ipp_t* message = nullptr;
  ipp_status_t status = IPP_STATUS_OK;
  std::string why;  // "" for a success
  bool unreachable = false;  // no answer at all
  bool connectFailed = false;  // why is the connection's problem, said in full

  explicit Answer(const CupsLibrary* library) : cups(library) {}
  Answer(const Answer&) = delete;
  Answer& operator=(const Answer&) = delete;
  // The moved-from Answer is left with a null message, so the IPP message is deleted exactly once.
  Answer(Answer&& other) noexcept
      : cups(other.cups), message(std::exchange(other.message, nullptr)), status(other.status),
        why(std::move(other.why)), unreachable(other.unreachable),
        connectFailed(other.connectFailed) {}
  ~Answer() {
    if (message != nullptr) cups->ippDelete(message);
  }
  // Success is judged by why, not by status, so a path that fails has to fill in why.
  bool ok() const { return why.empty(); }

  std::string stringOf(const char* name) const {
    // IPP_TAG_ZERO matches an attribute of any type; a missing one or one without a string reads
    // as "".
    ipp_attribute_t* a = cups->ippFindAttribute(message, name, IPP_TAG_ZERO);
    if (a == nullptr || cups->ippGetCount(a) < 1) return "";
    const char* s = cups->ippGetString(a, 0, nullptr);
    return s != nullptr ? s : "";
  }

  std::vector<std::string> stringsOf(const char* name) const {
    std::vector<std::string> values;
    ipp_attribute_t* a = cups->ippFindAttribute(message, name, IPP_TAG_ZERO);
    const int n = a != nullptr ? cups->ippGetCount(a) : 0;
    for (int i = 0; i < n; ++i) {
      if (const char* s = cups->ippGetString(a, i, nullptr)) values.emplace_back(s);
    }
    return values;
  }

  // An integer or enum value, or fallback when the answer has none of that type.
  int integerOf(const char* name, int fallback) const {
    ipp_attribute_t* a = cups->ippFindAttribute(message, name, IPP_TAG_ZERO);
    if (a == nullptr || cups->ippGetCount(a) < 1) return fallback;
    // An attribute can be present without a number, for example with the IPP "unknown" or
    // "no-value" tag. The fallback is returned then, so that callers can tell it from a real 0.
    const ipp_tag_t tag = cups->ippGetValueTag(a);
    if (tag != IPP_TAG_INTEGER && tag != IPP_TAG_ENUM) return fallback;
    return cups->ippGetInteger(a, 0);
  }
};

IppDestination::IppDestination(std::string destination, const PortTimeouts& timeouts,
                               const EndCheck& endCheck, const IppJobWatch& watch,
                               CupsOpener openCups)
    : destination_(std::move(destination)), timeouts_(timeouts), endCheck_(endCheck),
      watch_(watch), openCups_(openCups != nullptr ? openCups : cupsLibrary) {
  // A bad destination does not fail the construction: address_ stays empty and addressProblem_ is
  // reported by the first call that needs the printer.
  address_ = parseIppDestination(destination_, addressProblem_);
  if (const char* f = std::getenv("ZOR_IPP_FORMAT")) formatSetting_ = f;
  // A setting such as "ps" drops the address as well, so the port reports the wrong setting and
  // prints nothing in a format that was not asked for.
  if (!formatSetting_.empty() && formatSetting_ != "pdf" && formatSetting_ != "pcl") {
    addressProblem_ = "ZOR_IPP_FORMAT=" + formatSetting_ + " is neither pdf nor pcl";
    address_.reset();
  }
  // A printer addressed directly has its resource and a first name now. For a CUPS queue both stay
  // unset until resolveQueue, which takes an empty resource_ to mean not yet resolved.
  if (address_ && !address_->cups) {
    resource_ = address_->resource;
    printerName_ = address_->host;
  }
}

int IppDestination::useCups() {
  // After a failure cups_ is still null, so the next call tries to open the library again.
  if (cups_ != nullptr) return 0;
  std::string why;
  cups_ = openCups_(why);
  // Without the library no printer can be reached: the port says so as it says a printer
  // that does not answer.
  if (cups_ == nullptr) return fail(doserr::kDeviceUnavailable, why);
  // The URI is put together here and not in the constructor because that takes a libcups function.
  if (address_ && !address_->cups) {
    char uri[1024];
    cups_->httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri,
                           address_->encrypted ? "ipps" : "ipp", nullptr, address_->host.c_str(),
                           address_->port, address_->resource.c_str());
    printerUri_ = uri;
  }
  return 0;
}

// abandon comes first, since the cancel request it may send needs the connection.
IppDestination::~IppDestination() {
  abandon();
  disconnect();
}

// Returns the code it was given, so that a caller can record the words and leave in one statement.
int IppDestination::fail(int dos, const std::string& why) {
  problem_ = why;
  return dos;
}

std::string IppDestination::label() const {
  return "job " + std::to_string(jobId_) + " on " + printerName_;
}

void IppDestination::show(const std::string& words) {
  // Clearing a line that is not shown is dropped, so callers may call show("") on any way out.
  if (words.empty() && !shown_) return;
  shown_ = !words.empty();
  if (watch_.show) watch_.show(words);
}

void IppDestination::checkEnd() const {
  if (!endCheck_) return;
  // The shell's convention for an end by signal: SIGTERM, 15, gives exit code 143.
  if (const int sig = endCheck_()) throw ProgramEnd{128 + sig};
}

// Sleeps in slices of the poll interval so that a request to end is noticed within one slice. With
// a span of 1000 ms and a poll of 300 ms it sleeps 300, 300, 300 and 100. The 1 ms floor keeps a
// poll of 0 from spinning.
void IppDestination::pause(milliseconds span) {
  const Clock::time_point until = Clock::now() + span;
  const milliseconds step = std::max(timeouts_.poll, milliseconds(1));
  for (;;) {
    checkEnd();
    const auto left = until - Clock::now();
    if (left <= Clock::duration::zero()) return;
    std::this_thread::sleep_for(std::min<Clock::duration>(left, step));
  }
}

int IppDestination::connect() {
  // An open connection is used again; exchange closes it after a failed wait, which makes the next
  // request come through here in full.
  if (http_ != nullptr) return 0;
  if (!address_) return fail(doserr::kDeviceUnavailable, addressProblem_);
  unreachable_ = false;
  const bool cups = address_->cups;
  // libcups keeps the server it found first; CUPS_SERVER may have changed since.
  if (cups) cups_->cupsSetServer(nullptr);
  const std::string host = cups ? cups_->cupsServer() : address_->host;
  const int port = cups ? cups_->ippPort() : address_->port;
  const http_encryption_t encryption = cups                 ? cups_->cupsEncryption()
                                       : address_->encrypted ? HTTP_ENCRYPTION_ALWAYS
                                                             : HTTP_ENCRYPTION_IF_REQUESTED;
  int cancel = 0;
  errno = 0;
  http_ = cups_->httpConnect2(host.c_str(), port, nullptr, AF_UNSPEC, encryption, 1,
                       static_cast<int>(kAnswer.count()), &cancel);
  if (http_ == nullptr) {
    // libcups keeps the connect's errno as its last error's words; "host is down" is what it
    // says when every address refused or timed out.
    std::string why = cups_->cupsLastErrorString();
    const std::string where = cups ? "the CUPS server " + host : host + ":" + std::to_string(port);
    why = why == std::strerror(EHOSTDOWN) ? "nothing answers at " + where : where + ": " + why;
    // exchange copies this flag into its Answer, which separates a server that cannot be reached
    // from a destination that could not be parsed.
    unreachable_ = true;
    return fail(doserr::kDeviceUnavailable, ippUnreachable(why).words);
  }
  // libcups keeps the pointer to wait_ for the life of the connection, so wait_ is a member, and
  // exchange only changes its fields for each request. A poll of 250 ms becomes 0.25 s, and one of
  // 0 is raised to 0.01 s.
  wait_.end = &endCheck_;
  const double quiet = std::max(0.01, static_cast<double>(timeouts_.poll.count()) / 1000.0);
  cups_->httpSetTimeout(http_, quiet, onQuietWait, &wait_);
  return 0;
}

void IppDestination::disconnect() {
  if (http_ != nullptr) cups_->httpClose(http_);
  http_ = nullptr;
}

// The caller owns the request until it hands it to exchange. The printer's URI is added before the
// user name because IPP wants the target right after the charset and language that ippNewRequest
// puts in. It is left out while the queue is still unknown, as when asking for the default.
ipp_t* IppDestination::newRequest(int operation) const {
  ipp_t* request = cups_->ippNewRequest(static_cast<ipp_op_t>(operation));
  if (!printerUri_.empty()) {
    cups_->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri_.c_str());
  }
  cups_->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cups_->cupsUser());
  return request;
}

// Takes over the request on every path: the cupsDo calls free it, and a failed connect frees it
// here. The limit starts only once the connection stands.
IppDestination::Answer IppDestination::exchange(ipp_t* request, milliseconds limit, int documentFd,
                                                bool mayEnd) {
  Answer answer(cups_);
  if (const int err = connect()) {
    cups_->ippDelete(request);
    answer.why = problem_;
    answer.status = IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
    answer.unreachable = unreachable_;
    answer.connectFailed = true;
    return answer;
  }
  wait_.until = Clock::now() + limit;
  wait_.signal = 0;
  wait_.expired = false;
  // Has to come after connect, which points wait_.end at the end check; a request with mayEnd
  // false would otherwise still be cut short by a signal.
  wait_.end = mayEnd ? &endCheck_ : nullptr;
  const std::string& resource = resource_.empty() ? std::string("/") : resource_;
  answer.message = documentFd >= 0
                       ? cups_->cupsDoIORequest(http_, request, resource.c_str(), documentFd, -1)
                       : cups_->cupsDoRequest(http_, request, resource.c_str());
  // The connection is closed before the throw because the request on it was broken off halfway,
  // and a reply still on its way would be taken for the answer to the next one.
  if (wait_.signal != 0) {
    disconnect();
    if (mayEnd) throw ProgramEnd{128 + wait_.signal};
  }
  if (wait_.expired || answer.message == nullptr) {
    // The connection is of no more use: the next request makes a new one.
    const std::string lastError = cups_->cupsLastErrorString();
    disconnect();
    answer.status = cups_->cupsLastError();
    // Only a wait that ran out counts as unreachable. A reply that was lost or unreadable does
    // not, and that is the case lookAtJob tries a second time.
    answer.unreachable = wait_.expired;
    answer.why = wait_.expired ? ippUnreachable("no answer within " +
                                                std::to_string(limit.count() / 1000) + " s")
                                     .words
                               : "no answer that could be read (" + lastError + ")";
    return answer;
  }
  answer.status = cups_->ippGetStatusCode(answer.message);
  // The success codes run up to this one, including those for ignored attributes. For anything
  // above it the printer's own message is added in brackets unless it says the same words.
  if (answer.status > IPP_STATUS_OK_EVENTS_COMPLETE) {
    answer.why = statusWords(*cups_, answer.status);
    const std::string said = answer.stringOf("status-message");
    if (!said.empty() && said != answer.why) answer.why += " (" + said + ")";
  }
  return answer;
}

int IppDestination::resolveQueue() {
  if (!address_ || !address_->cups || !resource_.empty()) return 0;
  std::string queue = address_->queue;
  if (queue.empty()) {
    // The default is asked of the server itself, before any queue is known. resource_ is emptied
    // again afterwards because a filled one marks the queue as resolved.
    resource_ = "/";
    Answer answer = exchange(newRequest(IPP_OP_CUPS_GET_DEFAULT), kAnswer);
    resource_.clear();
    if (answer.connectFailed || answer.unreachable) {
      return fail(doserr::kDeviceUnavailable, answer.why);
    }
    queue = answer.ok() ? answer.stringOf("printer-name") : "";
    if (queue.empty()) return fail(doserr::kDeviceUnavailable, "CUPS has no default destination");
  }
  char uri[1024];
  cups_->httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                          cups_->ippPort(), "/printers/%s", queue.c_str());
  printerUri_ = uri;
  resource_ = "/printers/" + queue;
  printerName_ = queue;
  return 0;
}

// Loads the library, resolves the queue and then asks, in that order, since each step needs the
// one before. submit passes null: it wants just formats_ and the proof that the printer answers.
int IppDestination::readPrinter(IppPrinterFacts* facts) {
  if (!address_) return fail(doserr::kDeviceUnavailable, addressProblem_);
  if (const int err = useCups()) return err;
  if (const int err = resolveQueue()) return err;
  ipp_t* request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  static const char* const kWanted[] = {"printer-state", "printer-state-reasons",
                                        "printer-state-message", "printer-is-accepting-jobs",
                                        "document-format-supported", "printer-name"};
  cups_->ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(kWanted)), nullptr, kWanted);
  Answer answer = exchange(request, kAnswer);
  if (answer.connectFailed || answer.unreachable) return fail(doserr::kDeviceUnavailable, answer.why);
  if (!answer.ok()) {
    return fail(answer.status == IPP_STATUS_ERROR_NOT_FOUND ? doserr::kDeviceUnavailable
                                                            : doserr::kDeviceFault,
                answer.why);
  }
  const int state = answer.integerOf("printer-state", 0);
  // A missing state reads as 0, which lies below the range and is refused here.
  if (state < ippstate::kIdle || state > ippstate::kStopped) {
    return fail(doserr::kDeviceFault, "the printer's answer has no printer-state");
  }
  formats_ = answer.stringsOf("document-format-supported");
  // A CUPS queue keeps the name it was resolved by; a printer addressed directly gets the name it
  // gives itself, in place of its host name.
  if (!address_->cups) {
    const std::string name = answer.stringOf("printer-name");
    if (!name.empty()) printerName_ = name;
  }
  if (facts != nullptr) {
    facts->state = state;
    facts->reasons = answer.stringsOf("printer-state-reasons");
    facts->stateMessage = answer.stringOf("printer-state-message");
    ipp_attribute_t* accepting =
        cups_->ippFindAttribute(answer.message, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    // A printer that does not send the attribute is taken to accept jobs.
    facts->acceptingJobs = accepting == nullptr || cups_->ippGetBoolean(accepting, 0) != 0;
  }
  return 0;
}

IppCondition IppDestination::condition() {
  IppPrinterFacts facts;
  // Cleared before the look, so that a failed one does not leave the facts of an earlier one
  // standing.
  facts_.reset();
  if (const int err = readPrinter(&facts)) {
    return {err == doserr::kDeviceUnavailable ? prnstat::kUnavailable
                                              : static_cast<std::uint8_t>(prnstat::kIoError),
            problem_};
  }
  facts_ = facts;
  return ippCondition(facts);
}

// ZOR_IPP_FORMAT decides when it is set. Otherwise PCL is chosen only if allLaser_ is known to be
// true and the printer lists the format; an unset allLaser_ means PDF. formats_ comes from
// readPrinter, so submit calls that first.
bool IppDestination::pcl() const {
  if (!formatSetting_.empty()) return formatSetting_ == "pcl";
  return allLaser_.value_or(false) &&
         std::find(formats_.begin(), formats_.end(), kPcl) != formats_.end();
}

int IppDestination::keep(std::string_view bytes) {
  if (const int err = job_.append(bytes)) {
    return fail(doserr::kDeviceIO, std::string("the job's spool file: ") + std::strerror(err));
  }
  return 0;
}

int IppDestination::submit() {
  if (const int err = readPrinter(nullptr)) return err;
  const bool asPcl = pcl();
  // The document goes from a file of its own, which libcups reads and sends again as needed:
  // the job's spool itself for PCL, the emulation's PDF printed from it otherwise.
  int fd = -1;
  if (asPcl) {
    // A duplicate, so that the close after sending leaves the spool's own descriptor open. Both
    // share one file position.
    fd = ::dup(job_.fd());
    if (fd < 0) return fail(doserr::kDeviceIO, std::strerror(errno));
  } else {
    PdfDestination document("");
    int printErr = 0;
    // The callback can only say whether to go on, so the printing error is carried out in
    // printErr; a spool that cannot be read is reported ahead of it.
    const int readErr = job_.forEachChunk([&](std::string_view chunk) {
      document.keep(chunk);
      printErr = document.print();
      return printErr == 0;
    });
    if (readErr != 0) return fail(doserr::kDeviceIO, std::strerror(readErr));
    if (printErr != 0) return fail(printErr, document.problem());
    std::uint64_t length = 0;
    if (const int err = document.handOver(fd, length)) return fail(err, document.problem());
  }
  // One deadline for all attempts together, so a printer that stays busy cannot hold the program
  // by answering each time.
  const Clock::time_point giveUp = Clock::now() + timeouts_.command;
  for (;;) {
    ::lseek(fd, 0, SEEK_SET);
    // Built anew in each round because exchange has used up the last one. The file is rewound for
    // the same reason: the send before it has read from it.
    ipp_t* request = newRequest(IPP_OP_PRINT_JOB);
    const std::string name = jobName_.empty() ? "print run" : jobName_;
    cups_->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, name.c_str());
    cups_->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 asPcl ? kPcl : kPdf);
    Answer answer = exchange(request, timeouts_.command, fd);
    if (answer.status == IPP_STATUS_ERROR_BUSY && Clock::now() < giveUp) {
      show(printerName_ + ": busy with another job; asking again");
      const auto left = std::chrono::duration_cast<milliseconds>(giveUp - Clock::now());
      // Asks again after a second, or sooner near the deadline: with 400 ms left it waits 400.
      pause(std::clamp(left, milliseconds(0), milliseconds(1000)));
      continue;
    }
    ::close(fd);
    show("");
    if (!answer.ok()) {
      return fail(answer.unreachable || answer.connectFailed ? doserr::kDeviceUnavailable
                                                             : dosErrorOf(answer.status),
                  printerName_ + ": " + answer.why);
    }
    const int id = answer.integerOf("job-id", 0);
    // Without an id the job could not be watched or canceled, and 0 in jobId_ means that no job
    // has been sent.
    if (id <= 0) return fail(doserr::kDeviceFault, printerName_ + ": the answer has no job-id");
    jobId_ = id;
    return 0;
  }
}

int IppDestination::lookAtJob(IppJobFacts& facts) {
  static const char* const kWanted[] = {"job-state", "job-state-message",
                                        "number-of-intervening-jobs", "job-impressions-completed",
                                        "job-state-reasons"};
  for (int attempt = 0;; ++attempt) {
    ipp_t* request = newRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    cups_->ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId_);
    cups_->ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(kWanted)), nullptr, kWanted);
    Answer answer = exchange(request, kAnswer);
    // A connection the printer closed between looks is made again once.
    if (answer.message == nullptr && attempt == 0 && !answer.unreachable && !answer.connectFailed) {
      continue;
    }
    if (!answer.ok()) return fail(doserr::kDeviceFault, label() + ": " + answer.why);
    facts.state = answer.integerOf("job-state", 0);
    if (facts.state < ippjob::kPending || facts.state > ippjob::kCompleted) {
      return fail(doserr::kDeviceFault, label() + ": the answer has no job-state");
    }
    facts.message = answer.stringOf("job-state-message");
    facts.message.erase(0, facts.message.find_first_not_of(' '));
    // Text of spaces only is handled too: the first erase empties it, then find_last_not_of gives
    // npos, and npos + 1 wraps to 0, a valid place to erase from.
    facts.message.erase(facts.message.find_last_not_of(' ') + 1);
    // An aborted or stopped job without a message is explained by its reason keywords, joined by
    // commas; "none" is passed over.
    if (facts.message.empty() && (facts.state == ippjob::kAborted || facts.state == ippjob::kStopped)) {
      std::string reasons;
      for (const std::string& r : answer.stringsOf("job-state-reasons")) {
        if (r == "none") continue;
        reasons += (reasons.empty() ? "" : ", ") + r;
      }
      facts.message = reasons;
    }
    // -1 stands for a count the printer did not give, which keeps it apart from a true 0.
    facts.ahead = answer.integerOf("number-of-intervening-jobs", -1);
    facts.pages = answer.integerOf("job-impressions-completed", -1);
    return 0;
  }
}

int IppDestination::follow() {
  IppJobFacts last;
  // 0 is no job state, so the first look always counts as a change and its words are shown.
  last.state = 0;
  Clock::time_point changed = Clock::now();
  for (;;) {
    checkEnd();
    if (watch_.cancelled && watch_.cancelled()) {
      // Written before cancelOnPrinter, which sets jobId_ to 0, the number label() puts in the
      // text.
      summary_ = label() + ": canceled";
      cancelOnPrinter();
      show("");
      job_.clear();
      allLaser_.reset();
      jobId_ = 0;
      return 0;
    }
    IppJobFacts now;
    if (const int err = lookAtJob(now)) {
      show("");
      return err;
    }
    if (!(now == last)) {
      last = now;
      changed = Clock::now();
      if (!ippJobEnded(now.state)) show(label() + ": " + ippJobWords(now));
    }
    if (ippJobEnded(now.state)) {
      show("");
      const std::string words = label() + ": " + ippJobWords(now);
      // The job is settled on the printer whatever its outcome. If it did not complete, the spool
      // is kept, so the next finish sends the job again.
      jobId_ = 0;
      if (now.state == ippjob::kCompleted) {
        summary_ = words;
        job_.clear();
        allLaser_.reset();
        return 0;
      }
      return fail(doserr::kDeviceFault, now.state == ippjob::kCanceled ? words + " at the printer" : words);
    }
    // Counted from the last change and not from the start, so a long job that reports new pages is
    // not timed out. jobId_ is left set, and the next finish goes on watching the same job.
    if (Clock::now() - changed >= timeouts_.command) {
      return fail(doserr::kDeviceTimeout,
                  label() + ": " + ippJobWords(now) + "; no change for " +
                      std::to_string(timeouts_.command.count() / 1000) + " s");
    }
    // The printer is asked at most four times a second: a poll of 100 ms gives 250, one of 1000 ms
    // gives 1000.
    pause(std::max(kLookEvery, timeouts_.poll));
  }
}

int IppDestination::finish() {
  summary_.clear();
  problem_.clear();
  if (!hasJob()) return 0;
  // A job that was sent earlier but whose watching failed goes straight to follow.
  if (jobId_ == 0) {
    if (const int err = submit()) return err;
  }
  return follow();
}

void IppDestination::cancelOnPrinter() {
  if (jobId_ <= 0) return;
  ipp_t* request = newRequest(IPP_OP_CANCEL_JOB);
  cups_->ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId_);
  // Sent with mayEnd false, since the cancel is often needed just when the program has been told
  // to end, and the end check would break it off.
  const Answer answer = exchange(request, kAnswer, -1, false);
  // A printer may take a while to stop what it prints: the job is watched until it says
  // canceled, for as long as an answer may take, and left to the printer after that.
  const Clock::time_point until = Clock::now() + kAnswer;
  while (answer.ok() && Clock::now() < until) {
    IppJobFacts now;
    if (lookAtJob(now) != 0 || ippJobEnded(now.state)) break;
    show(label() + ": canceling");
    // A plain sleep and not pause, which would throw when an end is pending. lookAtJob can still
    // throw for that reason; abandon catches it.
    std::this_thread::sleep_for(std::max(timeouts_.poll, milliseconds(1)));
  }
  jobId_ = 0;
}

// Runs from the destructor, so no exception may leave it. The fields are reset after the try
// block, which means they are cleared even when the cancel failed, and a second call sends
// nothing.
void IppDestination::abandon() {
  try {
    cancelOnPrinter();
    show("");
  } catch (...) {  // NOLINT(bugprone-empty-catch): a run given up has no one to tell
  }
  jobId_ = 0;
  job_.clear();
  allLaser_.reset();
}

}  // namespace platform
