// The designer program: its whole state in one Designer object and its commands as member
// functions, one file per command family:
//
//   start_up.cpp         run(): the error trap, start-up, the pause, the edit loop
//   edit_loop.cpp        the edit loop: redraw, key reading, undo copy, offer to save, dispatch
//   command_keys.cpp     which key runs which command, and the rules each key follows
//   screen_layout.cpp    the title line and the status lines 24 and 25
//   cursor_keys.cpp      the cursor keys (rules in form_view.h)
//   edit_mouse.cpp       the mouse in the edit loop: a click moves the cursor, the wheel
//                        scrolls, the status lines' key words are their keys
//   cell_keys.cpp        Ins, Del and the font keys
//   style_keys.cpp       F9 and F10
//   new_form.cpp         F3: the size menu, the own size, creating a new form
//   list_program.cpp     F8: starting the list program
//   leave.cpp            Esc and Q: leaving the program
//   help_key.cpp         F1: the help pages
//   line_drawing.cpp     Alt-H, Alt-V, Alt-B, Alt-J
//   block_commands.cpp   Alt-C, Alt-M, Alt-E, Alt-S, Alt-Z, Alt-T, Alt-W
//   rows_columns.cpp     Alt-I, Alt-D, Alt-U
//   marking_loop.cpp     the second cursor that marks a corner (lines, blocks, fields)
//   line_joins.cpp       the join tables; join_picker.cpp the Alt-J window
//   block_copy.cpp       the copy and move rule of Alt-C and Alt-M
//   text_entry.cpp       Alt-T: typing into the space of a box
//   form_file.cpp        F2, F4 and the save that the offer to save runs
//   fields.cpp           Alt-A and the field table; fill_out.cpp Alt-F
//   formulas.cpp         Ctrl-F9 and the formula table; formula_pointing.cpp Ctrl-F1;
//                        formula_table_window.cpp Ctrl-F2
//   letter_box.cpp       the questions answered with one letter
//   preview.cpp          Alt-P
//   print_command.cpp    F5; print_setup.cpp its questions
//   printer_codes_key.cpp  F7, and loading the printer codes at start-up
//   recovery.cpp         keeping an unsaved form when the program ends unasked, the offer
//                        to recover it at the next start
//
// The key table sends each key to its family's member function, so a new command means a
// member function in its family's file (and its state below), never a change to the loop.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lib/form/auto_fields.h"
#include "lib/form/display_colours.h"
#include "lib/form/form_grid.h"
#include "lib/form/form_sizes.h"
#include "lib/form/formula.h"
#include "lib/form/line_styles.h"
#include "lib/prtline/prn_codes.h"
#include "platform/mouse_reader.h"
#include "platform/safe_write.h"
#include "teb/designer_trap.h"
#include "teb/form_view.h"

namespace teb {

// A command key as the edit loop receives it: the scan code of an extended key, or 13 for
// Enter and 27 for Esc (no scan code of an accepted key is 13 or 27).
using CommandKey = std::uint8_t;

// How the designer starts the list program. start() returns only when it could not start
// it, with a DOS error number; a stand-in that returns 0 counts as started.
struct ListProgram {
  std::function<bool()> exists;
  std::function<int()> start;

  // The real one: "tav" in the directory of the running designer.
  static ListProgram besideThisProgram();
};

// The form being designed: its text, its undo copy, its size and identity.
struct FormDocument {
  form::FormGrid text;
  form::FormGrid undo;  // the form text before the last editing command
  int lines = form::kDefaultFormSize.lines;
  int columns = form::kDefaultFormSize.columns;
  std::string name;       // at most 8 characters, no directory or ".ZRK"; "" for a new form
  std::string directory;  // put before the name when the file is opened; "" = current directory
  int sizeChoice = 1;     // the last choice of the size menu, 1-6
  bool modified = false;  // set by every command that saves the undo copy
  bool filledOut = false; // set by the fill-out (Alt-F)
  // The size the undo goes back to, remembered by inserting or deleting a row or column.
  std::optional<form::FormSize> undoSize;
  // The form file as it was when this form was loaded from it or saved to it: another
  // program may have written it since, and F2 then asks before writing over that.
  std::optional<platform::FileStamp> fileOnDisk;

  form::FormSize size() const { return {lines, columns}; }
  FormExtent extent() const { return {lines, columns}; }
};

// The join picker's memory for the whole run: its cursor and the last character picked.
struct JoinPicker {
  int row = 16;
  int column = 19;
  int lastPicked = 1;
};

class Designer {
 public:
  explicit Designer(std::vector<std::string> args,
                    ListProgram listProgram = ListProgram::besideThisProgram());

