// The CardDAV client against the server's own time: a 5,000-card book on a Radicale started
// here, read down whole (sync-collection from no token, then multiget in batches of 100,
// four in flight) and then one change read incrementally, each timed by the client and by
// curl sending the same requests. The client's own share is its time over curl's, and the
// CPU it spent. Goal: the client's share at most 10 % of the time. Run from build/<dir>/bench/.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "scratch_dir.h"
#include "support/carddav_servers.h"
#include "tav/carddav/address_book.h"

namespace {

constexpr int kCards = 5000;
constexpr double kGoalShare = 0.10;

std::string vcard(int i) {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:bench-" + std::to_string(i) + "\r\nFN:Name " +
         std::to_string(i) + "\r\nN:Name;" + std::to_string(i) +
         ";;;\r\nTEL;TYPE=WORK:+49 30 1234567\r\nEMAIL:n" + std::to_string(i) +
         "@example.org\r\nADR;TYPE=WORK:;;Hauptstr. 1;Berlin;;10115;Germany\r\nEND:VCARD\r\n";
}

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double cpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
         static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// curl sending the requests (bodies from files), four at a time as the client does.
double curlTime(const testsupport::CardDavServer& server, const std::vector<std::string>& bodies,
                const std::string& depth) {
  // --parallel-immediate: without it curl waits to see whether one connection can carry
  // them all, and over HTTP/1 sends them one after the other.
  std::vector<std::string> args = {"-Z", "--parallel-immediate", "--parallel-max", "4"};
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const std::string file = "body" + std::to_string(i) + ".xml";
    std::ofstream(file) << bodies[i];
    if (i > 0) args.push_back("--next");
    args.insert(args.end(),
                {"-u", server.user + ":" + server.password, "-X", "REPORT", "-H", "Depth: " + depth,
                 "-H", "Content-Type: application/xml", "-H", "Expect:", "--data-binary",
                 "@" + file, "-o", "/dev/null", server.bookUrl()});
  }
  const auto start = std::chrono::steady_clock::now();
  testsupport::curlStatus(args);
  return seconds(start);
}

std::string syncBody(const std::string& token) {
  return "<?xml version=\"1.0\"?><d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>" + token +
         "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop>"
         "</d:sync-collection>";
}

std::vector<std::string> multigetBodies(const std::vector<std::string>& hrefs) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < hrefs.size(); at += 100) {
    std::string body =
        "<?xml version=\"1.0\"?><c:addressbook-multiget xmlns:d=\"DAV:\" "
        "xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:prop><d:getetag/>"
        "<c:address-data/></d:prop>";
    for (std::size_t i = at; i < hrefs.size() && i < at + 100; ++i) {
      body += "<d:href>" + hrefs[i] + "</d:href>";
    }
    out.push_back(body + "</c:addressbook-multiget>");
  }
  return out;
}

void report(const char* what, double ours, double cpu, double curl) {
  const double share = ours > curl ? (ours - curl) / ours : 0.0;
  std::printf("%-34s client %.3f s (CPU %.3f s)  curl %.3f s  client's share %.1f %% %s\n", what,
              ours, cpu, curl, 100 * share, share <= kGoalShare ? "(goal met)" : "(over the goal)");
}

}  // namespace

int main() {
  bench::ScratchDir scratch;
  testsupport::RadicaleServer server(std::filesystem::current_path() / "radicale");
  // The cards go straight into Radicale's storage: putting 5,000 one by one would time the
  // server's writes, which is not what this measures.
  const auto book = std::filesystem::current_path() / "radicale/storage/collection-root/test/book";
  for (int i = 0; i < kCards; ++i) {
    std::ofstream(book / ("c" + std::to_string(i) + ".vcf"), std::ios::binary) << vcard(i);
  }
  const carddav::Connection connection{server.bookUrl(), server.user, server.password, ""};
  auto client = carddav::openAddressBook(connection);
  // Radicale reads and caches the new files on the first read of each: that first read is
  // the server's once, not the client's, and is left out of both figures.
  {
    std::vector<std::string> first;
    for (const auto& ref : client->changesSince("").changed) first.push_back(ref.href);
    client->fetch(first);
  }

  auto start = std::chrono::steady_clock::now();
  double cpu = cpuSeconds();
  const carddav::Changes all = client->changesSince("");
  std::vector<std::string> hrefs;
  for (const auto& ref : all.changed) hrefs.push_back(ref.href);
  const auto cards = client->fetch(hrefs);
  const double ours = seconds(start);
  cpu = cpuSeconds() - cpu;
  if (cards.size() != static_cast<std::size_t>(kCards)) {
    std::cerr << "fetched " << cards.size() << " cards of " << kCards << "\n";
    return 1;
  }
  // The sync first, then the multigets, as the client sends them.
  report("5,000 cards down into nothing", ours, cpu,
         curlTime(server, {syncBody("")}, "0") + curlTime(server, multigetBodies(hrefs), "1"));

  // One card changed on the server, as a phone's edit leaves it.
  std::ofstream(book / "c17.vcf", std::ios::binary) << vcard(200017);
  // The first sync after a change costs Radicale more than the next from the same token:
  // one warm-up, so that the client and curl find the server alike.
  curlTime(server, {syncBody(all.token)}, "0");
  start = std::chrono::steady_clock::now();
  cpu = cpuSeconds();
  const carddav::Changes one = client->changesSince(all.token);
  std::vector<std::string> changed;
  for (const auto& ref : one.changed) changed.push_back(ref.href);
  if (client->fetch(changed).size() != 1) {
    std::cerr << "the one change came down as " << changed.size() << "\n";
    return 1;
  }
  const double incremental = seconds(start);
  cpu = cpuSeconds() - cpu;
  report("one change of 5,000, incrementally", incremental, cpu,
         curlTime(server, {syncBody(all.token)}, "0") +
             curlTime(server, multigetBodies(changed), "1"));
  return 0;
}
