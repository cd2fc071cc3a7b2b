// tav --sync [URL] [LIST]: the list and an address book on a CardDAV server brought into step
// both ways. The arguments, the lock, the state file and the password are settled here; the
// sync itself is runSync (sync_run.h).
#include <unistd.h>

#include <iostream>

#include "platform/command_line.h"
#include "tav/carddav/address_book.h"
#include "tav/carddav/credentials.h"
#include "tav/commands/command_lines.h"
#include "tav/commands/command_support.h"
#include "tav/list/list_lock.h"
#include "tav/sync/sync_run.h"

namespace tav {

namespace {

// CLI11 prints this below the option list in the help. The exit statuses it promises come from the
// returns in run and from runSync, so change them together.
constexpr const char* kSyncFooter = R"(Exit status: 0 in step, 1 conflicts or refused (bad arguments, a damaged LIST.Syn, more
cards than a list holds, a write the server refused because the card changed meanwhile),
2 a server or network error (the HTTP status or the transfer error named) or a file that
could not be read or written, 3 the list in use (held by another program for more than 10 s).

URL is the address book's collection ("https://host/dav/user/book/"); a first argument with
a scheme is the URL. Without one, the URL and user of the list's last sync (kept in
LIST.Syn beside the list, never the password) are used. The password comes from
ZOR_CARDDAV_PASSWORD, else ~/.netrc (the URL's host and the user), else a question on the
terminal; it is never taken on the command line.

A name changed on both sides since the last sync is a conflict: it is named and left as it
is on both sides (exit 1) unless --prefer settles it. A name changed on one side and deleted
on the other is kept and put back where it was deleted. Properties the list does not hold
(a photo, a second phone or address, notes) stay on the server as they were.
)";

// An empty string means the option was not given; run then falls back on the stored user, or on no
// preference.
struct Options {
  std::vector<std::string> arguments;  // [URL] [LIST]
  std::string user, caFile, prefer;
  bool dryRun = false;
};

bool hasScheme(const std::string& s) { return s.find("://") != std::string::npos; }

// Anything but the two words, the empty default included, gives None, which leaves clashes as
// conflicts.
sync::Prefer preferOf(const std::string& p) {
  return p == "server" ? sync::Prefer::Server : p == "list" ? sync::Prefer::List : sync::Prefer::None;
}

// Settles the request step by step and returns the exit status; each failure returns before
// runSync is reached.
int run(const Options& o) {
  std::string url, list;
  std::size_t next = 0;
  if (next < o.arguments.size() && hasScheme(o.arguments[next])) url = o.arguments[next++];
  if (next < o.arguments.size()) list = o.arguments[next++];
  if (next < o.arguments.size()) {
    std::cerr << "tav --sync: " << o.arguments[next] << ": one URL and one list at most\n";
    return 1;
  }
  const std::string listName = commandListName(list);
  // Held in a local until run returns, so the state is read and the sync done under one exclusive
  // lock.
  const ListCommandLock lock = lockListForCommand(listName, platform::LockKind::Exclusive, std::cerr);
  if (lock.status != 0) return lock.status;
  if (!putListRight(listName)) return 2;

  sync::SyncRequest request;
  request.listName = listName;
  request.prefer = preferOf(o.prefer);
  request.dryRun = o.dryRun;
  // Progress is asked for only when standard error is a terminal, which keeps it out of redirected
  // logs.
  request.progress = ::isatty(STDERR_FILENO) == 1;
  std::string why;
  bool present = false;
  if (!sync::statePathOf(listName, request.statePath, why)) {
    std::cerr << why << '\n';
    return 2;
  }
  if (const int status = sync::readStateFile(request.statePath, request.state, present, why); status != 0) {
    std::cerr << why << '\n';
    return status;
  }
  // A reference, not a copy: what is set through it below is what runSync receives.
  sync::SyncState& state = request.state;
  if (url.empty()) {
    if (!present) {
      std::cerr << "tav --sync: " << listName << " has not been synced yet: give the address book's URL\n";
      return 1;
    }
    url = state.url;
  } else if (present && url != state.url) {
    std::cerr << request.statePath << ": last synced with " << state.url << "; the names are paired with "
              << url << " afresh\n";
    // Entries and token belong to the other address book. With them dropped, the planner knows no
    // href and no record, and matches names and cards by key or by name. The comparison is of
    // exact text, so a missing final slash is enough to come here.
    state = sync::SyncState{};
  }
  // Compared before state.url is overwritten. After a reset state.url is empty, so the old user is
  // not carried over to a new URL and --user has to be given again.
  const std::string user = !o.user.empty() ? o.user : url == state.url ? state.user : "";
  state.url = url;
  state.user = user;

  carddav::Connection connection{url, user, "", o.caFile};
  try {
    // Without a user no password is looked up or asked for, and the connection goes out with both
    // empty.
    if (!user.empty()) connection.password = carddav::passwordFor(url, user);
  } catch (const std::runtime_error& e) {
    std::cerr << "tav --sync: " << e.what() << '\n';
    return 1;
  }
  try {
    const std::unique_ptr<carddav::AddressBook> book = carddav::openAddressBook(connection);
    return sync::runSync(request, *book, std::cerr).status;
  } catch (const carddav::DavError& e) {
    std::cerr << "tav --sync: " << e.what() << "; the list and LIST.Syn are sound, run it again\n";
    return 2;
  }
}

}  // namespace

int syncCommand(int argc, char** argv) {
  CLI::App app{"Brings LIST (default Contacts) and an address book on a CardDAV server into step.",
               "tav --sync"};
  Options o;
  // Both positionals share one vector because either may be left out; run tells them apart by the
  // scheme.
  app.add_option("URL LIST", o.arguments, "[URL] [LIST]: the address book's collection, the list")
      ->expected(0, 2)
      ->type_name("");
  app.add_option("--user", o.user, "the user name on the server (default: the last sync's)");
  app.add_option("--ca-file", o.caFile, "a PEM file of certificate authorities to trust for HTTPS");
  app.add_option("--prefer", o.prefer, "server|list: settles a name changed on both sides")
      ->check(CLI::IsMember({"server", "list"}));
  app.add_flag("--dry-run", o.dryRun, "say what would change on each side, change nothing");
  app.footer(kSyncFooter);
  // A negative status means go on; zero or more ends the command here with that status.
  if (const int status = parseCommand(app, argc, argv); status >= 0) return status;
  // A machine for the DOS names; nothing is shown or printed.
  const platform::CommandMachine machine("");
  return run(o);
}

}  // namespace tav
