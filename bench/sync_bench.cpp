// tav --sync against the server's own time: a Radicale on loopback holding 5,000 cards, then
//   1. the 5,000 synced down into an empty list (the full listing, the multigets, the list
//      written through its journal, LIST.Syn), beside curl making the same requests (the
//      opening PROPFIND, the sync-collection from no token, the multigets of 100, four in
//      flight as the client has them);
//   2. one card added by a phone, synced down incrementally, beside curl's PROPFIND, the
//      sync-collection from the list's token and the multiget of that card.
// The program's own share is the sync's time less the server's, of the sync's time. Goal:
// 10 % or less. Run from build/<dir>/bench/ of a Release build: ./sync_bench
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "scratch_dir.h"
#include "support/carddav_servers.h"
#include "tav/commands/command_lines.h"
#include "tav/sync/sync_state.h"

namespace {

constexpr int kCards = 5000;
constexpr std::size_t kBatch = 100;  // the client's multiget batch
constexpr double kGoalShare = 0.10;

// The processor time of this process (user and system) so far: the program's own work, apart
// from the time it waits for the server.
double cpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double seconds(const std::chrono::steady_clock::time_point& from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

int run(int (*command)(int, char**), std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return command(static_cast<int>(argv.size()), argv.data());
}

void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

const char* const kHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// curl with a config of requests, four in flight, asking for compressed answers as the
// client does (the server's compressing is part of its time); its wall time.
double curlTime(const testsupport::CardDavServer& s, const std::vector<std::string>& requests,
                int inFlight = 4) {
  std::string config;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    config += (i ? "next\n" : "") + requests[i] + "user = \"" + s.user + ":" + s.password +
              "\"\nsilent\noutput = \"/dev/null\"\n";
  }
  write("curl.cfg", config);
  const auto start = std::chrono::steady_clock::now();
  const std::string curl = "curl --parallel --parallel-max " + std::to_string(inFlight) +
                           " --no-progress-meter --compressed -K curl.cfg";
  if (std::system(curl.c_str()) != 0) {
    std::cerr << "curl failed\n";
  }
  return seconds(start);
}

std::string request(const std::string& method, const std::string& depth, const std::string& bodyFile,
                    const std::string& url) {
  return "request = \"" + method + "\"\nheader = \"Depth: " + depth +
         "\"\nheader = \"Content-Type: application/xml; charset=utf-8\"\ndata-binary = \"@" + bodyFile +
         "\"\nurl = \"" + url + "\"\n";
}

std::string opening(const std::string& url) {
  write("open.xml", std::string(kHead) +
                        "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:resourcetype/><d:sync-token/>"
                        "<d:supported-report-set/></d:prop></d:propfind>\n");
  return request("PROPFIND", "0", "open.xml", url);
}

std::string syncFrom(const std::string& url, const std::string& token, const std::string& file) {
  write(file, std::string(kHead) + "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>" + token +
                  "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop>"
                  "</d:sync-collection>\n");
  return request("REPORT", "0", file, url);
}

std::vector<std::string> multigets(const std::string& url, const std::vector<std::string>& hrefs) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < hrefs.size(); at += kBatch) {
    std::string body = std::string(kHead) +
                       "<c:addressbook-multiget xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\">"
                       "<d:prop><d:getetag/><c:address-data/></d:prop>";
    for (std::size_t i = at; i < hrefs.size() && i < at + kBatch; ++i) body += "<d:href>" + hrefs[i] + "</d:href>";
    const std::string file = "get" + std::to_string(at) + ".xml";
    write(file, body + "</c:addressbook-multiget>\n");
    out.push_back(request("REPORT", "1", file, url));
  }
  return out;
}

std::string tokenOf(const std::string& list) {
  tav::sync::SyncState state;
  bool present = false;
  std::string why;
  tav::sync::readStateFile(list + ".Syn", state, present, why);
  return state.token;
}

// The share by the yardstick (the sync's time less curl's) and by the processor time the
// sync itself spent.
void report(const char* what, double sync, double cpu, double server) {
  const double share = (sync - server) / sync;
  std::printf("%-40s tav --sync %6.3f s   server (curl) %6.3f s   own share %5.1f %%  %s\n", what, sync,
              server, 100 * share, share <= kGoalShare ? "(goal met)" : "(over the 10 % goal)");
  std::printf("%-40s tav's own processor time %6.3f s = %5.1f %% of the sync\n", "", cpu, 100 * cpu / sync);
}

}  // namespace

int main() {
  const bench::ScratchDir scratch;
  testsupport::RadicaleServer server{std::filesystem::current_path() / "radicale"};
  ::setenv("ZOR_CARDDAV_PASSWORD", server.password.c_str(), 1);
  const std::string url = server.bookUrl();

  // The cards laid into Radicale's storage as it keeps them (a file a card): putting 5,000
  // one by one would measure the server's writes, which no sync of ours makes here.
  const std::filesystem::path book =
      std::filesystem::current_path() / "radicale" / "storage" / "collection-root" / "test" / "book";
  for (int i = 0; i < kCards; ++i) {
    const std::string n = std::to_string(i);
    write((book / ("card-" + n + ".vcf")).string(),
          "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:card-" + n + "\r\nFN:Ann" + n + " Smith" + n +
              "\r\nN:Smith" + n + ";Ann" + n + ";;;\r\nORG:Acme " + std::to_string(i % 97) +
              "\r\nADR;TYPE=WORK:;;" + std::to_string(i % 900 + 1) +
              " Main St;Springfield;IL;6270" + std::to_string(i % 10) +
              ";\r\nTEL;TYPE=WORK:(217) 555-" + std::to_string(1000 + i % 9000) + "\r\nEND:VCARD\r\n");
  }
  std::vector<std::string> requests = {opening(url), syncFrom(url, "", "sync0.xml")};
  std::vector<std::string> hrefs;
  for (int i = 0; i < kCards; ++i) hrefs.push_back(server.bookPath() + "card-" + std::to_string(i) + ".vcf");
  const std::vector<std::string> gets = multigets(url, hrefs);
  requests.insert(requests.end(), gets.begin(), gets.end());
  // Once untimed: the server reads the new files into its cache at the first listing.
  curlTime(server, requests);
  double cpu = cpuSeconds();
  auto start = std::chrono::steady_clock::now();
  if (run(tav::syncCommand, {"tav", "--sync", url, "DOWN", "--user", "test"}) != 0) return 1;
  const double down = seconds(start);
  cpu = cpuSeconds() - cpu;
  report("5,000 cards down into an empty list", down, cpu, curlTime(server, requests));
  std::printf("%-40s the same requests by curl one at a time %6.3f s\n", "", curlTime(server, requests, 1));

  const std::string token = tokenOf("DOWN");
  server.putCard("phone.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:phone-1\r\nFN:Cy Cole\r\n"
                              "N:Cole;Cy;;;\r\nTEL:(217) 555-0199\r\nEND:VCARD\r\n");
  requests = {opening(url), syncFrom(url, token, "sync1.xml")};
  requests.push_back(multigets(url, {server.bookPath() + "phone.vcf"}).front());
  const double yardstick = curlTime(server, requests);
  cpu = cpuSeconds();
  start = std::chrono::steady_clock::now();
  if (run(tav::syncCommand, {"tav", "--sync", "DOWN"}) != 0) return 1;
  const double one = seconds(start);
  report("one change on a 5,000-card book", one, cpuSeconds() - cpu, yardstick);
  return 0;
}
