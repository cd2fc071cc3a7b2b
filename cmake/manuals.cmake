# The manual pages teb.1, tav.1 and zor-pcl2pdf.1, made at build time from the programs' own
# --help texts (cmake/make_manual.sh), so that a page cannot say other than its program.
set(ZOR_MANUAL_DIR ${CMAKE_BINARY_DIR}/man)
set(ZOR_MANUALS)
foreach(program teb tav zor-pcl2pdf)
  set(page ${ZOR_MANUAL_DIR}/${program}.1)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZOR_MANUAL_DIR}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/make_manual.sh $<TARGET_FILE:${program}> ${page}
    DEPENDS ${program} ${CMAKE_CURRENT_LIST_DIR}/make_manual.sh
    COMMENT "Writing the manual page ${program}.1" VERBATIM)
  list(APPEND ZOR_MANUALS ${page})
endforeach()
add_custom_target(zor_manuals ALL DEPENDS ${ZOR_MANUALS})
