// Writes the seed corpora of the fuzz targets into a directory (tests/fuzz_seeds), one folder
// per target. Lists, indexes and forms come from the programs' own writers on a headless
// machine with a fixed clock, so the seeds are real files and the same on every run:
//   zor_fuzz_seeds tests/fuzz_seeds
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "lib/form/form_file.h"
#include "lib/form/form_grid.h"
#include "support/headless.h"
#include "support/temp_dir.h"
#include "tav/commands/interchange_commands.h"
#include "tav/fuzz/list_check.h"
#include "tav/interchange/fuzz/round_trip.h"
#include "tav/list/list_journal.h"
#include "tav/sync/sync_state.h"
#include "tav/list/list_file.h"
#include "tav/list/name_record.h"
#include "tav/newbpt/engine.h"

namespace {

namespace fs = std::filesystem;

// The root of all corpora. main sets it before the first call of seed, which reads it each time.
fs::path out;

// A literal's bytes, zero bytes included.
template <std::size_t N>
std::string bin(const char (&s)[N]) {
  // N counts the literal's closing zero, hence N - 1. Passing the length keeps inner zero bytes:
  // "\x00\x07" has N = 3 and gives two bytes, where a string built from the bare pointer would be
  // empty.
  return std::string(s, N - 1);
}

// Replaces a file of the same name but removes nothing, so a seed that is renamed here leaves its
// old file in the directory. The stream is a temporary and is closed at the end of the statement.
void seed(const std::string& target, const std::string& name, const std::string& bytes) {
  fs::create_directories(out / target);
  std::ofstream(out / target / name, std::ios::binary) << bytes;
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fields are numbered from 1 as in the list. The fixed values fill the fields the callers do not
// vary, and field 12 stays empty.
tav::NameFields name(const std::string& first, const std::string& last, const std::string& company,
                     const std::string& zip, const std::string& phone, const std::string& key) {
  tav::NameFields n;
  n[1] = first;
  n[2] = last;
  n[3] = "Manager";
  n[4] = company;
  n[5] = "12 Elm Street";
  n[6] = "Springfield";
  n[7] = "IL";
  n[8] = zip;
  n[9] = phone;
  n[10] = key;
  n[11] = "Thanks for &DATE";
  n[13] = "Dear " + first;
  return n;
}

// One operation on index number index, which is chosen through AIN before the call. IDXCALL gets
// local variables for its arguments, and key serves as both key arguments. Only locate is handed
// back; the status and the found text are dropped.
int call(newbpt::Engine& e, const std::string& op, int index, const std::string& key, int record) {
  std::string file = "Contacts", operation = op, found, ikey = key, nkey = key;
  int locate = 0, status = 0;
  e.AIN = index;
  e.IDXCALL(file, operation, locate, status, found, record, ikey, nkey);
  return locate;
}

// A list written as the list program writes one: the header, each name saved with its keys,
// deleted names rewritten as "Deleted". The data file and the index file.
struct List {
  std::string data;
  std::string index;
};

// Builds the list in a temporary directory and returns the bytes of both files. An empty mask
// leaves the setting as open left it. deleted holds record numbers, not positions in names: the
// name that brings the count to 1 is record 7, so 8 means the second name.
List makeList(const std::vector<tav::NameFields>& names, const std::string& phoneMask,
              const std::string& mailMask, const std::vector<int>& deleted) {
  const testsupport::TempDir dir;
  // The list's files are opened by bare names and so land in the working directory. Locals are
  // destroyed in reverse order, so cwd ends before the directory it points into.
  const testsupport::ScopedCwd cwd(dir.path());
  testsupport::HeadlessMachine machine;
  tav::ListSettings s;
  tav::ListFile data;
  data.open(s);
  // The masks are set after open, which is handed s as well, and before PUTHDR, so that the header
  // written next contains them.
  if (!phoneMask.empty()) s.PHONEMASK = phoneMask;
  if (!mailMask.empty()) s.MAILMASK = mailMask;
  data.PUTHDR(s);
  newbpt::Engine idx;
  idx.MULTKEY = 1;
  call(idx, "O", 1, "", 0);
  // Each of the five indexes gets this first key, with record 0, before any name is added. Names
  // add keys to indexes 1 to 4 only, so index 5 keeps just this one.
  for (int i = 1; i <= 5; ++i) call(idx, "I", i, "--999", 0);
  for (const tav::NameFields& n : names) {
    // The count is raised and the header written before the record itself, and the keys come last,
    // when the record they point to exists.
    ++s.NAMECOUNT;
    data.PUTHDR(s);
    const int record = s.NAMECOUNT + 6;
    tav::writeName(data, n, record);
    for (int i = 1; i <= 4; ++i) {
      call(idx, "I", i, tav::indexKeyText(n[tav::kIndexKeyField[i]]), record);
    }
  }
  for (const int record : deleted) {
    tav::NameFields n;
    int r = record;
    // The name is read back from the file, so the keys to delete are made from what was stored.
    // This must happen before the record is overwritten below, as the old key texts are lost then.
    tav::READNAME(data, n, r);
    for (int i = 1; i <= 4; ++i) {
      call(idx, "D", i, tav::indexKeyText(n[tav::kIndexKeyField[i]]), record);
    }
    // The record stays in place with nothing but the deleted key in it, and NAMECOUNT is not
    // lowered. Of the indexes only number 4 gets an entry for it again.
    tav::NameFields gone;
    gone[tav::kKeyField] = std::string(tav::kDeletedKey);
    tav::writeName(data, gone, record);
    call(idx, "I", 4, tav::indexKeyText(gone[tav::kKeyField]), record);
  }
  // Both files are closed before they are read back below, so that no buffered part is missing
  // from the seeds.
  call(idx, "C", 1, "", 0);
  data.close();
  return {readAll(dir.path() / "Contacts.Dat"), readAll(dir.path() / "CONTACTS.IDX")};
}

// Lets masks be typed with a plain bar for each position: "|||-|||" becomes three FA bytes, the
// hyphen and three more.
std::string withDots(std::string mask) {
  for (char& c : mask) {
    if (c == '|') c = '\xFA';
  }
  return mask;
}

void listSeeds() {
  const List empty = makeList({}, "", "", {});
  // The names cover keys that differ only in case (Smith, smith), an apostrophe and an ampersand,
  // and a name whose zip, phone and key are all empty.
  const List three = makeList({name("Ann", "Smith", "Acme Tools", "62701", "2175550123", "A1"),
                               name("Bob", "smith", "", "627041234", "5550199", "B2"),
                               name("Cy", "O'Neil", "Zed & Co.", "", "", "")},
                              "", "", {});
  // Twelve names with repeated keys: i % 5 gives Last0 to names 0, 5 and 10, and i % 3 gives each
  // of K0, K1 and K2 to four names.
  std::vector<tav::NameFields> many;
  for (int i = 0; i < 12; ++i) {
    many.push_back(name("N" + std::to_string(i), "Last" + std::to_string(i % 5),
                        "Company " + std::to_string(i), std::to_string(10000 + 7 * i),
                        std::to_string(5550000 + i), "K" + std::to_string(i % 3)));
  }
  // Records 8 and 11 are the second and fifth names, N1 and N4.
  const List masked = makeList(many, withDots("||-|||-|||-||||"), withDots("|||-|||"), {8, 11});
  seed("data_file", "empty.dat", empty.data);
  seed("data_file", "three.dat", three.data);
  seed("data_file", "masked.dat", masked.data);
  std::string old = three.data;
  // The new start is exactly eight bytes long, like the part it replaces, so everything behind it
  // keeps its offset.
  old.replace(0, 8, "DT\\ 1\x1a  ");
  seed("data_file", "old_format.dat", old);
  seed("list_check", "empty.list", tav::fuzz::joinListInput(empty.data, empty.index));
  seed("list_check", "three.list", tav::fuzz::joinListInput(three.data, three.index));
  seed("list_check", "masked.list", tav::fuzz::joinListInput(masked.data, masked.index));
  seed("index", "three.idx", three.index);
  seed("index", "masked.idx", masked.index);
}

void formSeeds() {
  form::FormGrid text;
  // The bytes from B0 up to DB in these rows are code page 437 line and shade characters: DA, BF,
  // C0 and D9 are box corners, C4 and B3 the sides, and B0, B1, B2 and DB the shades. FA is the
  // mask dot.
  text.assignRow(1, "INVOICE   &DATE   \xFAT\xFA\xFA\xFA\xFA  \x93 bold \x94");
  text.assignRow(2, "\xDA\xC4\xC4\xC4\xBF Qty \xFAN\xFA\xFA  &NAME  &COMPANY");
  text.assignRow(3, "\xB3 12\xB3   &CITY   &PHONE");
  text.assignRow(4, "\xC0\xC4\xC4\xC4\xD9 \xB0\xB1\xB2\xDB");
  seed("form_file", "invoice.zrk", form::formFileBytes(text, 4, 80, {}));
}

// Every third entry has its code in quotes with a comma inside, so the first comma is not the
// separator: entry 3 is "ESC(s3B, bold",Bold 3. The others have blanks around the code. The
// closing line is a lone comma.
std::string codeFile(int headerLines, int entries, bool closingLine) {
  std::string f;
  for (int i = 1; i <= headerLines; ++i) f += "Header line " + std::to_string(i) + "\r\n";
  for (int k = 1; k <= entries; ++k) {
    f += k % 3 == 0 ? "\"\x1b(s" + std::to_string(k) + "B, bold\",Bold " + std::to_string(k)
                    : "  \x1b(s" + std::to_string(k) + "H  ,Pitch " + std::to_string(k);
    f += "\r\n";
  }
  if (closingLine) f += ",\r\n";
  return f;
}

void codeFileSeeds() {
  seed("code_file", "full.cfg", codeFile(20, 20, true));
  seed("code_file", "no_closing.cfg", codeFile(20, 20, false));
  // The literal is split after \x1a because the a of "after" is a hex digit and would be taken
  // into the escape. Byte 1A is the DOS end-of-file mark, here with text behind it.
  seed("code_file", "short.cfg", codeFile(20, 4, true) + "\x1a" "after the end\r\n");
  // The header is three lines and an empty one instead of twenty lines, with six entries following
  // at once.
  std::string early = codeFile(3, 0, false) + "\r\n" + codeFile(0, 6, true);
  seed("code_file", "empty_header_line.cfg", early);
  // Lines past the 255 characters a line keeps, and a last line without its end.
  seed("code_file", "long_lines.cfg",
       codeFile(20, 2, false) + std::string(300, 'C') + "," + std::string(600, 'd') + "\r\n" +
           "\"" + std::string(260, 'q') + ",still quoted\r\n,\r\nno end");
  seed("code_file", "lf_only.cfg", "h\nh\nh\nh\nh\nh\nh\nh\nh\nh\nh\nh\nh\nh\nh\nh\nh\nh\nh\nh\n"
                                   "\x1b&l1O,Landscape\n\x1b" "E,Reset\n,\n");
}

// Literals are split wherever a hex escape meets a character that is a hex digit too: "\x1b" "a"
// is two bytes, while \x1ba would be a single escape too large for a char.
void keySeeds() {
  // First byte the Esc delay; FF commands as key_stream.h describes them.
  seed("key_stream", "keys.bin", bin("\x19" "ab\x1b[A\x1b[1;5P\x1bOP\x1b" "a\r\x7f"));
  seed("key_stream", "timed_esc.bin",
       bin("\x19\x1b\xFF\x01\x30" "a\x1b\xFF\x01\x10" "b\xFF\x03\x1b\x1b[11~"));
  // ESC [1;5R can be read as a cursor position report or as xterm's Ctrl-F3. It stands here both
  // before and after the FF 05 command.
  seed("key_stream", "cursor_report.bin",
       bin("\x19\xFF\x04\x1b[12;40R\x1b[1;5R\xFF\x05\x1b[1;5R"));
  // C3 A9 is é and E2 96 91 the light shade in UTF-8; ESC [[A is F1 as the Linux console sends it.
  seed("key_stream", "utf8_and_console.bin",
       bin("\x19\xc3\xa9\xe2\x96\x91\x1b[[A\xFF\x06\x04\x1b[D\xFF\x07\x03[9z\x1b[9z"));
  seed("key_stream", "odd_clock.bin", bin("\x01\xFF\x08\x03\x1b\xFF\x08\x00[A\xFF\x00"));
}

// The first character of each line selects what is done with the rest. Byte 90 in the n line is É
// in code page 437.
void nameSeeds() {
  seed("dos_names", "paths.txt",
       "rC:\\FORMS\\INVOICE.ZRK\nrforms\\LETTER.ZRK\nrC:\\NEW\\FILE.DAT\nr..\\..\\..\\etc\n"
       "f\x01*.*\nf\x10*.*\nf\x02.HIDDEN\nfC:\\SUB\\DEEPER\\*.DAT\nfCONTACTS.DAT\n"
       "nINVOICE.ZRK\nn\x90T\x90.TXT\nnA?.DAT\n");
  // The = lines for D and E stand before the lines that use those letters; Q is used without one.
  seed("dos_names", "drives.txt",
       "=D d\n=E e\n=x c/sub\nrD:\\A.B\nfD:*.*\nfD:\\DIR.EXT\\*.TXT\ndD\np\ncDIR.EXT\npD\n"
       "rIN.TXT\ndE\nfE:\x02*.*\ndQ\npC\nc\\SUB\\DEEPER\nr.\n");
  seed("dos_names", "moves.txt", "=C c/sub\ncDEEPER\nc..\nc..\np\nrX.DAT\nfDEEPER\\X.DAT\no\\ZRK.CFG\n"
                                 "oDEEPER\\X.DAT\ncC:\\\\DEEPER\\.\\\npC\n");
}

void pickerSeeds() {
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "f FORM" + std::to_string(i) + ".ZRK\n";
  // bin is needed for the zero byte in the key line; as a plain literal the text would end there
  // and lose the line end before the first file.
  seed("pick_file", "forty.txt", bin("*.ZRK\nC:\\\n\xF1\xF1\xF3\xF3\xF2\r\n\x00\x07\n") + forty);
  seed("pick_file", "ask_drive.txt",
       "\nC:\nC\rSUB\r\xF1\r\n\xFF\x1f\nd SUB\nf SUB/ONE.TXT\nf SUB/two.txt\nf SUB/Long Name.txt\n"
       "f .hidden\nd SUB/DIR.ZRK\n");
  seed("pick_file", "empty_then_esc.txt", bin("*.ZRK\nC:\\NOTHERE\n\r\x1b\n\x00\x70\nf A.TXT\n"));
  // The last two kinds of name differ in encoding: C3 89 is É in valid UTF-8, while a lone FF is
  // never valid. B.DAT and a.dat sort differently with and without regard to case.
  seed("pick_file", "current.txt", "*.*\n\n\r\xF4\xF5\xF7\xF6\r\n\x01\x17\nf B.DAT\nf a.dat\n"
                                   "f \xC3\x89T\xC3\x89.TXT\nf bad\xFF.txt\n");
}

void settingSeeds() {
  // The first byte of a line chooses the setting (its index among the eight, modulo 8).
  seed("settings", "all.txt",
       bin("\x00" "LPT1.PRN\n\x01" "7\n\x02off\n\x03" "ascii\n\x04" "braille\n\x05" "25\n"
           "\x06" "1\n\x07" "Dforms\n"));
  // Values at or past the edges: other letter case, zero, a negative number, and twenty nines,
  // which do not fit in 64 bits.
  seed("settings", "odd.txt",
       bin("\x00|lp -o raw\n\x01" "0\n\x01" "12\n\x02" "OFF\n\x04SIXEL\n\x05-1\n\x05" "2001\n"
           "\x05" "99999999999999999999\n\x07z/tmp\n\x07" "C\n"));
}

// The import's round trip: the export's own CSV and vCard files of a list, and a CSV file
// whose columns --map names.
void importSeeds() {
  const testsupport::TempDir dir;
  // Ann's row has a quoted comma in the company and punctuation in the phone; the second row has
  // UTF-8 letters and empty columns.
  dir.write("in.csv", "First Name,Last Name,Company,Street,City,State,Zip,Phone,Key\r\n"
                      "Ann,Smith,\"Acme, Inc.\",1 Main St,Springfield,IL,62704,(217) 555-0100,K1\r\n"
                      "J\xC3\xB6rg,M\xC3\xBCller,,Hauptstra\xC3\x9F" "e 5,Berlin,,10115,030 1234,K2\r\n");
  const testsupport::ScopedCwd cwd(dir.path());
  testsupport::HeadlessMachine hm;
  // The import comes first because it makes the list Seed that both exports read.
  interchange::fuzz::runCommand(tav::importCommand, {"--import", "in.csv", "Seed"});
  interchange::fuzz::runCommand(tav::exportCommand, {"--export", "out.csv", "Seed"});
  interchange::fuzz::runCommand(tav::exportCommand, {"--export", "out.vcf", "Seed"});
  seed("import_round_trip", "export.csv", dir.read("out.csv"));
  seed("import_round_trip", "export.vcf", dir.read("out.vcf"));
  // The #map line stands in for the --map option. The columns are separated by semicolons, and
  // Vorname is left out of the map.
  seed("import_round_trip", "mapped.csv",
       "#map last=Nachname,phone=Telefon\nVorname;Nachname;Telefon\nAnn;Smith;555 0100\n");
}

// LIST.Syn of a list never synced but for its URL, and of one with a pending card, a card
// still to be removed and a synced one.
void syncStateSeeds() {
  const auto write = [](const char* name, const tav::sync::SyncState& s) {
    std::string why;
    seed("sync_state", name, tav::sync::encodeState(s, why));
  };
  tav::sync::SyncState s;
  s.url = "https://dav.example.org/u/book/";
  write("new.syn", s);
  s.user = "office";
  s.token = "http://radicale.org/ns/sync/abc";
  tav::sync::SyncEntry e;
  e.href = "/u/book/gone.vcf";
  e.etag = "\"g\"";
  // push_back copies, so e can be reused for the next entry; whatever is not assigned again
  // carries over from the one before.
  s.entries.push_back(e);
  e.record = 7;
  e.pending = true;
  e.uid = "7c1e";
  e.href = "/u/book/7c1e.vcf";
  e.etag.clear();
  s.entries.push_back(e);
  e.record = 9;
  e.pending = false;
  e.href = "/u/book/Müller.vcf";
  e.etag = "\"e9\"";
  tav::NameFields f{};
  f[1] = "Ann";
  // Only this entry is given digests, made from a name with just its first field filled.
  e.digests = tav::sync::digestsOf(f);
  s.entries.push_back(e);
  write("three.syn", s);
}

// The journal a stopped save, a stopped change of many records and a stopped replacement
// leave.
void journalSeeds() {
  const auto write = [](const char* name, const tav::Journal& j) {
    const std::vector<std::uint8_t> bytes = tav::encodeJournal(j);
    seed("journal", name, std::string(bytes.begin(), bytes.end()));
  };
  tav::RecordWrite blank;
  blank.record = 9;
  blank.bytes.fill(' ');
  tav::Journal save;
  save.kind = tav::Journal::Kind::OneRecord;
  save.records = {blank};
  write("save.jnl", save);
  tav::Journal many;
  many.kind = tav::Journal::Kind::ManyRecords;
  // A copy of blank with another record number, so the two writes of the journal differ in nothing
  // else.
  tav::RecordWrite later = blank;
  later.record = 12;
  many.records = {blank, later};
  write("many.jnl", many);
  tav::Journal replace;
  replace.kind = tav::Journal::Kind::WholeList;
  // This kind is written with the sizes of the two files and no record writes.
  replace.dataSize = 2800;
  replace.indexSize = 512;
  write("replace.jnl", replace);
}

// The print command's --range and --where texts and names for --split.
void printSeeds() {
  // The names repeat Smith and K1 in other letter case, to go with conditions typed in lower case.
  seed("print_options", "zip.txt", "zip:62700..62799\ncity~spring\n|Smith|||||||||K1\n|smith\n|SMITH|||||||||k1\n");
  seed("print_options", "open_ends.txt", "company:..ACME\nlast=O'Brien\n.hidden|\n|||||||||| \n\n");
  seed("print_options", "key.txt", "K:A1\nkey=A1\nJo|Nolan|||||||||K15\n|||||||||../etc/passwd\n");
  // Bytes 81 and 9A are ü and Ü in code page 437, so both names are the same word in different
  // case, beyond what ASCII folding can match.
  seed("print_options", "labels.txt",
       "3x7:63.5x38.1@66.04x38.1+7.2,15.15mm\nlast~M\x81\nAnn|M\x81ller\n|M\x9aLLER\n");
}

// Servers' DAV answers as Radicale and xandikos spell them, and what other servers do: a
// truncated sync answer, full URLs as hrefs, an error document, a multiget's cards.
void davSeeds() {
  seed("dav_answer", "radicale_sync.xml",
       "<?xml version='1.0' encoding='utf-8'?>\n<multistatus xmlns=\"DAV:\"><sync-token>"
       "http://radicale.org/ns/sync/22</sync-token><response><href>/book/c.vcf</href><status>"
       "HTTP/1.1 404 Not Found</status></response><response><href>/book/d%20e.vcf</href>"
       "<propstat><prop><getetag>\"183f\"</getetag></prop><status>HTTP/1.1 200 OK</status>"
       "</propstat></response></multistatus>");
  seed("dav_answer", "xandikos_listing.xml",
       "<ns0:multistatus xmlns:ns0=\"DAV:\" xmlns:ns1=\"urn:ietf:params:xml:ns:carddav\">"
       "<ns0:response><ns0:href>/book/</ns0:href><ns0:propstat><ns0:status>HTTP/1.1 200 OK"
       "</ns0:status><ns0:prop><ns0:getetag>\"aa8c\"</ns0:getetag><ns0:resourcetype>"
       "<ns0:collection /><ns1:addressbook /></ns0:resourcetype><ns0:sync-token>aa8c"
       "</ns0:sync-token></ns0:prop></ns0:propstat></ns0:response><ns0:response><ns0:href>"
       "/book/a%20b.vcf</ns0:href><ns0:propstat><ns0:status>HTTP/1.1 200 OK</ns0:status>"
       "<ns0:prop><ns0:getetag>\"dd2c\"</ns0:getetag><ns0:resourcetype /></ns0:prop>"
       "</ns0:propstat></ns0:response></ns0:multistatus>");
  // The 507 status on the collection's own href is how a server says that a sync answer was cut
  // short. The 404 line has no reason phrase, and its href contains a parent step.
  seed("dav_answer", "truncated.xml",
       "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>http://127.0.0.1:5232/book/a.vcf"
       "</d:href><d:propstat><d:prop><d:getetag>\"1\"</d:getetag></d:prop><d:status>"
       "HTTP/1.1 200 OK</d:status></d:propstat></d:response><d:response><d:href>/book/"
       "</d:href><d:status>HTTP/1.1 507 Insufficient Storage</d:status></d:response>"
       "<d:response><d:href>/book/../x.vcf</d:href><d:status>HTTP/1.1 404</d:status>"
       "</d:response><d:sync-token>t1</d:sync-token></d:multistatus>");
  seed("dav_answer", "multiget.xml",
       "<D:multistatus xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:carddav\">"
       "<D:response><D:href>/book/a.vcf</D:href><D:propstat><D:prop><D:getetag>\"e\""
       "</D:getetag><C:address-data><![CDATA[BEGIN:VCARD\nVERSION:3.0\nUID:a1\nFN:A\n"
       "END:VCARD\n]]></C:address-data></D:prop><D:status>HTTP/1.1 200 OK</D:status>"
       "</D:propstat></D:response><D:response><D:href>/book/gone.vcf</D:href><D:propstat>"
       "<D:prop><C:address-data/></D:prop><D:status>HTTP/1.1 404 Not Found</D:status>"
       "</D:propstat></D:response></D:multistatus>");
  // A DAV server sends this condition when it no longer accepts the client's sync token.
  seed("dav_answer", "error.xml",
       "<?xml version=\"1.0\"?><D:error xmlns:D=\"DAV:\"><D:valid-sync-token/></D:error>");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: zor_fuzz_seeds DIRECTORY\n";
    return 2;
  }
  // The path is made absolute first because makeList and importSeeds work in temporary
  // directories; a relative tests/fuzz_seeds would be resolved inside those.
  out = fs::absolute(argv[1]);
  listSeeds();
  formSeeds();
  codeFileSeeds();
  keySeeds();
  nameSeeds();
  pickerSeeds();
  settingSeeds();
  importSeeds();
  journalSeeds();
  syncStateSeeds();
  printSeeds();
  davSeeds();
  return 0;
}
