# cmake -DSOURCE_DIR=... -DVERSION=... -DOUTPUT=... -P write_version.cmake
# Writes OUTPUT, the header that holds the version text ("2.0.0" or "2.0.0 (commit abc1234)").
# The commit is given only when SOURCE_DIR is itself the top of a git work tree: a tarball
# unpacked inside some other repository must not take that repository's commit.
set(text "${VERSION}")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --show-toplevel
                  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                  RESULT_VARIABLE failed)
  file(REAL_PATH "${SOURCE_DIR}" source)
  if(NOT failed AND top)
    file(REAL_PATH "${top}" top)
  endif()
  if(NOT failed AND top STREQUAL source)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --short=7 HEAD
                    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                    RESULT_VARIABLE failed)
    if(NOT failed AND commit)
      string(APPEND text " (commit ${commit})")
    endif()
  endif()
endif()
set(header "// Made by cmake/write_version.cmake at build time; do not edit.
#pragma once

namespace platform {

// What --version prints after the program's name.
inline constexpr const char* kVersionText = \"${text}\";

}  // namespace platform
")
# Rewritten only when the text changes, so that nothing recompiles for an unchanged commit.
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL header)
  file(WRITE "${OUTPUT}" "${header}")
endif()
