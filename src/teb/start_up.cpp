// The designer's run: the error trap over everything, the start-up (colours, the empty form,
// the printer codes, the title line and the pause), then the edit loop.
#include <exception>

#include "lib/screen/devices.h"
#include "lib/screen/screen.h"
#include "platform/machine.h"
#include "platform/sibling.h"
#include "teb/designer.h"

namespace teb {

namespace {
constexpr const char* kListProgramFile = "tav";
}  // namespace

ListProgram ListProgram::besideThisProgram() {
  return ListProgram{
      [] { return platform::siblingExists(kListProgramFile); },
      [] { return platform::startSibling(kListProgramFile, platform::machine().terminal()); },
  };
}

Designer::Designer(std::vector<std::string> arguments, ListProgram listProgram)
    : args(std::move(arguments)), listProgram_(std::move(listProgram)) {}

int Designer::run() {
  const platform::TrapScope scope(platform::machine().traps(), trap_);
  try {
    try {
      startUp();
      offerRecovery();
      editLoop();
    } catch (const std::exception&) {
      // A fault of the program itself reaches the trap like any run-time error; the trap
      // ends the program for it.
      trap_.onError(platform::doserr::kInternalError);
    }
  } catch (const platform::ProgramEnd& end) {
    // Ending any other way than the user's leaving keeps a modified form.
    if (end.status != 0) writeRecovery();
    return end.status;
  }
  return 1;  // not reached: the edit loop ends only by ending the program
}

void Designer::startUp() {
  colours = form::chooseColours(screen::VIDTYPE(), form::asksMonochrome(args));
  lineStyle = form::LineStyle{};
  shade = 176;
  doc.sizeChoice = 1;
  joinPicker = JoinPicker{};
  createForm(form::kDefaultFormSize);
  loadPrinterCodes();

  platform::machine().video().clear(form::kPlainAttr);
  showTitleLine();
  pauseForKey();
}

void Designer::pauseForKey() {
  screen::FILLBOX(25, 1, 25, 80, form::kPlainAttr, 176);
  screen::WRITEAT(25, 24, form::kMessageAttr, "Press any key to continue. . . ");
  platform::Cursor& cursor = platform::machine().video().cursor();
  cursor.row = 25;
  cursor.col = 55;
  cursor.visible = true;
  platform::machine().getKey();
}

int runDesigner(const std::vector<std::string>& args) {
  Designer designer(args);
  designer.keepsRecovery = true;
  return designer.run();
}

}  // namespace teb
