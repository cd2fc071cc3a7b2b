// The module DIRECT: the drive, directory and file picker in screen rows 15-24.
#pragma once

#include <string>

namespace direct {

// Lets the user choose a drive, type a directory and pick one file matching pattern from a
// sorted five-column list.
//   mode     0 or more: a framed window (interior rows 17-23, columns 2-79); negative: the
//            area blanked with ruled lines on rows 16 and 24.
//   spare    passed by the callers, not used.
//   colour   attribute of the area, its lines and the prompts.
//   path     in: "" to ask for drive and directory first, else the directory to list.
//            out: the chosen file's directory, ending in "\", or "" after Esc.
//   pattern  in: the file pattern ("" means "*.*"). out: the chosen name, or "" after Esc.
// The text cursor is put back where it was, visible. The caller saves and restores the screen.
void PICKFILE(int mode, int spare, int colour, std::string& path, std::string& pattern);

}  // namespace direct