  // The whole program: installs the error trap, starts up and runs the edit loop until the
  // user leaves, the list program takes over or the trap ends the program. The exit status.
  int run();

  // ---- the state, for the command families (and what a test may look at) ----
  std::vector<std::string> args;
  form::DisplayColours colours;
  FormDocument doc;
  FormView view;
  form::LineStyle lineStyle;
  unsigned char shade = 176;
  JoinPicker joinPicker;
  prtline::PrinterCodes printerCodes = prtline::blankPrinterCodes();  // PRNCODES
  unsigned char walkAboutChar = 0;  // 0 when no walk-about is going on
  CommandKey key = 0;               // the command key being carried out

  // ---- start_up.cpp ----
  void startUp();
  void pauseForKey();

  // ---- recovery.cpp ----
  // Whether a modified form is kept in a recovery file when the program ends without the
  // user leaving, and offered back at the start (the program's; a test asks for it).
  bool keepsRecovery = false;
  // At the start: each recovery file of the current folder, [R]ecover or [D]elete.
  void offerRecovery();
  // After every command: the form's bytes for a crash to leave behind.
  void keepRecoveryReady();
  // At an end that unwinds: writes the recovery file when the form is modified.
  void writeRecovery();

  // ---- edit_loop.cpp ----
  void editLoop();
  void redraw();
  CommandKey readCommandKey();
  // The mouse while the edit loop waits, and what a mouse event read there does.
  platform::MouseReader editMouseReader() const;
  void followMouse();
  // Copies form lines 1..lines into the undo copy and sets the modified flag; keepSize
  // remembers the size for the undo (Alt-I, Alt-D), else any remembered size is forgotten.
  void saveUndoCopy(bool keepSize);
  // When the form is modified and not filled out, asks whether to save it first.
  void offerToSave();
  void doNothing();

  // ---- screen_layout.cpp ----
  void showTitleLine();
  void showStatusLines();

  // ---- cursor_keys.cpp ----
  void cursorUp();
  void cursorDown();
  void cursorLeft();
  void cursorWordLeft();
  void cursorRight();
  void cursorWordRight();
  void pageUp();
  void pageDown();
  void lineStart();
  void lineEnd();

  // ---- cell_keys.cpp ----
  void insertBlank();
  void deleteCharacter();
  void putFontMarker();

  // ---- style_keys.cpp ----
  void nextLineStyle();
  void nextShade();

  // ---- new_form.cpp ----
  void newForm();
  // Makes a new blank form of the size (name empty, view at the top left, tables emptied,
  // flags cleared).
  void createForm(const form::FormSize& size);

  // ---- list_program.cpp ----
  void runListProgram();

  // ---- leave.cpp ----
  void leave();

  // ---- help_key.cpp ----
  void showHelp();

  // ---- line_drawing.cpp ----
  void drawHorizontalLine();
  void drawVerticalLine();
  void drawBox();
  void pickJoin();

  // ---- block_commands.cpp ----
  void copyBlock();
  void moveBlock();
  void eraseBlock();
  void shadeBlock();
  void putShadeMarker();
  void typeText();
  void walkAbout();

  // ---- rows_columns.cpp ----
  void insertRowOrColumn();
  void deleteRowOrColumn();
  void undo();

  // ---- form_file.cpp ----
  void saveForm();
  void loadForm();

  // ---- fields.cpp ----
  void addField();
  void fillOut();
  void clearFields();

  // ---- formulas.cpp ----
  void addFormula();
  void editFormulas();
  void recalculate();
  void clearFormulas();

  // ---- preview.cpp ----
  void preview();

  // ---- print_command.cpp ----
  void printForm();

  // ---- printer_codes_key.cpp ----
  void showPrinterCodes();
  void loadPrinterCodes();

  // ---- form files, fields and formulas (form_file.cpp, fields.cpp, fill_out.cpp,
  //      formulas.cpp, formula_pointing.cpp, formula_table_window.cpp) ----
  // The name a filled-out form shows until a form is loaded or created; never saved under.
  static constexpr const char* kFilledOutName = "CantSave";
  // The field table: built by the first fill-out after it was emptied (a new or loaded form,
  // an inserted row), kept for the later ones.
  std::vector<form::AutoField> fields;
  // The formula table, saved with the form when the user asks for it.
  form::FormulaTable formulas;

 private:
  std::string recoveryPath();  // the host path of the form's recovery file ("" if none)

  ListProgram listProgram_;
  DesignerTrap trap_;
  std::string recoveryKey_, recoveryPath_;  // recoveryPath() for this directory and name
};

// The designer's program: main() calls it on the terminal, tests on a headless machine.
int runDesigner(const std::vector<std::string>& args);

}  // namespace teb
